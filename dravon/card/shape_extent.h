#pragma once

#include <cstdint>

#include "dravon/card/card.h"
#include "dravon/card/padstack.h"

namespace dravon {

// The rectangle (left, top, right, bottom) that the shape with index `shapeIndex` covers when
// placed at the plane position (x, y): plane coordinates, y upward, no mirroring. Shape values
// are divided by `resolution` (0 counts as 1). A padstack covers what its front member covers,
// or its back member's when it names no front one. A missing shape, a shape without extent and
// a padstack whose members lead back to itself give (0, 0, 0, 0).
CardRect shapeExtent(const PadstackResolver& shapes, int32_t resolution, int32_t x, int32_t y,
                     int32_t shapeIndex);
// The same for a shape of the card, at its resolution.
CardRect shapeExtent(const Card& card, int32_t x, int32_t y, int32_t shapeIndex);

}  // namespace dravon
