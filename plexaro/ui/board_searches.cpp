/*
 * Runs the report's five searches against the loaded board tables. `run` picks a per-input step
 * for the signal searches and passes it each non-empty input with its slot 1 to 3; the device
 * search runs on its own. A step marks what it finds in tables_, records the net in state_.listNet
 * and the slot in state_.currentMarkSlot, and writes the start of state_.messageLine.
 * markNetAndShow then hands the net to markNet and shows the line. Only the slot-1 find of a
 * signal search turns the view's side.
 */
#include "plexaro/ui/board_searches.h"

#include <cstdio>
#include <string>

#include "plexaro/ui/integer_text.h"

namespace plexaro {

namespace {

// A not-found line is the prefix, the input and kNotFoundSuffix, e.g. "Search $12 not found !";
// pin, net and device inputs appear upper-cased because their steps rewrite the text first.
constexpr std::string_view kNailNotFoundPrefix = "Search $";
constexpr std::string_view kPinNotFoundPrefix = "Search pin ";
constexpr std::string_view kNetNotFoundPrefix = "Search Net ";
constexpr std::string_view kDeviceNotFoundPrefix = "Search device ";
constexpr std::string_view kNotFoundSuffix = " not found !";
constexpr std::string_view kDeviceFoundPrefix = "Device ";
constexpr std::string_view kDeviceFoundSuffix = " .";
// The first part of a found item's message line; markNet adds the net's part pins.
constexpr char kNailFoundFormat[] = "$%s ,Net #%d %s ";     // typed number, net, net name
constexpr char kPinFoundFormat[] = "%s ,Net #%d %s ,$%d ";  // typed pin, net, name, nail
constexpr char kNetFoundFormat[] = "Net #%d %s ,$%d";       // net, net name, first nail

std::string notFound(std::string_view prefix, std::string_view text) {
  return std::string{prefix}.append(text).append(kNotFoundSuffix);
}

// Top and bottom swap; any other side stays.
Side otherSide(Side side) {
  return side == Side::Top ? Side::Bottom : side == Side::Bottom ? Side::Top : side;
}

}  // namespace

// Device falls out of the switch to the empty view returned below.
std::string_view signalCaption(SearchKind kind) {
  switch (kind) {
    case SearchKind::Open:
      return kOpenCaption;
    case SearchKind::Short:
      return kShortCaption;
    case SearchKind::ComponentPin:
      return kComponentPinCaption;
    case SearchKind::Net:
      return kNetNameCaption;
    case SearchKind::Device:
      break;
  }
  return {};
}

void BoardSearches::markNetAndShow() {
  // The line built by the step reaches the host only when markNet returns true.
  if (markNet(tables_, state_)) host_.addMessageLine(state_.messageLine.view());
}

SearchInputs BoardSearches::run(SearchKind kind, SearchInputs inputs) {
  // Without a loaded board the inputs come back unchanged, with no marks, messages or view change.
  if (!tables_.loaded) return inputs;
  switch (kind) {
    case SearchKind::Open:
    case SearchKind::Short:
      // Open and Short share the same nail-number lookup.
      runSignalSearch(inputs, [&](std::string& t, int32_t k) { return nailStep(t, k); });
      break;
    case SearchKind::ComponentPin:
      runSignalSearch(inputs, [&](std::string& t, int32_t k) { return componentPinStep(t, k); });
      break;
    case SearchKind::Net:
      // A net name has no conversion that can fail, so this step always lets the search go on.
      runSignalSearch(inputs, [&](std::string& t, int32_t k) {
        netStep(t, k);
        return true;
      });
      break;
    case SearchKind::Device:
      deviceSearch(inputs);
      break;
  }
  // The returned inputs carry the upper-casing done by the pin, net and device steps; nail inputs
  // stay as typed.
  return inputs;
}

std::optional<int32_t> BoardSearches::convertOrReport(const std::string& text) {
  std::optional<int32_t> value = convertInteger(text);
  if (!value) host_.showMessageBox(notAnIntegerMessage(text));
  return value;
}

template <typename Step>
void BoardSearches::runSignalSearch(SearchInputs& inputs, Step step) {
  clearAllMarks(tables_);
  // Reset before any step so that a search finding nothing leaves slot 0 current.
  state_.currentMarkSlot = 0;
  host_.clearMessages();
  // An empty input still uses up its slot number: inputs {"", "57", ""} mark with slot 2, and no
  // step sees slot 1, so the view's side is left as it was.
  for (int32_t slot = 1; slot <= static_cast<int32_t>(inputs.size()); ++slot) {
    std::string& text = inputs[static_cast<std::size_t>(slot - 1)];
    if (text.empty()) continue;
    // A number that does not convert stops the search where it stands, without the view.
    if (!step(text, slot)) return;
  }
  host_.showWholeBoard();
}

// Every nail with the typed number is marked, and the last match decides listNet. Text that is not
// an integer shows a message box and returns false. A number that no nail has adds a not-found
// line and returns true.
bool BoardSearches::nailStep(const std::string& text, int32_t slot) {
  const std::optional<int32_t> number = convertOrReport(text);
  if (!number) return false;
  bool found = false;
  for (int32_t i = 0; i < tables_.nailCount; ++i) {
    NailEntry& nail = tables_.nails[i];
    if (nail.number != *number) continue;
    found = true;
    nail.marked = true;
    nail.markSlot = slot;
    state_.currentMarkSlot = slot;
    state_.listNet = nail.net;
    // Only slot 1 turns the view; later inputs keep that side.
    if (slot == 1) view_.currentSide = nail.side;
  }
  if (!found) {
    host_.addMessageLine(notFound(kNailNotFoundPrefix, text));
    return true;
  }
  char line[kMessageLineCapacity];
  std::snprintf(line, sizeof line, kNailFoundFormat, text.c_str(), static_cast<int>(state_.listNet),
                std::string{netName(tables_, state_.listNet)}.c_str());
  state_.messageLine.assign(line);
  markNetAndShow();
  return true;
}

// Reads "PART.PIN" after upper-casing: "u3.5" gives part "U3" and pin text "5". Only the first
// part with the name is tried, because the loop breaks even when that part's pin is out of range.
bool BoardSearches::componentPinStep(std::string& text, int32_t slot) {
  text = upperCaseAscii(text);
  // Without a ".", the whole text stands for the part name and for the pin number.
  const std::size_t dot = text.find('.');
  const std::string partName = dot == std::string::npos ? text : text.substr(0, dot);
  const std::string pinText = dot == std::string::npos ? text : text.substr(dot + 1);
  const std::optional<int32_t> pinNo = convertOrReport(pinText);
  if (!pinNo) return false;

  BoardTables& t = tables_;
  bool found = false;
  for (int32_t q = 0; q < t.partCount; ++q) {
    const PartEntry& part = t.parts[q];
    if (part.name.view() != partName) continue;
    // The side is turned for slot 1 as soon as the part matches, even if its pin then proves out
    // of range.
    if (slot == 1) view_.currentSide = part.side;
    const PinRange range = partPinRange(t, q);
    // A pin number of 0 or below would reach before the part's first pin: not found, like a
    // number beyond its last pin.
    const int64_t p = int64_t{part.firstPin} + *pinNo - 1;
    if (*pinNo >= 1 && p < range.end && p >= 0 && p < t.pinCount) {
      PinEntry& pin = t.pins[p];
      found = true;
      pin.marked = true;
      pin.markSlot = slot;
      state_.currentMarkSlot = slot;
      state_.listNet = pin.net;
      // A pin on both sides flips the side just taken from its part, e.g. a part on Top gives
      // Bottom.
      if (slot == 1 && pin.side == Side::Both) view_.currentSide = otherSide(view_.currentSide);
    }
    break;
  }
  if (!found) {
    host_.addMessageLine(notFound(kPinNotFoundPrefix, text));
    return true;
  }
  // Scans every nail, so the last nail on the net names it; kNoNailNumber stays when none does.
  int32_t nailNo = kNoNailNumber;
  for (int32_t i = 0; i < t.nailCount; ++i) {
    if (t.nails[i].net == state_.listNet) nailNo = t.nails[i].number;
  }
  char line[kMessageLineCapacity];
  std::snprintf(line, sizeof line, kPinFoundFormat, text.c_str(), static_cast<int>(state_.listNet),
                std::string{netName(t, state_.listNet)}.c_str(), static_cast<int>(nailNo));
  state_.messageLine.assign(line);
  markNetAndShow();
  return true;
}

// Nets are numbered from 1, so net 0 means no name matched; the scan stops at netCount or below
// kNetCapacity.
void BoardSearches::netStep(std::string& text, int32_t slot) {
  text = upperCaseAscii(text);
  BoardTables& t = tables_;
  int32_t net = 0;
  for (int32_t n = 1; n <= t.netCount && n < kNetCapacity; ++n) {
    if (t.nets[n].name.view() == text) {
      net = n;
      break;
    }
  }
  if (net == 0) {
    host_.addMessageLine(notFound(kNetNotFoundPrefix, text));
    return;
  }
  state_.listNet = net;
  state_.currentMarkSlot = slot;
  int32_t nailNo = kNoNailNumber;
  // Only the first nail on the net is marked here and named in the line.
  for (int32_t i = 0; i < t.nailCount; ++i) {
    NailEntry& nail = t.nails[i];
    if (nail.net != net) continue;
    nail.marked = true;
    nail.markSlot = slot;
    nailNo = nail.number;
    break;
  }
  char line[kMessageLineCapacity];
  std::snprintf(line, sizeof line, kNetFoundFormat, static_cast<int>(net), t.nets[net].name.text,
                static_cast<int>(nailNo));
  state_.messageLine.assign(line);
  markNetAndShow();
}

// Unlike the signal searches, this starts from the host's clearAllSelected rather than
// clearAllMarks. Every found part turns the view, so the last found input decides the side. A
// found input writes e.g. "Device U3 ." and marks only the first part of that name.
void BoardSearches::deviceSearch(SearchInputs& inputs) {
  host_.clearAllSelected();
  host_.clearMessages();
  BoardTables& t = tables_;
  for (std::string& text : inputs) {
    if (text.empty()) continue;
    text = upperCaseAscii(text);
    bool found = false;
    for (int32_t q = 0; q < t.partCount; ++q) {
      PartEntry& part = t.parts[q];
      if (part.name.view() != text) continue;
      part.marked = true;
      view_.currentSide = part.side;
      found = true;
      break;
    }
    host_.addMessageLine(
        found ? std::string{kDeviceFoundPrefix}.append(text).append(kDeviceFoundSuffix)
              : notFound(kDeviceNotFoundPrefix, text));
  }
  host_.showWholeBoard();
}

}  // namespace plexaro
