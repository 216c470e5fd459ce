/*
 * Draws selection markup over a card picture through a Painter: the pads, lines and vias of marked
 * nets, one layer's lines in a highlight colour, and an XOR pointer triangle at a found device,
 * pin or test point. Every drawing routine maps card coordinates through imageMapping for the side
 * being shown. When a DrawnAreas list is given, each routine appends rectangles covering what it
 * painted. Routines that select pens or brushes hold a SelectionScope, so the caller's pen and
 * brush come back afterwards, though the raster mode is not covered by it.
 */
#include "dravon/render/markup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace dravon {
namespace {

// The net's own colour when several nets are marked, else `fallback`.
Rgb markColour(const Card& card, const Selection& selection, int32_t net, Rgb fallback) {
  // Falls back only when the selection gives this net no colour of its own.
  const std::optional<Rgb> own = selection.netMarkColor(card, net);
  return own ? *own : fallback;
}

// The pad of the found pin: the first of the found device with that pin number.
const Pad* foundPad(const Card& card, const Selection& selection) {
  // Returns null when no pad matches both the device index and the pin number.
  for (const Pad& p : card.pads) {
    if (p.device == selection.foundIndex && p.pin == selection.foundPin) return &p;
  }
  return nullptr;
}

int topSideOf(const ShownView& view) {
  return view.showFront != 0 ? 1 : 0;
}

void note(DrawnAreas* drawn, Rect r) {
  // Empty rectangles are dropped, so an inverted or zero-size area never reaches the list.
  if (drawn != nullptr && !r.isEmpty()) drawn->push_back(r);
}

// A line's pixels lie within width / 2 of the segment and, rounded, within a pixel of it. A long
// line is noted in pieces, so that its areas stay close to it.
void noteLine(DrawnAreas* drawn, Point from, Point to, int width) {
  if (drawn == nullptr || from == to) return;
  constexpr int64_t kPiece = 64;
  // The margin is half the pen width plus three pixels of slack, and one is added again on the
  // right and bottom because those edges are exclusive. For example, from (0,0) to (200,10) at
  // width 5 gives a margin of 5 and 200 / 64 = 3 pieces ending at x 66, 133 and 200. The first
  // noted area is then [-5, 72) x [-5, 9).
  const int64_t margin = std::max(width, 1) / 2 + 3;
  const int64_t dx = int64_t{to.x} - from.x;
  const int64_t dy = int64_t{to.y} - from.y;
  const int64_t pieces = std::max<int64_t>(1, std::max(std::llabs(dx), std::llabs(dy)) / kPiece);
  // The sums with the margin are taken in 64 bits and clamped, so coordinates near the int32
  // limits cannot wrap.
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  int64_t x0 = from.x;
  int64_t y0 = from.y;
  for (int64_t k = 1; k <= pieces; ++k) {
    const int64_t x1 = from.x + dx * k / pieces;
    const int64_t y1 = from.y + dy * k / pieces;
    drawn->push_back(Rect{clamp(std::min(x0, x1) - margin), clamp(std::min(y0, y1) - margin),
                          clamp(std::max(x0, x1) + margin + 1),
                          clamp(std::max(y0, y1) + margin + 1)});
    x0 = x1;
    y0 = y1;
  }
}

}  // namespace

void drawNetMarkup(const Card& card, const Selection& selection, Painter& composite,
                   const ShapePainter& shapes, const ShownView& view, DrawnAreas* drawn) {
  // Layers: the far side's pads in yellow, then lines, then vias with their drill holes, and last
  // the near side's pads in red, so red is drawn over yellow.
  SelectionScope restore(composite);
  const int topSide = topSideOf(view);
  const ImageMapping m = imageMapping(card, topSide);

  // The far side's pad shapes first, so a pad that is larger there shows a yellow rim.
  for (const Pad& p : card.pads) {
    if (selection.isNetMarked(card, p.net) == 0) continue;
    note(drawn, shapes.drawShape(composite, m.x16(p.x), m.y16(p.y), p.shape, 1 - topSide,
                                 markColour(card, selection, p.net, kMarkYellow)));
  }

  // Shrunk pictures lose thin lines, so in fit mode marked lines are at least one window pixel.
  int minimum = 0;
  if (view.zoomPercent == 0) {
    const double w = view.viewScale + 1.0;
    // Truncates viewScale + 1 and caps it at one million, so a huge scale cannot overflow the int.
    minimum = w > 1.0e6 ? 1000000 : static_cast<int>(w);
  }
  const int32_t shownLayer = topSide != 0 ? 1 : card.layerCount;
  bool havePen = false;
  Pen pen;
  for (const CardLine& l : card.lines) {
    // Lines on a layer beyond layerCount are skipped.
    if (selection.isNetMarked(card, l.net) == 0 || l.layer > card.layerCount) continue;
    const int width = std::max<int>(l.width, minimum);
    const Rgb colour =
        markColour(card, selection, l.net, l.layer == shownLayer ? kMarkRed : kMarkYellow);
    // A new pen is selected only when the width or colour changes from the previous line.
    if (!havePen || pen.width != width || pen.colour != colour) {
      pen = insideFramePen(width, colour);
      composite.selectPen(pen);
      havePen = true;
    }
    const Point from{m.x(l.x1), m.y(l.y1)};
    const Point to{m.x(l.x2), m.y(l.y2)};
    composite.line(from, to);
    noteLine(drawn, from, to, width);
  }

  composite.selectBrush(solidBrush(kViaHoleColour));
  composite.selectPen(insideFramePen(1, kViaHoleColour));
  for (const Via& v : card.vias) {
    if (selection.isNetMarked(card, v.net) == 0) continue;
    const int16_t x = m.x16(v.x);
    const int16_t y = m.y16(v.y);
    // The drill box is the via position plus and minus half the hole. When the box is inverted,
    // ellipse draws it normalized, and it is noted normalized as well.
    const int16_t hole = static_cast<int16_t>(v.hole / 2);
    note(drawn, shapes.drawShape(composite, x, y, v.shape, topSide,
                                 markColour(card, selection, v.net, kMarkRed)));
    const Rect drill{x - hole, y - hole, x + hole, y + hole};
    composite.ellipse(drill);
    note(drawn, normalized(drill));
  }

  for (const Pad& p : card.pads) {
    if (selection.isNetMarked(card, p.net) == 0) continue;
    note(drawn, shapes.drawShape(composite, m.x16(p.x), m.y16(p.y), p.shape, topSide,
                                 markColour(card, selection, p.net, kMarkRed)));
  }
}

