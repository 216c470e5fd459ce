#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dravon/card/card.h"
#include "dravon/card/selection.h"
#include "dravon/raster/painter.h"
#include "dravon/render/shape_drawing.h"
#include "dravon/render/side_images.h"

namespace dravon {

inline constexpr Rgb kHighlightColour{255, 255, 0};
inline constexpr Rgb kFoundMarkerColour{255, 255, 255};
// The marker triangle's two far vertices, from its tip toward the image's centre.
inline constexpr int kTriangleLong = 150;
inline constexpr int kTriangleShort = 120;

// Where an overlay drew: rectangles that together hold every pixel it changed. Each drawing
// below appends to `drawn` when it is given.
using DrawnAreas = std::vector<Rect>;

// The marked nets' pads, lines and vias over the shown side: red on the shown side's layer,
// yellow on the others, blue and orange for ground and supply nets when several are marked.
void drawNetMarkup(const Card& card, const Selection& selection, Painter& composite,
                   const ShapePainter& shapes, const ShownView& view, DrawnAreas* drawn = nullptr);

// Every signal line of `layer` in yellow, at its own width.
void drawLayerHighlight(const Card& card, Painter& composite, const ShownView& view, int32_t layer,
                        DrawnAreas* drawn = nullptr);

// The inverting triangle at the found component, pin or test point, when it is on the shown
// side.
void drawFoundMarker(const Card& card, const Selection& selection, Painter& composite,
                     const ShownView& view, DrawnAreas* drawn = nullptr);

// The net that the found item makes current: -1 for a found component, its pad's net for a
// found pin; nothing for a test point, a net, a pin without a pad or nothing found.
[[nodiscard]] std::optional<int32_t> foundItemNet(const Card& card, const Selection& selection);

// The triangle with its tip at the plane point (x, y), drawn in exclusive-or toward the image's
// centre.
void drawPointerTriangle(const Card& card, Painter& surface, const ShownView& view, int32_t x,
                         int32_t y, Rgb colour, DrawnAreas* drawn = nullptr);

}  // namespace dravon
