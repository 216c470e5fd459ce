#pragma once

#include <cstdint>

#include "dravon/card/card.h"
#include "dravon/card/padstack.h"
#include "dravon/raster/painter.h"

namespace dravon {

// Places the card's shapes: device bodies, pads and vias. Shape values are card units and are
// divided by the card's resolution as it is when the painter is made. Built for one card; it
// keeps a lookup of the shapes as they are when it is made. Every call puts the painter's pen and
// brush back as they were.
class ShapePainter {
 public:
  explicit ShapePainter(const Card& card) : ShapePainter(card, card.resolution) {}
  // Drawing at another resolution than the card's: as it was when the card was loaded.
  ShapePainter(const Card& card, int32_t resolution)
      : card_(card),
        shapes_(card.shapes, card.layerCount),
        resolution_(resolution == 0 ? 1 : resolution) {}

  // The shape at image point (x, y) in `colour`: rectangles and offset rectangles filled without
  // outline, ellipses and polygons with a one-pixel outline of the same colour. `topSide` 1 draws
  // as the front shows it, 0 as the back shows it (x offsets mirrored). A padstack draws its
  // member for that side. Returns a rectangle that holds every pixel drawn (empty for none).
  Rect drawShape(Painter& painter, int16_t x, int16_t y, int32_t shapeIndex, int topSide,
                 Rgb colour) const;

  // The shape at a reduced scale, s plane units per pixel, filled with `colour` and outlined in
  // black. Offset rectangles and polygons are not mirrored.
  void drawShapeScaled(Painter& painter, int x, int y, int32_t shapeIndex, int topSide, Rgb colour,
                       double s) const;

 private:
  // The shape drawn for `shapeIndex` on that side: its position, or -1 for none.
  [[nodiscard]] int resolve(int32_t shapeIndex, int topSide) const {
    return shapes_.resolve(shapeIndex, topSide != 0 ? PadstackSide::kFront : PadstackSide::kBack);
  }
  [[nodiscard]] int64_t resolution() const { return resolution_; }

  const Card& card_;
  PadstackResolver shapes_;
  int64_t resolution_;
};

}  // namespace dravon
