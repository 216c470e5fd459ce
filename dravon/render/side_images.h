#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dravon/card/card.h"
#include "dravon/card/progress.h"
#include "dravon/card/selection.h"
#include "dravon/raster/painter.h"
#include "dravon/raster/surface.h"
#include "dravon/render/shape_drawing.h"

namespace dravon {

inline constexpr std::string_view kCreatingFrontImage = "creating front side image";
inline constexpr std::string_view kCreatingBackImage = "creating back side image";

// The side images' colours. Picking reads them back, so they are exact.
inline constexpr Rgb kOutlineColour{0, 0, 0};
inline constexpr Rgb kCardFillColour{0, 128, 0};
inline constexpr Rgb kSignalLineColour{0, 255, 0};
inline constexpr Rgb kCapacitorColour{0, 0, 128};   // devices named C...
inline constexpr Rgb kConnectorColour{64, 64, 64};  // devices named J...
inline constexpr Rgb kDeviceColour{0, 0, 0};
inline constexpr Rgb kViaColour{192, 192, 192};
inline constexpr Rgb kViaHoleColour{0, 0, 0};
inline constexpr Rgb kPadColour{128, 128, 128};
// Net markup: red on the shown side's layer, yellow on the others.
inline constexpr Rgb kMarkRed{255, 0, 0};
inline constexpr Rgb kMarkYellow{255, 255, 0};
inline constexpr Rgb kOutlineBodyColour{240, 240, 240};

inline constexpr int kOutlinePenWidth = 5;
inline constexpr int kSignalPenWidth = 3;
inline constexpr int kOutlineImagePenWidth = 2;
inline constexpr int kOutlineImageMargin = 2;
inline constexpr int kOutlineImageSize = 200;  // the clipboard's mono picture

// What the composite image holds: the side image it was copied from (1 front, 0 back, -1 none)
// and the rectangles drawn over it since, so that a refresh of the same side puts back only
// those instead of copying the whole image.
struct CompositeContent {
  int side = -1;
  std::vector<Rect> drawn;
  // Changes, to a number never used before, whenever the composite's pixels do; 0 = unknown.
  // Pictures made from the composite are kept while it stays the same.
  uint64_t version = 0;
};

// The open card's side images, drawn once per card, and the composite that the view shows: the
// shown side with the markup on top. Empty until a card's images are built. Until something is
// drawn over it the composite shares the shown side's pixels; the back may be left for its first
// use (sideImage), which every reader of it goes through.
struct SideImages {
  Surface front;
  Surface back;
  Surface composite;
  CompositeContent compositeContent;
  // The back is still to be drawn, at the resolution the card was loaded at.
  bool backPending = false;
  int32_t backResolution = kDefaultResolution;

  // Releases the three images' memory and forgets what the composite held.
  void release();
};

// When the back side image is drawn: with the front, or the first time something looks at it
// (sideImage), which the open of a card uses so that the front shows without waiting for it.
enum class BackImage { kNow, kOnFirstUse };

// What the view shows, as the drawing needs it.
struct ShownView {
  int32_t showFront = 1;
  int32_t zoomPercent = 0;
  double viewScale = 1.0;
};

// The image point of a plane point on one side: the back is the front mirrored left to right.
// Positions of devices, pads and vias are handed on as 16-bit values.
struct ImageMapping {
  int32_t width = 0;   // right of imageRect
  int32_t height = 0;  // bottom of imageRect
  int topSide = 1;

  [[nodiscard]] int32_t x(int32_t px) const { return topSide != 0 ? px : width - px; }
  [[nodiscard]] int32_t y(int32_t py) const { return height - py; }
  [[nodiscard]] int16_t x16(int32_t px) const { return static_cast<int16_t>(x(px)); }
  [[nodiscard]] int16_t y16(int32_t py) const { return static_cast<int16_t>(y(py)); }
};

ImageMapping imageMapping(const Card& card, int topSide);

// Draws one side image (`topSide` 1 the front, 0 the back) into `image`, made W x H anew:
// white ground, outline, green card area, that side's signal lines, devices, vias and pads.
// Fails, leaving `image` empty, when the image cannot be had.
bool drawSideImage(const Card& card, const ShapePainter& shapes, Surface& image, int topSide);

// Draws the side images of `card` and makes the composite, once per card, telling `progress`
// which side it draws (the same texts whether the back is drawn now or on first use): the front,
// then the back now or on first use. Nothing is built without an open card, or while the view is
// not visible; the images of a previous card are released either way.
void buildSideImages(SideImages& images, const Card& card, bool viewVisible,
                     ProgressReport* progress = nullptr, BackImage back = BackImage::kNow);

// The side image of `topSide` (1 the front, 0 the back), drawn first when it was left for its
// first use. Empty without built images.
const Surface& sideImage(SideImages& images, const Card& card, int topSide);

// Rebuilds the composite for the shown side: the side image, then net markup, layer highlight
// and the found-item marker. Returns false, changing nothing, without built images. The caller
// repaints. When the composite already holds the shown side, only the areas the last refresh drew
// over are put back (compositeContent); code that draws into the composite in any other way sets
// compositeContent.side to -1.
bool refreshComposite(SideImages& images, const Card& card, const Selection& selection,
                      const ShownView& view);

// The small outline picture of one side: `size` x `size` pixels, white, with the outline and the
// device bodies in light grey, scaled so that the card fills about 91 % of it.
bool drawOutlineImage(const Card& card, Surface& image, int topSide, int size);

}  // namespace dravon
