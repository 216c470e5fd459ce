// Dravon's open of a converted card: the card cache reader at resolutions 1, 3 and 12, then the
// side images, a refresh of the composite with every overlay, and the clipboard's outline
// picture. Checks what the sanitizers cannot see: nothing is drawn into a row's padding beyond
// the image's width, and the composite differs from its side image only inside the areas the
// overlays report.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card_cache.h"
#include "dravon/render/side_images.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace dravon;

// Larger pictures run the same drawing code on more pixels; the harness keeps to pictures that
// take milliseconds, so that it tries many cards. The bound itself is checked for every card.
constexpr int64_t kLargestPictureTried = int64_t{1} << 20;

// The pixels between a row's width and its pitch keep the colour the surface was made with.
void checkPadding(const Surface& image) {
  if (image.isEmpty() || image.pitch() == image.width()) return;
  const uint32_t fill = image.row(0)[image.width()];
  for (int y = 0; y < image.height(); ++y) {
    const uint32_t* row = image.row(y);
    for (int x = image.width(); x < image.pitch(); ++x) {
      fuzz::check(row[x] == fill, "a pixel drawn beyond the image's width");
    }
  }
}

void checkComposite(const CDravonDoc& doc, const Surface& side) {
  const Surface& composite = doc.compositeImage;
  const int w = composite.width();
  std::vector<uint8_t> drawn(static_cast<std::size_t>(w) * composite.height(), 0);
  for (const Rect& d : doc.compositeContent.drawn) {
    const Rect r = intersected(normalized(d), composite.bounds());
    if (r.isEmpty()) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      std::fill_n(drawn.begin() + static_cast<std::ptrdiff_t>(y) * w + r.left, r.right - r.left,
                  uint8_t{1});
    }
  }
  for (int y = 0; y < composite.height(); ++y) {
    const uint32_t* a = composite.row(y);
    const uint32_t* b = side.row(y);
    for (int x = 0; x < w; ++x) {
      if (a[x] != b[x] && drawn[static_cast<std::size_t>(y) * w + x] == 0) {
        fuzz::broken("the composite changed outside the areas its overlays report");
      }
    }
  }
}

void openAt(std::string_view bytes, int32_t resolution) {
  CDravonDoc doc;
  doc.resolution = resolution;
  doc.cardName = "FUZZ CARD";
  doc.listEntries = {CListEntry{0, "U1   ", "1234567", "PART", 0},
                     CListEntry{1, "C2   ", "NO_ASM ", "PART", 0}};
  if (decodeCardCache(doc, bytes) != CacheError::kNone) {
    fuzz::check(doc.devices.empty() && doc.netNames.empty() && doc.lines.empty(),
                "a refused cache left records behind");
    return;
  }
  const CardRect& r = doc.imageRect;
  fuzz::check(sideImagesFit(r.right, r.bottom), "a card beyond the side image bound was read");
  if (int64_t{r.right} * r.bottom > kLargestPictureTried) return;

  buildSideImages(doc, true);
  checkPadding(doc.frontImage);
  checkPadding(doc.backImage);
  if (doc.frontImage.isEmpty()) return;

  // Each side with every overlay, then the same side without: the refresh puts back only what
  // the overlays reported, so the composite must be the side image again.
  for (int32_t front : {1, 0}) {
    ShownView view;
    view.showFront = front;
    const Surface& side = front != 0 ? doc.frontImage : doc.backImage;
    if (!doc.netNames.empty()) {
      doc.markedNets = {NetMark{0}, NetMark{static_cast<int32_t>(doc.netNames.size() - 1)}};
    }
    doc.multiNetMarkup = true;
    doc.highlightLayer = 1;
    if (!doc.devices.empty()) {
      doc.foundName = doc.devices.front().name;
      doc.foundIndex = 0;
      doc.foundPin = doc.pads.empty() ? -1 : doc.pads.front().pin;
    }
    refreshComposite(doc, view, nullptr);
    checkPadding(doc.compositeImage);
    checkComposite(doc, side);

    doc.markedNets.clear();
    doc.highlightLayer = -1;
    doc.foundName.clear();
    refreshComposite(doc, view, nullptr);
    fuzz::check(doc.compositeContent.drawn.empty(), "a refresh without overlays drew");
    checkComposite(doc, side);
  }
  Surface outline;
  (void)drawOutlineImage(doc, outline, 1, kOutlineImageSize);
  checkPadding(outline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int32_t resolution : {1, 3, 12}) openAt(bytes, resolution);
  return 0;
}
