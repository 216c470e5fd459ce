/*
 * Renders a loaded board onto the Canvas in a fixed order: a black background, the outline as a
 * polyline, parts as framed rectangles, then pins and nails as circles. Each item is filtered to
 * the viewed side and to the area before it is drawn. Every board point goes through mapPoint, so
 * drawBoard refreshes the view's angles before any drawing step. Pen, brush and font colour are
 * canvas state shared by all steps, so each step sets what it needs and restores it after a marked
 * item. Sizes follow view.scale, and drawNails writes markerRadius_ last.
 */
#include "plexaro/display/board_renderer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace plexaro {

Rgb markColour(int32_t markSlot) {
  switch (markSlot) {
    case 2:
      return kRed;
    case 3:
      return kAqua;
    default:
      return kWhite;
  }
}

const Rgb* pinPenColour(Side currentSide) {
  switch (currentSide) {
    case Side::Both:
      return &kGrey;
    case Side::Top:
      return &kBlue;
    case Side::Bottom:
      return &kGreen;
  }
  // Reached only for a Side value outside the three cases, and applyPinPen then leaves the pen as
  // it was.
  return nullptr;
}

namespace {

// Sums of a pixel and a margin can leave the 32-bit range for far-off items; they end at its
// limits instead of wrapping.
int32_t clampedSum(int64_t a, int64_t b) {
  // The sum is taken in 64 bits first, so 2147483600 + 100 gives 2147483647 rather than a negative
  // wrap.
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

PixelRect grownRect(Pixel a, Pixel b, int32_t by) {
  return {clampedSum(a.x, -int64_t{by}), clampedSum(a.y, -int64_t{by}), clampedSum(b.x, by),
          clampedSum(b.y, by)};
}

// A name field whose terminator a careless writer lost still ends at the field.
std::string_view nameText(const Name& name) {
  return {name.text, strnlen(name.text, sizeof name.text)};
}

// The decimal text of n after `prefix`, held in place: labels cost no allocation.
struct NumberText {
  // Holds the prefix and up to 11 characters of digits and sign ("-2147483648"). This fits for the
  // "" and "$" prefixes used here, but the prefix length is not checked.
  std::array<char, 16> buffer;
  std::size_t size;
  NumberText(std::string_view prefix, int32_t n) {
    std::memcpy(buffer.data(), prefix.data(), prefix.size());
    auto result = std::to_chars(buffer.data() + prefix.size(), buffer.data() + buffer.size(), n);
    // The size counts both the prefix and the digits, because result.ptr is the end of the digits
    // within the buffer.
    size = static_cast<std::size_t>(result.ptr - buffer.data());
  }
  [[nodiscard]] std::string_view view() const { return {buffer.data(), size}; }
};

bool strictlyInside(Pixel p, int64_t width, int64_t height) {
  // The test is strict: with width 800, x must be 1 to 799, so a point on the area's top or left
  // edge is dropped.
  return 0 < p.x && p.x < width && 0 < p.y && p.y < height;
}

void applyPinPen(Canvas& canvas, Side currentSide) {
  if (const Rgb* colour = pinPenColour(currentSide)) canvas.setPenColour(*colour);
}

}  // namespace

std::string_view BoardRenderer::drawBoard(const BoardTables& tables, ViewTransform& view,
                                          const ViewerState& state, AreaSize area) {
  // With no board loaded, nothing is drawn and the stored margin and radius keep their last
  // values.
  if (!tables.loaded) return {};
  area_ = area;
  canvas_.setBrushColour(kBlack);
  canvas_.fillRect({0, 0, area_.width, area_.height});
  canvas_.setPenColour(kRed);
  canvas_.setPenWidth(1);
  canvas_.setPenStyle(PenStyle::Solid);
  // This must come before any mapPoint call, since mapPoint reads cosA, sinA, cosB and sinB as
  // last stored.
  refreshAngles(view);
  fontHeight_ = canvas_.fontHeight();

  drawOutline(tables, view);
  drawParts(tables, view, state);
  drawPins(tables, view);
  drawNails(tables, view, state);
  // Any viewed side other than Top reports the bottom text.
  return view.currentSide == Side::Top ? kTopSideText : kBottomSideText;
}

void BoardRenderer::drawOutline(const BoardTables& tables, const ViewTransform& view) {
  // A count from the file is held to 0..capacity, so a negative or oversized count cannot index
  // past the tables.
  const int count = std::clamp(tables.outlineCount, 0, kOutlineCapacity);
  for (int i = 0; i < count; ++i) {
    const OutlinePoint& p = tables.outline[static_cast<std::size_t>(i)];
    outlinePoints_[static_cast<std::size_t>(i)] =
        mapPoint(view, ItemKind::Outline, view.currentSide, p.x, p.y);
  }
  // With fewer than two points there is no line to draw, so the outline is skipped.
  if (count >= 2) canvas_.polyline({outlinePoints_.data(), static_cast<std::size_t>(count)});
}

void BoardRenderer::drawParts(const BoardTables& tables, const ViewTransform& view,
                              const ViewerState& state) {
  canvas_.setBrushColour(kTeal);
  // Scale 0.5 gives a margin of 10 pixels, while scale 0.05 gives 1, which is raised to the
  // minimum of 2.
  partMargin_ = std::max(truncToInt(static_cast<double>(view.scale) * 20), 2);
  const int32_t m = partMargin_;
  // Parts are tested against twice the board area, so a part reaching in from the right or
  // bottom still shows its frame.
  const int64_t width2 = 2 * int64_t{area_.width};
  const int64_t height2 = 2 * int64_t{area_.height};
  const int count = std::clamp(tables.partCount, 0, kPartCapacity);
  for (int q = 0; q < count; ++q) {
    const PartEntry& part = tables.parts[static_cast<std::size_t>(q)];
    if (part.side != view.currentSide) continue;
    const Pixel a = mapPoint(view, ItemKind::Part, part.side, part.x1, part.y1);
    const Pixel b = mapPoint(view, ItemKind::Part, part.side, part.x2, part.y2);
    // Rotation and mirroring can swap which mapped corner is smaller, so the corners are
    // normalised before framing.
    const Pixel low{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Pixel high{std::max(a.x, b.x), std::max(a.y, b.y)};
    // A part is kept when at least one of its corners lies strictly inside the doubled area.
    if (!strictlyInside(low, width2, height2) && !strictlyInside(high, width2, height2)) continue;

    const PixelRect rect = grownRect(low, high, m);
    if (part.marked || state.showAllPartNames) {
      canvas_.setBrushColour(kBlack);
      canvas_.setFontColour(kYellow);
      // The name starts at the frame's left edge, two font heights below the part's upper corner.
      canvas_.textOut(rect.left, clampedSum(low.y, 2 * int64_t{fontHeight_}), nameText(part.name));
      // A marked part is framed with a white brush and an unmarked one with teal; the brush
      // returns to teal afterwards for the next part.
      canvas_.setBrushColour(part.marked ? kWhite : kTeal);
      canvas_.frameRect(rect);
      if (part.marked) canvas_.setBrushColour(kTeal);
    } else {
      canvas_.frameRect(rect);
    }
  }
}

void BoardRenderer::drawPins(const BoardTables& tables, const ViewTransform& view) {
  canvas_.setBrushColour(kBlack);
  // The pin radius is scale × 10 and never less than 1 pixel.
  markerRadius_ = std::max(truncToInt(static_cast<double>(view.scale) * 10), 1);
  const int32_t r = markerRadius_;
  const int32_t width = area_.width;
  const int32_t height = area_.height;
  // The side pen stays in force between pins: a marked pin puts it back after its own colour.
  applyPinPen(canvas_, view.currentSide);
  const int count = std::clamp(tables.pinCount, 0, kPinCapacity);
  for (int p = 0; p < count; ++p) {
    const PinEntry& pin = tables.pins[static_cast<std::size_t>(p)];
    // Through-hole pins (Side::Both) show on either viewed side.
    if (pin.side != view.currentSide && pin.side != Side::Both) continue;
    const Pixel at = mapPoint(view, ItemKind::Pin, pin.side, pin.x, pin.y);
    if (!strictlyInside(at, width, height)) continue;
    const PixelRect circle = grownRect(at, at, r);
    if (!pin.marked) {
      canvas_.ellipse(circle);
      continue;
    }
    const Rgb colour = markColour(pin.markSlot);
    canvas_.setBrushColour(kBlack);
    canvas_.setFontColour(colour);
    // A pin that no part's range holds has no number to show: it is drawn marked, unlabelled.
    const PinOwner owner = findPinPart(tables, p);
    if (owner.part >= 0) {
      // The pin number is written one font height below the pin's centre.
      canvas_.textOut(at.x, clampedSum(at.y, fontHeight_), NumberText("", owner.pinNumber).view());
    }
    canvas_.setPenColour(colour);
    canvas_.setBrushColour(colour);
    canvas_.ellipse(circle);
    // The side pen and black brush are restored so the next unmarked pin draws as usual.
    applyPinPen(canvas_, view.currentSide);
    canvas_.setBrushColour(kBlack);
  }
}

void BoardRenderer::drawNails(const BoardTables& tables, const ViewTransform& view,
                              const ViewerState& state) {
  // Unlike pins there is no lower bound, so below scale 0.05 the radius truncates to 0. This value
  // is what markerRadius() reports after a redraw.
  markerRadius_ = truncToInt(static_cast<double>(view.scale) * 20);
  const int32_t n = markerRadius_;
  canvas_.setPenColour(kFuchsia);
  canvas_.setBrushColour(kBlack);
  const int32_t width = area_.width;
  const int32_t height = area_.height;
  const int count = std::clamp(tables.nailCount, 0, kNailCapacity);
  for (int i = 0; i < count; ++i) {
    const NailEntry& nail = tables.nails[static_cast<std::size_t>(i)];
    // Nails match only the viewed side exactly; a nail on Side::Both is never drawn.
    if (nail.side != view.currentSide) continue;
    const Pixel at = mapPoint(view, ItemKind::Nail, nail.side, nail.x, nail.y);
    if (!strictlyInside(at, width, height)) continue;
    const PixelRect circle = grownRect(at, at, n);
    const int32_t labelY = clampedSum(at.y, 2 * int64_t{fontHeight_});
    if (nail.marked) {
      const Rgb colour = markColour(nail.markSlot);
      canvas_.setBrushColour(kBlack);
      canvas_.setFontColour(colour);
      canvas_.textOut(at.x, labelY, NumberText(kNailPrefix, nail.number).view());
      canvas_.setPenColour(colour);
      canvas_.setBrushColour(colour);
      canvas_.ellipse(circle);
      // The fuchsia pen and black brush are restored for the nails that follow.
      canvas_.setPenColour(kFuchsia);
      canvas_.setBrushColour(kBlack);
    } else if (state.showAllNailNumbers) {
      canvas_.setBrushColour(kBlack);
      canvas_.setFontColour(kLime);
      canvas_.textOut(at.x, labelY, NumberText(kNailPrefix, nail.number).view());
      // An unnumbered-style circle follows the lime label, still with the fuchsia pen and black
      // brush.
      canvas_.ellipse(circle);
    } else {
      canvas_.ellipse(circle);
    }
  }
}

}  // namespace plexaro
