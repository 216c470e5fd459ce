/*
 * Turns raw left button and move events over the card view into the status bar's readout and item
 * text, a rubber band drawn into the shown picture, a zoom to a dragged rectangle, or a pick of
 * the pad, device or via under a click. A press records the start point and captures the pointer;
 * each move while captured erases the last band and draws the next. A release either zooms or
 * picks by the colour of the pixel under the pointer. The band's generation stamp ties it to the
 * picture it was drawn into. Picks write the document's selection and refill the search toolbar's
 * boxes.
 */
#include "dravon/ui/view_pointer.h"

#include <cstdlib>

#include "dravon/raster/painter.h"
#include "dravon/render/side_images.h"
#include "dravon/render/view_picture.h"
#include "dravon/ui/status_panes.h"

namespace dravon {

// Only both coordinates at -1 count as a keyboard request: (-1, 40) is returned as is, while
// origin (300, 200) gives (305, 205).
ScreenPoint contextMenuPoint(ScreenPoint request, ScreenPoint clientOrigin) {
  if (request.x == -1 && request.y == -1) {
    return {clientOrigin.x + kKeyboardMenuOffset, clientOrigin.y + kKeyboardMenuOffset};
  }
  return request;
}

// A point outside the picture has no pixel, so it reads as the view background.
Rgb ViewPointer::colourAt(int x, int y) {
  return view_.screen().pixel(x, y).value_or(kViewBackground);
}

void ViewPointer::setPane(int pane, std::string_view text) const {
  if (statusBar_ != nullptr) statusBar_->setPaneText(pane, text);
}

void ViewPointer::leftButtonDown(int x, int y) {
  ViewGeometry& g = view_.geometry();
  // A new press forgets any earlier band without erasing it, so the first move's erase draws
  // nothing.
  bandShown_ = false;
  g.lastPointX = dragStartX_ = x;
  g.lastPointY = dragStartY_ = y;
  captured_ = true;
}

// The band in exclusive-or: drawing the same rectangle again erases it.
void ViewPointer::drawBand(int x, int y) {
  Surface& screen = view_.screenForOverlay();
  if (screen.isEmpty()) return;
  Painter painter(screen);
  SelectionScope restore(painter);
  painter.selectPen(Pen{PenStyle::Dash, 1, kWhite});
  painter.selectBrush(Brush{BrushStyle::Solid, kWhite});
  // In exclusive-or, a white rectangle drawn twice over the same pixels gives them back their
  // colours, which eraseBand relies on.
  const RasterMode old = painter.setRasterMode(RasterMode::Xor);
  painter.rectangle(Rect{dragStartX_, dragStartY_, x, y});
  painter.setRasterMode(old);
}

void ViewPointer::showBand(int x, int y) {
  drawBand(x, y);
  bandShown_ = true;
  bandX_ = x;
  bandY_ = y;
  // The stamp records which picture holds the band, for eraseBand to compare.
  bandGeneration_ = view_.screenGeneration();
}

void ViewPointer::eraseBand() {
  (void)view_.screenForOverlay();  // a picture due to be drawn anew is drawn first
  // Over a picture drawn anew the band is already gone, so drawing it again would add a band
  // instead of removing one.
  if (bandShown_ && bandGeneration_ == view_.screenGeneration()) drawBand(bandX_, bandY_);
  bandShown_ = false;
}

void ViewPointer::pointerMove(int x, int y) {
  ViewGeometry& g = view_.geometry();
  // While captured, a move only updates the band; the readout and item text stay as they were.
  if (captured_) {
    eraseBand();
    showBand(x, y);
    g.lastPointX = x;
    g.lastPointY = y;
    view_.showOverlay();
    return;
  }
  const Rgb colour = colourAt(x, y);
  g.lastPointX = x;
  g.lastPointY = y;
  showPointerInfo(x, y, g.showFront, colour);
}

void ViewPointer::leftButtonUp(int x, int y) {
  if (!captured_) return;
  ViewGeometry& g = view_.geometry();
  eraseBand();
  view_.showOverlay();
  // Press at (100, 100) and release at (105, 112): dy is 12, at least 10, so it zooms; a release
  // at (105, 109) picks instead.
  if (std::abs(x - dragStartX_) >= kDragDistance || std::abs(y - dragStartY_) >= kDragDistance) {
    g.lastPointX = x;
    g.lastPointY = y;
    g.zoomToRectangle(dragStartX_, dragStartY_, x, y);
  } else {
    const Rgb colour = colourAt(x, y);
    if (feedback_ != nullptr) feedback_->setWaitCursor(true);
    // scrollToFound is off only while the pick runs, and the wait cursor is shown only around it.
    doc_.selection.scrollToFound = false;
    pickAt(x, y, g.showFront, colour);
    doc_.selection.scrollToFound = true;
    if (feedback_ != nullptr) feedback_->setWaitCursor(false);
  }
  captured_ = false;
}

void ViewPointer::userScroll(int x, int y) {
  const ViewGeometry& g = view_.geometry();
  // This runs before the scroll, so the readout is for the old position.
  pointerMove(g.lastPointX, g.lastPointY);
  view_.scrollTo(x, y);
}

int ViewPointer::deviceAt(int32_t px, int32_t py, int front, Rgb colour) const {
  for (std::size_t i = 0; i < doc_.card.devices.size(); ++i) {
    const Device& d = doc_.card.devices[i];
    // A nonzero `front` takes only devices of layer 1; a zero `front` takes every other layer.
    if ((front != 0) != (d.layer == 1)) continue;
    // Bounds are half-open: left and top inside, right and bottom outside.
    if (!(d.bounds.left <= px && px < d.bounds.right && d.bounds.top <= py &&
          py < d.bounds.bottom)) {
      continue;
    }
    // A connector under any colour but connector grey is skipped, so a later device holding the
    // point can be returned.
    if (d.name.starts_with("J") && !kConnectorGrey.holds(colour)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

std::string ViewPointer::deviceText(int device) const {
  return doc_.card.componentText(
      doc_.card.findListEntry(doc_.card.devices[static_cast<std::size_t>(device)].name));
}

void ViewPointer::showPointerInfo(int x, int y, int front, Rgb colour) {
  const ViewGeometry& g = view_.geometry();
  const PlanePoint p = g.windowToPlane(x, y);
  setPane(kReadoutPane, g.formatReadout(p.x, p.y));
  std::string text(kNoItemText);
  // The card's fill colour skips the device search and shows kNoItemText.
  if (colour != kCardFillColour) {
    const int device = deviceAt(p.x, p.y, front, colour);
    if (device >= 0) text = deviceText(device);
  }
  setPane(kStatusPane, text);
}

void ViewPointer::pickAt(int x, int y, int front, Rgb colour) {
  // The component box is emptied on every pick, even one that then finds nothing.
  toolbar_.componentBox().resetContent();
  if (colour == kCardFillColour) return;
  const PlanePoint p = view_.geometry().windowToPlane(x, y);
  // Sums in int64 so large coordinates cannot overflow: pad (1000, 2000) from point (1300, 1800)
  // is 300 + 200 = 500.
  const auto distance = [&p](int32_t ix, int32_t iy) {
    return std::abs(int64_t{iy} - p.y) + std::abs(int64_t{ix} - p.x);
  };
  // Pad grey is tested first, then any colour outside via silver goes to the device search, and
  // only via silver reaches the via search.
  if (kPadGrey.holds(colour)) {
    int best = -1;
    // With a strict less-than, 10000 or more is never picked, and of equal distances the first
    // found is kept.
    int64_t bestDistance = kPickDistance;
    for (std::size_t i = 0; i < doc_.card.pads.size(); ++i) {
      const Pad& pad = doc_.card.pads[i];
      const int shape = doc_.card.findShape(pad.shape);
      if (shape < 0) continue;  // a shape no aperture has: no candidate
      // A padstack with one layer entry is a pad of the front layer.
      const bool single = doc_.card.shapes[static_cast<std::size_t>(shape)].values.size() == 1;
      if (single != (front != 0)) continue;
      const int64_t d = distance(pad.x, pad.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) return;
    const Pad& pad = doc_.card.pads[static_cast<std::size_t>(best)];
    // A pad without a valid device ends the pick with the net box untouched.
    if (pad.device < 0 || static_cast<std::size_t>(pad.device) >= doc_.card.devices.size()) return;
    toolbar_.netBox().resetContent();
    doc_.selection.foundIndex = pad.device;
    doc_.selection.foundName = doc_.card.devices[static_cast<std::size_t>(pad.device)].name;
    doc_.selection.currentNet = pad.net;
    // The toolbar refills only after the selection holds the pad's device, its name and its net.
    toolbar_.fillPinList(false);
    toolbar_.chooseNet();
    return;
  }
  if (!kViaSilver.holds(colour)) {
    const int device = deviceAt(p.x, p.y, front, colour);
    if (device < 0) return;
    // Clearing the net, pin and layer before choosing the component leaves no earlier pad pick in
    // force.
    doc_.selection.currentNet = -1;
    doc_.selection.foundPin = -1;
    doc_.selection.highlightLayer = -1;
    ComboBoxModel& box = toolbar_.componentBox();
    box.setCurrentSelection(box.addString(deviceText(device)));
    toolbar_.chooseComponent();
    toolbar_.focusGained(SearchBox::kNet);
    if (toolbar_.focusRequested) toolbar_.focusRequested(SearchBox::kNet);
    return;
  }
  int best = -1;
  int64_t bestDistance = kPickDistance;
  for (std::size_t i = 0; i < doc_.card.vias.size(); ++i) {
    const int64_t d = distance(doc_.card.vias[i].x, doc_.card.vias[i].y);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  if (best < 0) return;
  ComboBoxModel& nets = toolbar_.netBox();
  nets.resetContent();
  doc_.selection.foundIndex = -1;
  doc_.selection.foundName.clear();
  doc_.selection.highlightLayer = -1;
  const int32_t net = doc_.card.vias[static_cast<std::size_t>(best)].net;
  // The line starts with a blank; a net outside netNames leaves only that blank.
  std::string line = " ";
  if (net >= 0 && static_cast<std::size_t>(net) < doc_.card.netNames.size()) {
    line += doc_.card.netNames[static_cast<std::size_t>(net)];
  }
  nets.setCurrentSelection(nets.addString(line));
  toolbar_.chooseNet();
}

}  // namespace dravon