void drawLayerHighlight(const Card& card, Painter& composite, const ShownView& view, int32_t layer,
                        DrawnAreas* drawn) {
  SelectionScope restore(composite);
  const ImageMapping m = imageMapping(card, topSideOf(view));
  for (const CardLine& l : card.lines) {
    if (l.layer != layer) continue;
    // The pen is selected again for every line, because each line may have its own width.
    composite.selectPen(insideFramePen(l.width, kHighlightColour));
    const Point from{m.x(l.x1), m.y(l.y1)};
    const Point to{m.x(l.x2), m.y(l.y2)};
    composite.line(from, to);
    noteLine(drawn, from, to, l.width);
  }
}

void drawFoundMarker(const Card& card, const Selection& selection, Painter& composite,
                     const ShownView& view, DrawnAreas* drawn) {
  const bool front = view.showFront != 0;
  const std::string_view name = selection.foundName;
  const int32_t found = selection.foundIndex;
  // On the front view only layer 1 counts as shown; on the back view every other layer does.
  const auto shown = [front](int32_t layer) { return front ? layer == 1 : layer != 1; };
  int32_t x = 0;
  int32_t y = 0;
  if (isTestPointName(name)) {
    if (found < 0 || static_cast<std::size_t>(found) >= card.testPoints.size()) return;
    const TestPoint& tp = card.testPoints[found];
    if (!shown(tp.layer)) return;
    x = tp.x;
    y = tp.y;
  } else if (name.starts_with(' ')) {
    // No marker is drawn here, and the test point branch above does not check how many nets are
    // marked.
    return;  // a net name: no marker
  } else {
    if (found < 0 || static_cast<std::size_t>(found) >= card.devices.size()) return;
    const Device& device = card.devices[found];
    if (selection.foundPin == -1) {
      x = device.x;
      y = device.y;
    } else {
      const Pad* pad = foundPad(card, selection);
      if (pad == nullptr) return;
      x = pad->x;
      y = pad->y;
    }
    // The device's layer decides visibility even when the marker goes to one of its pads, and the
    // marker is skipped when more than one net is marked.
    if (!shown(device.layer) || selection.markedNetCount() > 1) return;
  }
  drawPointerTriangle(card, composite, view, x, y, kFoundMarkerColour, drawn);
}

std::optional<int32_t> foundItemNet(const Card& card, const Selection& selection) {
  const std::string_view name = selection.foundName;
  const int32_t found = selection.foundIndex;
  if (name.empty() || isTestPointName(name) || name.starts_with(' ')) return std::nullopt;
  if (found < 0 || static_cast<std::size_t>(found) >= card.devices.size()) return std::nullopt;
  // Returns -1 for a found device with no pin. It returns no value for a name that is empty, a
  // test point or a net, for an index out of range, or for a pin that has no pad.
  if (selection.foundPin == -1) return -1;
  const Pad* pad = foundPad(card, selection);
  if (pad == nullptr) return std::nullopt;
  return pad->net;
}

void drawPointerTriangle(const Card& card, Painter& surface, const ShownView& view, int32_t x,
                         int32_t y, Rgb colour, DrawnAreas* drawn) {
  const ImageMapping m = imageMapping(card, topSideOf(view));
  const int32_t tx = m.x16(x);
  const int32_t ty = m.y16(y);
  // The triangle's legs point toward the image centre from whichever quadrant the tip lies in. For
  // example, a tip in the lower left gives dx = 1 and dy = -1, so it opens up and to the right.
  const bool lower = ty >= m.height / 2;
  const bool left = tx < m.width / 2;
  const int32_t dx = left ? 1 : -1;
  const int32_t dy = lower ? -1 : 1;
  const Point vertices[] = {{tx, ty},
                            {tx + dx * kTriangleLong, ty + dy * kTriangleShort},
                            {tx + dx * kTriangleShort, ty + dy * kTriangleLong}};
  SelectionScope restore(surface);
  // The raster mode is saved and put back by hand because SelectionScope restores only the pen and
  // brush. Drawing in Xor mode means drawing the same triangle again erases it.
  const RasterMode mode = surface.setRasterMode(RasterMode::Xor);
  surface.selectPen(insideFramePen(1, colour));
  surface.selectBrush(solidBrush(colour));
  surface.polygon(vertices);
  surface.setRasterMode(mode);
  // Notes the box from the tip to the kTriangleLong offset on each axis, grown by one pixel on
  // every side, with right and bottom exclusive.
  note(drawn,
       Rect{std::min(tx, tx + dx * kTriangleLong) - 1, std::min(ty, ty + dy * kTriangleLong) - 1,
            std::max(tx, tx + dx * kTriangleLong) + 2, std::max(ty, ty + dy * kTriangleLong) + 2});
}

}  // namespace dravon
