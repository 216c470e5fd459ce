/*
 * Computes the rectangle a shape covers at a placement: a padstack is first resolved to its front
 * member, else its back one, then the shape's value pairs are divided by the resolution and added
 * to the position according to the shape type.
 */
#include "dravon/card/shape_extent.h"

#include <algorithm>
#include <vector>

namespace dravon {
namespace {

// Sums in 64 bits, kept to the 32 bits of the rectangle: values come from files unchecked.
int32_t at(int64_t base, int64_t offset) {
  return static_cast<int32_t>(base + offset);
}

}  // namespace

CardRect shapeExtent(const PadstackResolver& shapes, int32_t resolution, int32_t x, int32_t y,
                     int32_t shapeIndex) {
  const int i = shapes.resolve(shapeIndex, PadstackSide::kFrontElseBack);
  if (i < 0) return {};
  // Zero is treated as 1 so the divisions below never divide by zero.
  const int64_t c = resolution == 0 ? 1 : resolution;
  const Shape& shape = shapes.shapes()[i];
  const std::vector<ShapePair>& p = shape.values;
  switch (shape.type) {
    case kShapeRectangle:
    case kShapeEllipse: {
      if (p.empty()) return {};
      // Pair 0 holds the full width and height, halved before scaling: width 100 at resolution 10
      // gives 5, so x = 20 spans 15 to 25.
      const int64_t hw = (p[0].val1 / 2) / c;
      const int64_t hh = (p[0].val2 / 2) / c;
      return {at(x, -hw), at(y, -hh), at(x, hw), at(y, hh)};
    }
    case kShapeOffsetRectangle:
      if (p.size() < 2) return {};
      return {at(x, p[1].val1 / c), at(y, p[1].val2 / c), at(x, p[0].val1 / c),
              at(y, p[0].val2 / c)};
    case kShapePolygon: {
      if (p.empty()) return {};
      int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
      for (std::size_t k = 0; k < p.size(); ++k) {
        if (k == 1) continue;  // pair 1 is not a vertex
        const int64_t vx = int64_t{x} + p[k].val1 / c;
        const int64_t vy = int64_t{y} + p[k].val2 / c;
        minX = std::min(minX, vx);
        minY = std::min(minY, vy);
        maxX = std::max(maxX, vx);
        maxY = std::max(maxY, vy);
      }
      // Right and bottom get one past the largest vertex, so a single vertex still covers one unit
      // each way.
      return {at(minX, 0), at(minY, 0), at(maxX, 1), at(maxY, 1)};
    }
    default:
      return {};
  }
}

CardRect shapeExtent(const Card& card, int32_t x, int32_t y, int32_t shapeIndex) {
  return shapeExtent(PadstackResolver(card.shapes, card.layerCount), card.resolution, x, y,
                     shapeIndex);
}

}  // namespace dravon
