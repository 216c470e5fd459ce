/*
 * Lookups and text helpers over the card's parts list and geometry. Device and parts-list lookups
 * compare 5-character keys made by padName, while net names compare exactly as given.
 * AssemblyFlags indexes the list once for loads that ask many times, and notAssembledOf builds one
 * for a single query. printed formats the Component ID and pin texts.
 */
#include "dravon/card/card.h"

#include <cstdio>

#include "dravon/card/padstack.h"

namespace dravon {

// Cuts first, then pads: width 5 turns "R1" into "R1   " and "ABCDEFG" into "ABCDE".
std::string padName(std::string_view name, std::size_t width) {
  std::string out(name.substr(0, width));
  out.resize(width, ' ');
  return out;
}

int Card::findShape(int32_t shapeIndex) const {
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].index == shapeIndex) return static_cast<int>(i);
  }
  return -1;
}

int Card::findDevice(std::string_view name) const {
  if (name.empty()) return -1;
  // Because the key is cut to 5 characters, "ABCDEFG" finds a device stored as "ABCDE".
  const std::string key = padName(name, 5);
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (devices[i].name == key) return static_cast<int>(i);
  }
  return -1;
}

int Card::findListEntry(std::string_view name) const {
  if (name.empty()) return -1;
  const std::string key = padName(name, 5);
  for (std::size_t i = 0; i < listEntries.size(); ++i) {
    if (listEntries[i].refDes == key) return static_cast<int>(i);
  }
  // A name that is not found gives entry 0, not -1; only an empty name gives -1.
  return 0;
}

int Card::findNet(std::string_view name) const {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < netNames.size(); ++i) {
    if (netNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int Card::findPadNet(std::string_view componentName, int32_t pin) const {
  const int device = findDevice(componentName);
  if (device == -1) return -1;
  for (const Pad& pad : pads) {
    // The first pad with that device and pin gives the net.
    if (pad.device == device && pad.pin == pin) return pad.net;
  }
  return -1;
}

AssemblyFlags::AssemblyFlags(const std::vector<PartsListEntry>& entries) : entries_(&entries) {
  // The map's keys view the entries' own strings, so the vector must not be resized or destroyed
  // while this object lives.
  first_.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    first_.emplace(entries[i].refDes, static_cast<int>(i));  // keeps the first of equal names
  }
}

int32_t AssemblyFlags::of(std::string_view refDes) const {
  const auto it = first_.find(refDes);
  // A missing name uses entry 0, and the bound check then gives 0 for a list without entries.
  const std::size_t entry = it == first_.end() ? 0 : static_cast<std::size_t>(it->second);
  return entry < entries_->size() ? (*entries_)[entry].notAssembled : 0;
}

int32_t Card::notAssembledOf(std::string_view name) const {
  if (name.empty()) return 0;  // findListEntry finds no entry for an empty name
  // Pads the name because the map holds the list's 5-character designators.
  return AssemblyFlags(listEntries).of(padName(name, 5));
}

void Card::markShapeUsed(int32_t shapeIndex, std::vector<bool>& used) const {
  PadstackResolver(shapes, layerCount).markUsed(shapeIndex, used);
}

std::string_view Card::netName(int32_t net) const {
  if (net < 0 || static_cast<std::size_t>(net) >= netNames.size()) return {};
  return netNames[net];
}

void Card::clearModel() {
  listEntries.clear();
  pads.clear();
  devices.clear();
  vias.clear();
  lines.clear();
  outlineLines.clear();
  shapes.clear();
  testPoints.clear();
  netNames.clear();
}

void Card::takeGeometry(CardGeometry&& geometry) {
  // Assigns only the CardGeometry base, so the name, part number, EC level, parts list, resolution
  // and layer flags stay.
  static_cast<CardGeometry&>(*this) = std::move(geometry);
}

namespace {

// printf's result as a string; the texts it builds are short.
template <typename... Args>
std::string printed(std::string_view format, Args... args) {
  // The first pass only measures: with a null buffer and size 0, snprintf returns the length the
  // text needs, not counting the terminator.
  const int n = std::snprintf(nullptr, 0, format.data(), args...);
  if (n <= 0) return {};
  // Leaves room for the terminator that snprintf writes; the resize below drops it.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.data(), args...);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

}  // namespace

std::string Card::componentText(int entry) const {
  if (entry < 0 || static_cast<std::size_t>(entry) >= listEntries.size()) return {};
  const PartsListEntry& e = listEntries[entry];
  return printed(kComponentTextFormat, e.refDes.c_str(), e.description.c_str(),
                 e.partNumber.c_str(), int{e.pNumber});
}

std::string Card::pinText(int pad, std::string_view component) const {
  if (pad < 0 || static_cast<std::size_t>(pad) >= pads.size()) return {};
  const std::string net(netName(pads[pad].net));
  // Copies to std::string because %s needs a terminated string, and a string_view need not end in
  // one.
  const std::string name(component);
  return printed(kPinTextFormat, name.c_str(), int{pads[pad].pin}, net.c_str());
}

}  // namespace dravon
