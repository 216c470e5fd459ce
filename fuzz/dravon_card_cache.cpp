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

// A card as an open leaves it, with what the user selected on it and its side images.
struct OpenedCard {
  Card card;
  Selection selection;
  SideImages images;
};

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

void checkComposite(const OpenedCard& doc, const Surface& side) {
  const Surface& composite = doc.images.composite;
  const int w = composite.width();
  std::vector<uint8_t> drawn(static_cast<std::size_t>(w) * composite.height(), 0);
  for (const Rect& d : doc.images.compositeContent.drawn) {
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
  OpenedCard doc;
  doc.card.resolution = resolution;
  doc.card.name = "FUZZ CARD";
  doc.card.listEntries = {PartsListEntry{0, "U1   ", "1234567", "PART", 0},
                          PartsListEntry{1, "C2   ", "NO_ASM ", "PART", 0}};
  if (decodeCardCache(doc.card, bytes) != CacheError::kNone) {
    fuzz::check(doc.card.devices.empty() && doc.card.netNames.empty() && doc.card.lines.empty(),
                "a refused cache left records behind");
    return;
  }
  const CardRect& r = doc.card.imageRect;
  fuzz::check(sideImagesFit(r.right, r.bottom), "a card beyond the side image bound was read");
  if (int64_t{r.right} * r.bottom > kLargestPictureTried) return;

  buildSideImages(doc.images, doc.card, true);
  checkPadding(doc.images.front);
  checkPadding(doc.images.back);
  if (doc.images.front.isEmpty()) return;

  // Each side with every overlay, then the same side without: the refresh puts back only what
  // the overlays reported, so the composite must be the side image again.
  for (int32_t front : {1, 0}) {
    ShownView view;
    view.showFront = front;
    const Surface& side = front != 0 ? doc.images.front : doc.images.back;
    if (!doc.card.netNames.empty()) {
      doc.selection.markedNets = {NetMark{0},
                                  NetMark{static_cast<int32_t>(doc.card.netNames.size() - 1)}};
    }
    doc.selection.multiNetMarkup = true;
    doc.selection.highlightLayer = 1;
    if (!doc.card.devices.empty()) {
      doc.selection.foundName = doc.card.devices.front().name;
      doc.selection.foundIndex = 0;
      doc.selection.foundPin = doc.card.pads.empty() ? -1 : doc.card.pads.front().pin;
    }
    refreshComposite(doc.images, doc.card, doc.selection, view);
    checkPadding(doc.images.composite);
    checkComposite(doc, side);

    doc.selection.markedNets.clear();
    doc.selection.highlightLayer = -1;
    doc.selection.foundName.clear();
    refreshComposite(doc.images, doc.card, doc.selection, view);
    fuzz::check(doc.images.compositeContent.drawn.empty(), "a refresh without overlays drew");
    checkComposite(doc, side);
  }
  Surface outline;
  (void)drawOutlineImage(doc.card, outline, 1, kOutlineImageSize);
  checkPadding(outline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int32_t resolution : {1, 3, 12}) openAt(bytes, resolution);
  return 0;
}
