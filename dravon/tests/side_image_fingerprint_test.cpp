// Fingerprints of whole side images: the demo card and a mid-size generated card must draw exactly
// the pixels they drew when these values were taken. Any change to the rasterizer or the drawing
// order that moves a single pixel shows here, also where no probe of the other tests looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/card/card_open.h"
#include "dravon/render/side_images.h"
#include "dravon/tests/render_test_support.h"
#include "tools/dravon/card_generator.h"

namespace dravon {
namespace {

using testing::TempFolder;

// FNV-1a over the visible pixels row by row, with the size first, so the padding beyond the width
// does not count and two images of different shapes never share a value by accident.
uint64_t fingerprint(const Surface& s) {
  uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint32_t>(s.width()));
  mix(static_cast<uint32_t>(s.height()));
  for (int y = 0; y < s.height(); ++y) {
    const uint32_t* row = s.row(y);
    for (int x = 0; x < s.width(); ++x) mix(row[x]);
  }
  return h;
}

struct Expected {
  int width;
  int height;
  uint64_t front;
  uint64_t back;
};

void expectImages(const CardDocument& doc, const Expected& e) {
  ASSERT_FALSE(doc.images.front.isEmpty());
  ASSERT_FALSE(doc.images.back.isEmpty());
  EXPECT_EQ(doc.images.front.width(), e.width);
  EXPECT_EQ(doc.images.front.height(), e.height);
  EXPECT_EQ(fingerprint(doc.images.front), e.front) << std::hex << fingerprint(doc.images.front);
  EXPECT_EQ(fingerprint(doc.images.back), e.back) << std::hex << fingerprint(doc.images.back);
  EXPECT_EQ(fingerprint(doc.images.composite), e.front) << "the composite starts as the front";
}

TEST(SideImageFingerprint, DemoCard) {
  TempFolder folder;
  CardDocument doc;
  testing::openSampleCard(doc, folder);
  expectImages(doc, {1020, 686, 0x464bd6cc0a13e140ull, 0x91d4a44986205550ull});
}

// Denser than the demo card, with devices and lines on both sides, opened as the program does at
// resolution 3: converted, then read back from its cache.
TEST(SideImageFingerprint, GeneratedMidSizeCard) {
  tools::CardShape shape;
  shape.cardName = "MID SIZE TEST CARD";
  shape.devices = 600;
  shape.pads = 6000;
  shape.nets = 1200;
  shape.lines = 18000;
  shape.vias = 1200;
  shape.testPoints = 300;
  shape.width = 9000;
  shape.height = 6000;
  shape.seed = 7;
  CardDocument doc;
  readPartsList(doc.card, tools::makePartsList(shape));
  ASSERT_TRUE(readCadExportText(doc.card, tools::makeCadExport(shape)));
  const std::string cache = encodeCardCache(doc.card);
  const auto entries = doc.card.listEntries;
  doc.card.clearModel();
  doc.card.listEntries = entries;
  doc.card.resolution = 3;
  ASSERT_EQ(decodeCardCache(doc.card, cache), CacheError::kNone);
  const Expected expected{3020, 2020, 0x580b5134c41fe2b8ull, 0x41e2d990f16e598dull};
  buildSideImages(doc.images, doc.card, true);
  expectImages(doc, expected);

  // Building again draws over the images' own memory: nothing of what was there may survive.
  for (Surface* s : {&doc.images.front, &doc.images.back, &doc.images.composite}) {
    Painter(*s).fillRect(s->bounds(), solidBrush(Rgb{1, 2, 3}));
  }
  const uint8_t* front = doc.images.front.bits();
  buildSideImages(doc.images, doc.card, true);
  EXPECT_EQ(doc.images.front.bits(), front) << "images of the same size keep their memory";
  expectImages(doc, expected);

  // The open's build leaves the back for its first use, which draws it as the build would have:
  // at the resolution the card was loaded at, whatever a command chose since. The composite shares
  // the shown side's pixels until something is drawn over it.
  SideImages& images = doc.images;
  buildSideImages(images, doc.card, true, nullptr, BackImage::kOnFirstUse);
  EXPECT_TRUE(images.back.isEmpty());
  EXPECT_TRUE(images.composite.sharesPixelsWith(images.front));
  EXPECT_EQ(fingerprint(images.front), expected.front);
  doc.card.resolution = 6;
  EXPECT_EQ(fingerprint(sideImage(images, doc.card, 0)), expected.back);
  EXPECT_EQ(doc.card.resolution, 6);
  doc.card.resolution = 3;
  const ShownView back{0, 0, 3.0};
  for (const bool drawnFirst : {true, false}) {
    SCOPED_TRACE(drawnFirst ? "back drawn before" : "back drawn by the refresh");
    if (!drawnFirst) buildSideImages(images, doc.card, true, nullptr, BackImage::kOnFirstUse);
    ASSERT_TRUE(refreshComposite(images, doc.card, doc.selection, back));
    EXPECT_TRUE(images.composite.sharesPixelsWith(images.back));
    EXPECT_EQ(fingerprint(images.composite), expected.back);
    doc.selection.highlightLayer = 2;
    ASSERT_TRUE(refreshComposite(images, doc.card, doc.selection, back));
    EXPECT_FALSE(images.composite.sharesPixelsWith(images.back));
    EXPECT_NE(fingerprint(images.composite), expected.back);
    EXPECT_EQ(fingerprint(images.back), expected.back) << "the highlight is the composite's";
    doc.selection.highlightLayer = -1;
    ASSERT_TRUE(refreshComposite(images, doc.card, doc.selection, back));
    EXPECT_EQ(fingerprint(images.composite), expected.back);
  }
  EXPECT_EQ(fingerprint(images.front), expected.front);
}

}  // namespace
}  // namespace dravon
