/*
 * Turns typed text and chosen entries of three combo box models into searches on the card document
 * and changes to the view. enter dispatches on the box that last gained focus, and chosen on the
 * box it is given. Each Enter search empties and refills its box, then runs the matching choose
 * method, which writes the found name, index, pin, net and linked PDF into the document's
 * selection and redraws the view. Part and net choices feed each other: a chosen part fills the
 * net box with its pins, and a chosen net fills the component box with the parts on it.
 */
#include "dravon/ui/search_toolbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "dravon/card/pdf_link_file.h"

namespace dravon {
namespace {

// Typed names are upper-cased in the letters a to z only.
std::string upperCased(std::string text) {
  for (char& c : text) {
    // Other bytes, non-ASCII ones too, are left as they are, so the result does not depend on the
    // locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string firstChars(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, std::min(n, text.size())));
}

std::string zoomEntryText(int value) {
  char text[24];
  // The format pads to three columns, so 75 gives " 75%", like the built-in entries; 24 bytes hold
  // any int.
  std::snprintf(text, sizeof text, kZoomEntryFormat.data(), value);
  return text;
}

int32_t truncated(double v) {
  // The double is clamped to the int32 range before the cast, because converting an out-of-range
  // value is undefined; NaN fails both tests and gives the minimum.
  if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(v < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

}  // namespace

// Example: "R12  . 1001 VCC" gives ref "R12  ", passes " 1001" to leadingNumber and gives net
// "VCC". The dot is searched from column kRefWidth on, so a dot inside the reference is not taken.
PinLine parsePinLine(std::string_view line) {
  PinLine p;
  p.ref = firstChars(line, kRefWidth);
  const std::size_t dot = line.find('.', kRefWidth);
  // Without a dot the line has no pin: pin stays 0 and net stays empty.
  if (dot == std::string_view::npos) return p;
  std::string_view rest = line.substr(dot + 1);
  std::size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  while (i < rest.size() && rest[i] != ' ') ++i;
  p.pin = leadingNumber(rest.substr(0, i));
  // One blank separates the number from the net name.
  if (i < rest.size()) p.net = std::string(rest.substr(i + 1));
  return p;
}

SearchToolbar::SearchToolbar(CardDocument& doc, CardView& view) : doc_(doc), view_(view) {
  // Entry 0 is the fit entry and the later ones rise in percent, which zoomEnter's ordered insert
  // and the zoom steps depend on.
  for (std::string_view e : kZoomEntries) zoomBox_.addString(std::string(e));
}

ComboBoxModel& SearchToolbar::box(SearchBox which) {
  switch (which) {
    case SearchBox::kNet:
      return netBox_;
    case SearchBox::kZoom:
      return zoomBox_;
    case SearchBox::kComponent:
    case SearchBox::kNone:
      break;
  }
  // kComponent and kNone both end here, so every value yields a real model.
  return componentBox_;
}

void SearchToolbar::focusGained(SearchBox which) {
  // The whole text is selected on the focus, which the edit field shows; the model keeps no
  // text selection.
  activeBox_ = which;
}

void SearchToolbar::enter() {
  // Until focusGained names a box, activeBox_ is kNone and Enter does nothing.
  switch (activeBox_) {
    case SearchBox::kComponent:
      componentEnter();
      break;
    case SearchBox::kNet:
      netEnter();
      break;
    case SearchBox::kZoom:
      zoomEnter();
      break;
    case SearchBox::kNone:
      break;
  }
}

void SearchToolbar::chosen(SearchBox which) {
  switch (which) {
    case SearchBox::kComponent:
      chooseComponent();
      break;
    case SearchBox::kNet:
      chooseNet();
      break;
    case SearchBox::kZoom:
      chooseZoom();
      break;
    case SearchBox::kNone:
      break;
  }
}

void SearchToolbar::refillComponentList(const std::vector<std::string>& lines) {
  // With the key cleared, Link PDF does nothing until a part is chosen on the new card.
  currentPartKey_.clear();
  componentBox_.resetContent();
  componentBox_.addStrings(lines);
}

void SearchToolbar::componentEnter() {
  std::string t = upperCased(componentBox_.editText());
  componentBox_.resetContent();
  // "*" becomes empty text, which every prefix matches, so all parts list lines are listed.
  if (t == "*") t.clear();
  std::vector<std::string> lines;
  if (isTestPointName(t)) {
    // Seven characters with blanks are compared, so TP1 does not find TP10.
    const std::string key = firstChars(t + "     ", kTestPointWidth);
    for (const TestPoint& tp : doc_.card.testPoints) {
      if (firstChars(tp.name, kTestPointWidth) == key) lines.push_back(tp.name);
    }
    componentBox_.addStrings(std::move(lines));
    // Only a non-empty list gets a selection, so chooseComponent acts on the first hit.
    if (componentBox_.count() > 0) componentBox_.setCurrentSelection(0);
    chooseComponent();
    return;
  }
  // Example: "U5.12" takes pin 12 of U5, puts every part on that pad's net in the box and selects
  // the line named U5.
  if (const std::size_t dot = t.find('.'); dot != std::string::npos) {
    doc_.selection.foundPin = leadingNumber(std::string_view(t).substr(dot + 1));
    const std::string name = t.substr(0, dot);
    doc_.selection.currentNet = doc_.card.findPadNet(name, doc_.selection.foundPin);
    fillNetComponents(doc_.selection.currentNet);
    componentBox_.selectString(0, name);
    markCurrentNet();
    chooseComponent();
    return;
  }
  // A plain search clears the pin and net left by an earlier search.
  doc_.selection.foundPin = -1;
  doc_.selection.currentNet = -1;
  for (int i = 0; i < static_cast<int>(doc_.card.listEntries.size()); ++i) {
    const PartsListEntry& e = doc_.card.listEntries[static_cast<std::size_t>(i)];
    // The text must begin the reference, the description or the part number; a match anywhere else
    // is not found.
    if (e.refDes.starts_with(t) || e.description.starts_with(t) || e.partNumber.starts_with(t)) {
      lines.push_back(doc_.card.componentText(i));
    }
  }
  componentBox_.addStrings(std::move(lines));
  if (componentBox_.count() > 0) componentBox_.setCurrentSelection(0);
  chooseComponent();
}

void SearchToolbar::netEnter() {
  std::string t = upperCased(netBox_.editText());
  netBox_.resetContent();
  if (t == "*") t.clear();
  std::vector<std::string> lines;
  for (const std::string& name : doc_.card.netNames) {
    // Net names match anywhere in the name, not only at the start; the leading blank tells
    // chooseNet that a line is a net name and not a pin line.
    if (t.empty() || name.find(t) != std::string::npos) lines.push_back(" " + name);
  }
  netBox_.addStrings(std::move(lines));
  if (netBox_.count() > 0) netBox_.setCurrentSelection(0);
  chooseNet();
}

void SearchToolbar::zoomEnter() {
  const int v = leadingNumber(zoomBox_.editText());
  if (v <= 0) {
    // 0 and below mean fit to window: no entry is added for them, and no negative zoom can
    // reach the view.
    zoomBox_.setCurrentSelection(0);
    chooseZoom();
    return;
  }
  const std::string s = zoomEntryText(v);
  bool inserted = false;
  int last = 0;
  // Index 0, the fit entry, is skipped. Example: 150 typed among 50, 100, 200 and 400 stops at 200
  // and inserts " 150%" in its place; 500 passes every entry, last is 400, and it is appended.
  for (int i = 1; i < zoomBox_.count(); ++i) {
    last = leadingNumber(zoomBox_.entry(i));
    if (last > v) {
      zoomBox_.insertString(i, s);
      zoomBox_.selectString(0, s);
      inserted = true;
      break;
    }
  }
  if (!inserted && last < v) zoomBox_.setCurrentSelection(zoomBox_.addString(s));
  chooseZoom();
}

void SearchToolbar::chooseComponent() {
  const int selected = componentBox_.currentSelection();
  // With no selection or an empty line, the selection and the view stay as they were.
  if (selected < 0 || componentBox_.entry(selected).empty()) return;
  std::string t(componentBox_.entry(selected));
  if (isTestPointName(t)) {
    const bool found = setFound(t);
    if (!found) doc_.selection.foundIndex = -1;
    doc_.selection.currentNet = -1;
    if (found && doc_.selection.scrollToFound) centreOnFound(firstChars(t, kRefWidth));
  } else {
    // The five blanks let a reference shorter than kRefWidth still give a key of full width.
    t += "     ";
    const std::string name = firstChars(t, kRefWidth);
    // A parts list line whose reference no device has uses no device: the previous one would
    // otherwise lend it its pins, its marker and its place.
    const bool found = setFound(name);
    if (!found) doc_.selection.foundIndex = -1;
    fillPinList(true);
    if (found && doc_.selection.scrollToFound) centreOnFound(name);
  }
  // Every component choice clears the layer highlight before the composite is rebuilt.
  doc_.selection.highlightLayer = -1;
  view_.refreshComposite();
  currentPartKey_ = firstChars(t, kRefWidth);
  // For a test point the key is cut from its name without padding; the linked PDF is looked up for
  // that key either way.
  doc_.selection.currentPdf = linkedPdf(doc_.pdfLinks, currentPartKey_);
  view_.repaint();
}

void SearchToolbar::chooseNet() {
  const int selected = netBox_.currentSelection();
  if (selected < 0 || netBox_.entry(selected).empty()) return;
  const std::string t(netBox_.entry(selected));
  // A line that does not begin with a blank is a pin line from fillPinList: its part becomes the
  // found one and is selected in the component box.
  if (t[0] != ' ') {
    const PinLine pin = parsePinLine(t);
    setFound(pin.ref);
    doc_.selection.foundPin = pin.pin;
    doc_.selection.currentNet = doc_.card.findNet(pin.net);
    fillNetComponents(doc_.selection.currentNet);
    componentBox_.selectString(0, doc_.selection.foundName);
  } else {
    doc_.selection.currentNet = doc_.card.findNet(std::string_view(t).substr(1));
    // A net name leaves no part chosen: foundName becomes five blanks, and foundIndex keeps its
    // old value unless something has that name.
    setFound("     ");
    fillNetComponents(doc_.selection.currentNet);
  }
  markCurrentNet();
  refreshAndRepaint();
}

void SearchToolbar::chooseZoom() {
  const int selected = zoomBox_.currentSelection();
  if (selected < 0) return;
  const std::string_view text = zoomBox_.entry(selected);
  ViewGeometry& g = view_.geometry();
  // An entry beginning with "W" means fit (zoom 0); any other entry is read as its number, with
  // negatives raised to 0.
  g.zoomPercent = text.starts_with("W") ? 0 : std::max(leadingNumber(text), 0);
  g.applyZoom();
}

void SearchToolbar::fillPinList(bool addNets) {
  netBox_.resetContent();
  // The box is emptied first, so a part that was not found shows no pins.
  if (doc_.selection.foundIndex < 0) return;  // no device found: it has no pins
  std::string sel;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < doc_.card.pads.size(); ++i) {
    const Pad& pad = doc_.card.pads[i];
    // Pads of other devices and pins of 0 and below are left out.
    if (pad.device != doc_.selection.foundIndex || pad.pin <= 0) continue;
    lines.push_back(doc_.card.pinText(static_cast<int>(i), doc_.selection.foundName));
    if (addNets && doc_.selection.multiNetMarkup)
      doc_.selection.markedNets.push_back(NetMark{pad.net});
    // The first pad on the current net is selected and its pin becomes foundPin; without one the
    // first line is selected, or -1 for an empty list.
    if (pad.net == doc_.selection.currentNet && sel.empty()) {
      sel = lines.back();
      doc_.selection.foundPin = pad.pin;
    }
  }
  netBox_.addStrings(std::move(lines));
  if (sel.empty()) {
    netBox_.setCurrentSelection(netBox_.count() > 0 ? 0 : -1);
  } else {
    netBox_.selectString(0, sel);
  }
}

void SearchToolbar::fillNetComponents(int32_t net) {
  componentBox_.resetContent();
  const std::size_t entries = doc_.card.listEntries.size();
  // seen_ is sized to the parts list on every call, so a card with more entries cannot index past
  // it.
  seen_.assign(entries, false);
  int collected = 0;
  for (const Pad& pad : doc_.card.pads) {
    // The cap equals collected_'s fixed size; parts beyond it are left out.
    if (collected == kMaxNetComponents) break;
    // Pads without a valid device index are skipped.
    if (pad.net != net || pad.device < 0 ||
        static_cast<std::size_t>(pad.device) >= doc_.card.devices.size()) {
      continue;
    }
    const int e =
        doc_.card.findListEntry(doc_.card.devices[static_cast<std::size_t>(pad.device)].name);
    // findListEntry names entry 0 for a device the list lacks; a list without entries has none.
    if (e < 0 || static_cast<std::size_t>(e) >= entries || seen_[static_cast<std::size_t>(e)]) {
      continue;
    }
    seen_[static_cast<std::size_t>(e)] = true;
    collected_[static_cast<std::size_t>(collected++)] = e;
  }
  // Sorting by entry index lists the parts in parts list order rather than pad order.
  std::sort(collected_.begin(), collected_.begin() + collected);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(collected));
  for (int i = 0; i < collected; ++i) {
    lines.push_back(doc_.card.componentText(collected_[static_cast<std::size_t>(i)]));
  }
  componentBox_.addStrings(std::move(lines));
}

bool SearchToolbar::setFound(std::string_view name) {
  // foundName is overwritten even when nothing matches; the first exact match wins.
  doc_.selection.foundName = std::string(name);
  if (isTestPointName(name)) {
    for (std::size_t i = 0; i < doc_.card.testPoints.size(); ++i) {
      if (doc_.card.testPoints[i].name == name) {
        doc_.selection.foundIndex = static_cast<int32_t>(i);
        return true;
      }
    }
    return false;
  }
  for (std::size_t i = 0; i < doc_.card.devices.size(); ++i) {
    if (doc_.card.devices[i].name == name) {
      doc_.selection.foundIndex = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

// Turns the view to the side of the item and, outside fit mode, scrolls it to the middle of the
// window. A part is placed at the pad of foundPin when it has one. Example: y 100 on an image 1000
// high at viewScale 2 gives iy 900, 450 after scaling, minus half of a 600-pixel client height: a
// scroll y of 150.
void SearchToolbar::centreOnFound(std::string_view name) {
  ViewGeometry& g = view_.geometry();
  const int32_t index = doc_.selection.foundIndex;
  int32_t x = 0;
  int32_t y = 0;
  if (isTestPointName(name)) {
    if (index < 0 || static_cast<std::size_t>(index) >= doc_.card.testPoints.size()) return;
    const TestPoint& tp = doc_.card.testPoints[static_cast<std::size_t>(index)];
    // Layer 1 is shown as the front; every other layer as the back.
    g.showFront = tp.layer == 1 ? 1 : 0;
    x = tp.x;
    y = tp.y;
  } else {
    if (index < 0 || static_cast<std::size_t>(index) >= doc_.card.devices.size()) return;
    const Device& device = doc_.card.devices[static_cast<std::size_t>(index)];
    g.showFront = device.layer == 1 ? 1 : 0;
    // A pin the device does not have (left from an earlier choice) has no pad: the device's
    // own position is the nearest point.
    x = device.x;
    y = device.y;
    if (doc_.selection.foundPin != -1) {
      for (const Pad& pad : doc_.card.pads) {
        if (pad.device == index && pad.pin == doc_.selection.foundPin) {
          x = pad.x;
          y = pad.y;
          break;
        }
      }
    }
  }
  if (g.zoomPercent == 0) return;  // fit mode only turns to the item's side
  const int32_t w = doc_.card.imageRect.right;
  const int32_t h = doc_.card.imageRect.bottom;
  // On the back side x is mirrored against the image width; y is always flipped against its
  // height.
  const double ix = g.showFront != 0 ? x : w - x;
  const double iy = h - y;
  const int halfWidth = g.clientWidth / 2;  // whole pixels, as the view centres
  const int halfHeight = g.clientHeight / 2;
  view_.scrollTo(truncated(ix / g.viewScale - halfWidth), truncated(iy / g.viewScale - halfHeight));
}

void SearchToolbar::markCurrentNet() {
  // Without multi-net markup only the current net stays marked; with it, each call adds the
  // current net to the ones already marked.
  if (!doc_.selection.multiNetMarkup) doc_.selection.clearMarkedNets();
  doc_.selection.markedNets.push_back(NetMark{doc_.selection.currentNet});
}

void SearchToolbar::refreshAndRepaint() {
  // The layer highlight is cleared, and the composite rebuilt, before the repaint shows the new
  // state.
  doc_.selection.highlightLayer = -1;
  view_.refreshComposite();
  view_.repaint();
}

}  // namespace dravon
