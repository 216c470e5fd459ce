#include "plexaro/display/view_transform.h"

#include <cmath>
#include <limits>

namespace plexaro {

int32_t truncToInt(long double value) {
  if (std::isnan(value)) return 0;
  constexpr auto kLow = static_cast<long double>(std::numeric_limits<int32_t>::min());
  constexpr auto kHigh = static_cast<long double>(std::numeric_limits<int32_t>::max());
  if (value <= kLow) return std::numeric_limits<int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

void refreshAngles(ViewTransform& view) {
  const double a = view.rotationAngle;
  view.cosA = static_cast<float>(std::cos(a));
  view.sinA = static_cast<float>(std::sin(a));
  view.cosB = static_cast<float>(std::cos(a + kTurnedAngleOffset));
  view.sinB = static_cast<float>(std::sin(a + kTurnedAngleOffset));
}

namespace {

enum class Mapping { Plain, Mirrored, Turned };

Mapping mappingFor(const ViewTransform& view, ItemKind kind, Side side) {
  if (view.currentSide != Side::Top) return Mapping::Plain;
  if (kind == ItemKind::Outline || (kind == ItemKind::Pin && side == Side::Both)) {
    return Mapping::Mirrored;
  }
  const bool quarterTurned = view.rotationStep == 1 || view.rotationStep == 3;
  return quarterTurned ? Mapping::Turned : Mapping::Plain;
}

}  // namespace

Pixel mapPoint(const ViewTransform& view, ItemKind kind, Side side, int32_t x, int32_t y) {
  const double bx = x;
  const double by = y;
  const double scale = view.scale;
  const Mapping mapping = mappingFor(view, kind, side);
  if (mapping == Mapping::Turned) {
    const double qx = bx * view.cosB + by * view.sinB;
    const double qy = -bx * view.sinB + by * view.cosB;
    return {truncToInt(qx * scale - view.offsetX + view.extentX * scale),
            truncToInt(qy * scale - view.offsetY + view.extentY * scale)};
  }
  const double rx = bx * view.cosA + by * view.sinA;
  const double ry = -bx * view.sinA + by * view.cosA;
  const int32_t px = truncToInt(rx * scale - view.offsetX);
  if (mapping == Mapping::Plain) return {px, truncToInt(ry * scale - view.offsetY)};
  // Mirrored about the middle line of the turned board, from the truncated turned y.
  const double t = truncToInt(ry);
  const int32_t halfExtentY = view.extentY / 2;  // the middle line in whole board units
  const double h = halfExtentY;
  return {px, truncToInt((2.0 * h - t) * scale - view.offsetY)};
}

Pixel areaMiddle(AreaSize area) {
  return {area.width / 2, area.height / 2};
}

int labelFontSize(float scale) {
  const double v = static_cast<double>(scale) * 30;
  if (!(v >= 10)) return kSmallLabelPoints;
  return truncToInt(v);
}

void viewAll(ViewTransform& view, AreaSize area) {
  view.scale = static_cast<float>(view.defaultSize * kDefaultSizeScale);
  const double scale = view.scale;
  // The board's middle on the area's middle, both halves in whole units.
  const int32_t halfExtentX = view.extentX / 2;
  const int32_t halfExtentY = view.extentY / 2;
  const Pixel middle = areaMiddle(area);
  view.offsetX = truncToInt(halfExtentX * scale - middle.x);
  view.offsetY = truncToInt(halfExtentY * scale - middle.y);
  view.zoomLevel = view.defaultSize;
}

void rotateQuarter(ViewTransform& view, const BoardTables& tables, AreaSize area) {
  const int step = view.rotationStep;  // NOLINT(bugprone-signed-char-misuse): steps are 0 to 3
  const int next = step < 0 || step >= 3 ? 0 : step + 1;
  view.rotationStep = static_cast<int8_t>(next);
  view.rotationAngle = kRotationAngles[static_cast<std::size_t>(next)];
  const double s = std::sin(static_cast<double>(view.rotationAngle));
  const double c = std::cos(static_cast<double>(view.rotationAngle));
  const double fx = tables.fileExtentX;
  const double fy = tables.fileExtentY;
  view.extentY = truncToInt(s * -fx + c * fy);
  view.extentX = truncToInt(c * fx + s * fy);
  viewAll(view, area);
}

void flipSide(ViewTransform& view) {
  view.currentSide = view.currentSide == Side::Top ? Side::Bottom : Side::Top;
}

namespace {

// The view centre: the board point under board-area pixel `at` at the current scale.
void centreUnder(ViewTransform& view, Pixel at) {
  const double scale = view.scale;
  view.viewCentreX = truncToInt((static_cast<double>(at.x) + view.offsetX) / scale);
  view.viewCentreY = truncToInt((static_cast<double>(at.y) + view.offsetY) / scale);
}

// The offsets that bring the view centre to the middle of the area at the current scale.
void offsetsForCentre(ViewTransform& view, AreaSize area) {
  const double scale = view.scale;
  const Pixel middle = areaMiddle(area);
  view.offsetX = truncToInt(view.viewCentreX * scale - middle.x);
  view.offsetY = truncToInt(view.viewCentreY * scale - middle.y);
}

// The scale one zoom step away, the product taken in double (in) or long double (out) and
// stored in single precision.
float steppedScale(float scale, ZoomDirection direction) {
  return direction == ZoomDirection::In
             ? static_cast<float>(static_cast<double>(scale) * kZoomInFactor)
             : static_cast<float>(static_cast<long double>(scale) * kZoomOutFactor);
}

}  // namespace

bool zoomStep(ViewTransform& view, Pixel pointer, ZoomDirection direction, AreaSize area) {
  const bool zoomIn = direction == ZoomDirection::In;
  if (zoomIn ? !(view.scale < 1.0f) : !(view.zoomLevel > view.defaultSize)) return false;
  view.zoomLevel += zoomIn ? 1 : -1;
  centreUnder(view, pointer);
  view.scale = steppedScale(view.scale, direction);
  offsetsForCentre(view, area);
  return true;
}

std::optional<Pixel> zoomToBand(ViewTransform& view, Pixel from, Pixel to, AreaSize area) {
  if (view.scale >= 1.0f) return std::nullopt;
  // The band's middle lies between its corners, so it fits where their distance may not; sums
  // with the offsets are taken in double.
  const Pixel middle{static_cast<int32_t>(from.x + (int64_t{to.x} - from.x) / 2),
                     static_cast<int32_t>(from.y + (int64_t{to.y} - from.y) / 2)};
  centreUnder(view, middle);
  const int32_t ex = truncToInt((static_cast<double>(to.x) + view.offsetX) / double{view.scale});
  const int32_t ey = truncToInt((static_cast<double>(to.y) + view.offsetY) / double{view.scale});
  do {
    ++view.zoomLevel;
    view.scale = steppedScale(view.scale, ZoomDirection::In);
    offsetsForCentre(view, area);
  } while (view.scale < 1.0f && ex * double{view.scale} - view.offsetX < area.width &&
           ey * double{view.scale} - view.offsetY < area.height);
  // One step back: the last step took the corner out of the area or the scale to 1.
  --view.zoomLevel;
  view.scale = steppedScale(view.scale, ZoomDirection::Out);
  offsetsForCentre(view, area);
  return middle;
}

void panQuarter(ViewTransform& view, PanDirection direction) {
  const double scale = view.scale;
  const int32_t quarterX = view.extentX / 4;  // whole board units
  const int32_t quarterY = view.extentY / 4;
  const double stepX = quarterX * scale;
  const double stepY = quarterY * scale;
  switch (direction) {
    case PanDirection::Left:
      view.offsetX = truncToInt(view.offsetX - stepX);
      break;
    case PanDirection::Right:
      view.offsetX = truncToInt(view.offsetX + stepX);
      break;
    case PanDirection::Up:
      view.offsetY = truncToInt(view.offsetY - stepY);
      break;
    case PanDirection::Down:
      view.offsetY = truncToInt(view.offsetY + stepY);
      break;
  }
}

}  // namespace plexaro
