// Side images, the composite refresh and the outline picture: exact colours where picking reads
// them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/render/side_images.h"
#include "dravon/render/view_picture.h"
#include "dravon/tests/render_test_support.h"

namespace dravon {
namespace {

using testing::at;
using testing::ProgressLog;
using testing::TempFolder;

// The demo card, opened once for all the probes.
class SampleCardImages : public ::testing::Test {
 protected:
  // Opens the demo card once for the whole suite into a temporary folder, with a ProgressLog
  // recording the status texts shown while building. All tests share these objects, so tests that
  // change the selection clear it before or after use.
  static void SetUpTestSuite() {
    folder = new TempFolder;
    doc = new CardDocument;
    frame = new ProgressLog;
    testing::openSampleCard(*doc, *folder, frame);
  }
  // Deletes in reverse order of creation, so the document goes before the folder it was opened
  // from.
  static void TearDownTestSuite() {
    delete frame;
    delete doc;
    delete folder;
  }

  // Whether a pad or via lies within `distance` plane units of (x, y), other than at it.
  static bool crowded(int x, int y, int distance) {
    // The distance is Manhattan, |dx| + |dy|. An item exactly at (x, y), such as the probed pad or
    // via itself, has d = 0 and does not count. For example, an item 3 right and 4 down gives 7,
    // crowded within 10 but not within 6.
    const auto near = [&](int px, int py) {
      const int d = std::abs(px - x) + std::abs(py - y);
      return d > 0 && d <= distance;
    };
    for (const Pad& p : doc->card.pads) {
      if (near(p.x, p.y)) return true;
    }
    for (const Via& v : doc->card.vias) {
      if (near(v.x, v.y)) return true;
    }
    return false;
  }
  // A negative index from findShape, meaning no shape with that key, counts as not plain, and so
  // does a composite shape.
  static bool plainShape(int32_t index) {
    const int i = doc->card.findShape(index);
    return i >= 0 && doc->card.shapes[i].type != kShapeComposite;
  }

  // Set in SetUpTestSuite, deleted in TearDownTestSuite and shared by every test of the suite.
  static TempFolder* folder;
  static CardDocument* doc;
  static ProgressLog* frame;
};
TempFolder* SampleCardImages::folder = nullptr;
CardDocument* SampleCardImages::doc = nullptr;
ProgressLog* SampleCardImages::frame = nullptr;

TEST_F(SampleCardImages, BuildingShowsItsProgressAndSizesTheImages) {
  // The front, back and composite images must each be as wide and high as the card rectangle's
  // right and bottom edges.
  const int w = doc->card.imageRect.right;
  const int h = doc->card.imageRect.bottom;
  for (const Surface* s : {&doc->images.front, &doc->images.back, &doc->images.composite}) {
    EXPECT_EQ(s->width(), w);
    EXPECT_EQ(s->height(), h);
  }
  // Compares whole rows including any padding past the width: bytesPerLine times height bytes.
  EXPECT_EQ(0, std::memcmp(doc->images.composite.bits(), doc->images.front.bits(),
                           static_cast<size_t>(doc->images.front.bytesPerLine()) * h))
      << "the composite starts as the front";
  // The last two status texts must be the front message and then the back message, so building
  // reports the front before the back.
  ASSERT_GE(frame->statusTexts.size(), 2u);
  EXPECT_EQ(frame->statusTexts[frame->statusTexts.size() - 2], kCreatingFrontImage);
  EXPECT_EQ(frame->statusTexts.back(), kCreatingBackImage);
}

TEST_F(SampleCardImages, GroundAndCardFill) {
  // Side 1 is the front and 0 the back; imageMapping gives that side's conversion from plane to
  // image pixels.
  for (int side : {1, 0}) {
    SCOPED_TRACE(side);
    const Surface& s = side != 0 ? doc->images.front : doc->images.back;
    EXPECT_EQ(at(s, 0, 0), kWhite) << "outside the outline";
    EXPECT_EQ(at(s, s.width() - 1, s.height() - 1), kWhite);
    // Both corners must lie outside the outline, while the middle column at row 25 must lie inside
    // the filled card area.
    EXPECT_EQ(at(s, s.width() / 2, 25), kCardFillColour);
    const ImageMapping m = imageMapping(doc->card, side);
    // Probes the midpoint of the first outline segment, mapped through this side's conversion.
    const CardLine& edge = doc->card.outlineLines.front();
    const int x = m.x((edge.x1 + edge.x2) / 2);
    const int y = m.y((edge.y1 + edge.y2) / 2);
    EXPECT_EQ(at(s, x, y), kOutlineColour);
  }
}

TEST_F(SampleCardImages, PadCentresAreGreyOnBothSides) {
  int probed = 0;
  for (const Pad& p : doc->card.pads) {
    // Pads with composite or missing shapes are skipped. The count of more than 20 probes, two per
    // pad, keeps the test from passing on a card with almost no pads.
    if (!plainShape(p.shape)) continue;
    for (int side : {1, 0}) {
      const ImageMapping m = imageMapping(doc->card, side);
      const Surface& s = side != 0 ? doc->images.front : doc->images.back;
      EXPECT_EQ(at(s, m.x(p.x), m.y(p.y)), kPadColour) << p.x << "," << p.y << " side " << side;
      ++probed;
    }
  }
  EXPECT_GT(probed, 20);
}

TEST_F(SampleCardImages, ViasAreSilverRingsWithBlackHoles) {
  int probed = 0;
  for (const Via& v : doc->card.vias) {
    // The radius is half the hole, rounded down. Vias with radius 0 and vias with another pad or
    // via within 12 units are skipped, so that no neighbour's drawing decides the probed pixels.
    const int r = v.hole / 2;
    if (r < 1 || crowded(v.x, v.y, 12)) continue;
    for (int side : {1, 0}) {
      const ImageMapping m = imageMapping(doc->card, side);
      const Surface& s = side != 0 ? doc->images.front : doc->images.back;
      SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y));
      EXPECT_EQ(at(s, m.x(v.x), m.y(v.y)), kViaHoleColour);
      EXPECT_EQ(at(s, m.x(v.x) + r, m.y(v.y)), kViaColour) << "just outside the hole";
      ++probed;
    }
  }
  EXPECT_GT(probed, 4);
}

// Only assembled, uncrowded devices on an outer layer are probed: layer 1 on the front and layer
// == layerCount on the back. The expected colour follows the first letter: 'C' for a capacitor,
// 'J' for a connector and anything else for the plain device colour. Each group must occur at
// least once.
TEST_F(SampleCardImages, DeviceColoursByFirstLetter) {
  int capacitors = 0, connectors = 0, others = 0;
  for (const Device& d : doc->card.devices) {
    if (d.notAssembled != 0 || crowded(d.x, d.y, 10)) continue;
    const bool front = d.layer == 1;
    if (!front && d.layer != doc->card.layerCount) continue;
    const ImageMapping m = imageMapping(doc->card, front ? 1 : 0);
    const Surface& s = front ? doc->images.front : doc->images.back;
    Rgb expected = kDeviceColour;
    if (d.name[0] == 'C') {
      expected = kCapacitorColour;
      ++capacitors;
    } else if (d.name[0] == 'J') {
      expected = kConnectorColour;
      ++connectors;
    } else {
      ++others;
    }
    EXPECT_EQ(at(s, m.x(d.x), m.y(d.y)), expected) << d.name;
  }
  EXPECT_GT(capacitors, 0);
  EXPECT_GT(connectors, 0);
  EXPECT_GT(others, 0);
}

// Clears marks, highlight and found name, because earlier tests of the shared suite may have set
// them. With nothing to overlay, the composite must equal the shown side byte for byte.
TEST_F(SampleCardImages, RefreshCopiesTheShownSide) {
  doc->selection.markedNets.clear();
  doc->selection.highlightLayer = -1;
  doc->selection.foundName.clear();
  for (int front : {1, 0}) {
    SCOPED_TRACE(front);
    EXPECT_TRUE(refreshComposite(doc->images, doc->card, doc->selection, ShownView{front, 0, 1.0}));
    const Surface& side = front != 0 ? doc->images.front : doc->images.back;
    EXPECT_EQ(0, std::memcmp(doc->images.composite.bits(), side.bits(),
                             static_cast<size_t>(side.bytesPerLine()) * side.height()));
  }
}

// Refreshes one after another must give exactly what a refresh of a fresh copy gives, however
// little of the composite they put back.
TEST_F(SampleCardImages, RefreshPutsBackExactlyWhatTheLastOneDrew) {
  // Only NRST must exist; GND is marked by whatever index findNet returns.
  const int ground = doc->card.findNet("GND");
  const int net = doc->card.findNet("NRST");
  ASSERT_GE(net, 0);
  struct Step {
    const char* why;
    std::vector<NetMark> marks;
    int32_t layer;
    int found;  // device, or -1
    ShownView view;
  };
  // The steps run in order on one composite, so each refresh starts from what the step before
  // drew. Between them the steps change side, zoom, marks, layer highlight and found device.
  const std::vector<Step> steps = {
      {"one net, fit mode: wide lines", {{net}}, -1, -1, {1, 0, 9.5}},
      {"the same net at 100 %", {{net}}, -1, -1, {1, 100, 1.0}},
      {"a layer highlight instead", {}, 2, -1, {1, 100, 1.0}},
      {"the found marker", {}, -1, 0, {1, 100, 1.0}},
      {"another marker", {}, -1, 5, {1, 100, 1.0}},
      {"the back side", {{net}}, 3, 5, {0, 100, 1.0}},
      {"two nets on the back", {{net}, {ground}}, -1, -1, {0, 0, 4.0}},
      {"nothing at all", {}, -1, -1, {0, 100, 1.0}},
      {"the front again", {{ground}}, 1, 3, {1, 100, 1.0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    doc->selection.markedNets = s.marks;
    doc->selection.highlightLayer = s.layer;
    doc->selection.foundName = s.found < 0 ? std::string() : doc->card.devices[s.found].name;
    doc->selection.foundIndex = s.found;
    doc->selection.foundPin = -1;
    refreshComposite(doc->images, doc->card, doc->selection, s.view);
    // Keeps the result of the refresh that built on the last step. Setting the recorded side to -1
    // keeps the second refresh from reusing the composite, so it draws as for a fresh copy, and
    // the two must match byte for byte.
    const Surface refreshed = doc->images.composite;
    doc->images.compositeContent.side = -1;
    refreshComposite(doc->images, doc->card, doc->selection, s.view);
    ASSERT_EQ(0, std::memcmp(refreshed.bits(), doc->images.composite.bits(),
                             static_cast<size_t>(refreshed.bytesPerLine()) * refreshed.height()));
  }
  // Leaves the shared selection empty for the tests that follow.
  doc->selection.markedNets.clear();
  doc->selection.highlightLayer = -1;
  doc->selection.foundName.clear();
}

// A scroll container fixed at the origin that ignores every call, enough for ViewGeometry to
// compute fits and zooms without a window.
struct FixedScroll : ScrollContainer {
  int scrollX() const override { return 0; }
  int scrollY() const override { return 0; }
  void setDisplaySize(int, int) override {}
  void scrollTo(int, int) override {}
  void repaint() override {}
};

// The kept shrunk picture must show exactly what stretching the visible part shows.
TEST_F(SampleCardImages, KeptPicturesShowTheSamePixels) {
  FixedScroll scroll;
  ViewGeometry view(doc->card, scroll, [] {});
  ViewPicture kept;
  Surface direct(300, 200);
  Surface viaKept(300, 200);
  struct Case {
    const char* why;
    int zoom;  // 0 = fit into 300 x 200
    int sx, sy;
    bool markFirst;  // a refresh between the draws: the kept picture must follow it
  };
  // The cases run in order on one ViewPicture, so whatever it kept carries over from one case to
  // the next. The 200 % case is one the name marks as not kept, yet both paths must still agree.
  for (const Case& c :
       {Case{"fit", 0, 0, 0, false}, Case{"50 %, scrolled", 50, 120, 70, false},
        Case{"50 %, scrolled elsewhere", 50, 10, 90, false},
        Case{"50 % after a refresh", 50, 10, 90, true}, Case{"33 %", 33, 5, 5, false},
        Case{"200 %: not kept", 200, 40, 40, false}, Case{"100 %", 100, 3, 3, false}}) {
    SCOPED_TRACE(c.why);
    // The fit into the 300 x 200 target is recomputed before each case sets its zoom.
    view.computeFit(300, 200);
    view.zoomPercent = c.zoom;
    // The refresh changes the composite between draws. kept.draw receives compositeContent.version
    // along with the pixels and must still match the direct stretch afterwards.
    if (c.markFirst) {
      doc->selection.markedNets = {NetMark{doc->card.findNet("NRST")}};
      refreshComposite(doc->images, doc->card, doc->selection, ShownView{1, c.zoom, 1.0});
    }
    drawViewPicture(direct, doc->images.composite, view, c.sx, c.sy);
    kept.draw(viaKept, doc->images.composite, doc->images.compositeContent.version, view, c.sx,
              c.sy);
    ASSERT_EQ(0, std::memcmp(direct.bits(), viaKept.bits(),
                             static_cast<size_t>(direct.bytesPerLine()) * direct.height()));
  }
  // Drops the NRST marks and refreshes, so later tests see a composite without them.
  doc->selection.markedNets.clear();
  refreshComposite(doc->images, doc->card, doc->selection, ShownView{});
}

// Small cards built in the test: an outline square and what each case needs.
class SideImageTest : public ::testing::Test {
 protected:
  // A 100 x 80 image area at resolution 1, with the outline square from (10, 10) to (90, 70). As
  // the probes below show, plane (x, y) lands at image (x, 80 - y) on the front and at (100 - x,
  // 80 - y) on the back. Shape 1 is a 6 x 6 rectangle and shape 2 a 12 x 12 ellipse.
  SideImageTest() {
    doc.card.name = "T";
    doc.card.imageRect = {0, 0, 100, 80};
    doc.card.layerCount = 2;
    doc.card.resolution = 1;
    const auto segment = [this](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
      doc.card.outlineLines.push_back(CardLine{-1, 0, 0, x1, y1, x2, y2});
    };
    segment(10, 10, 90, 10);
    segment(90, 10, 90, 70);
    segment(90, 70, 10, 70);
    segment(10, 70, 10, 10);
    doc.card.shapes.push_back(Shape{1, kShapeRectangle, {{6, 6}}});
    doc.card.shapes.push_back(Shape{2, kShapeEllipse, {{12, 12}}});
  }
  // Draws one side, 1 for the front and 0 for the back, into a new surface, and the draw must
  // report success.
  Surface draw(int topSide) {
    Surface s;
    EXPECT_TRUE(drawSideImage(doc.card, ShapePainter(doc.card), s, topSide));
    return s;
  }
  // Every device built here uses shape 1, the 6 x 6 rectangle; the name is passed through padName
  // with width 5.
  Device device(std::string name, int16_t x, int16_t y, int8_t layer, int32_t notAssembled = 0) {
    Device d;
    d.name = padName(name, 5);
    d.x = x;
    d.y = y;
    d.layer = layer;
    d.shape = 1;
    d.notAssembled = notAssembled;
    return d;
  }
  CardDocument doc;
};

// The fill starts from the first device's position. Inside the outline it fills the card area,
// outside it fills around the outline, and on the outline nothing is filled. A device that is not
// assembled still seeds the fill but is not drawn, so its centre shows the fill colour.
TEST_F(SideImageTest, TheFirstDeviceSeedsTheFill) {
  struct Case {
    const char* why;
    Device first;
    Rgb inside, outside;
  };
  const Case cases[] = {
      {"inside the outline", device("U1", 50, 40, 1), kCardFillColour, kWhite},
      {"not assembled still seeds", device("U1", 50, 40, 1, 1), kCardFillColour, kWhite},
      {"outside fills the outside", device("U1", 5, 5, 1), kWhite, kCardFillColour},
      {"on the outline fills nothing", device("U1", 10, 40, 1), kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    doc.card.devices = {c.first};
    const Surface s = draw(1);
    EXPECT_EQ(at(s, 30, 30), c.inside);
    EXPECT_EQ(at(s, 97, 3), c.outside);
  }
  doc.card.devices = {device("U1", 50, 40, 1, 1)};
  EXPECT_EQ(at(draw(1), 50, 40), kCardFillColour) << "a part not assembled is not drawn";
}

// With no device there is no seed, so the card area stays white while the outline is still drawn.
TEST_F(SideImageTest, WithoutDevicesTheCardAreaStaysWhite) {
  const Surface s = draw(1);
  EXPECT_EQ(at(s, 50, 40), kWhite);
  EXPECT_EQ(at(s, 10, 40), kOutlineColour);
}

TEST_F(SideImageTest, LinesAndDevicesOfEachSide) {
  // In these CardLine values the second field is the layer and the third the width. The width-9
  // line at plane y 50 lies on front row 30, and row 26 is 4 pixels off it. The width-3 line at
  // plane y 60 lies on back row 20; it reaches row 19 but not row 17.
  doc.card.devices = {device("C1", 30, 40, 1), device("J2", 70, 40, 2), device("c3", 50, 20, 1),
                      device("U4", 50, 55, 1)};
  doc.card.lines = {CardLine{0, 1, 0, 20, 30, 80, 30}, CardLine{0, 2, 3, 20, 60, 80, 60},
                    CardLine{0, 1, 9, 20, 50, 40, 50}, CardLine{0, 3, 3, 60, 50, 80, 50}};
  const Surface front = draw(1);
  EXPECT_EQ(at(front, 30, 40), kCapacitorColour);
  EXPECT_EQ(at(front, 50, 60), kDeviceColour) << "c3: lower case is not a capacitor";
  EXPECT_EQ(at(front, 70, 40), kCardFillColour) << "J2 is on the back";
  EXPECT_EQ(at(front, 60, 50), kSignalLineColour) << "width 0 draws the thinnest line";
  EXPECT_EQ(at(front, 30, 26), kSignalLineColour) << "width 9 reaches 4 pixels off";
  EXPECT_EQ(at(front, 70, 20), kCardFillColour) << "layer 2 lines are the back's";
  EXPECT_EQ(at(front, 70, 30), kCardFillColour) << "inner layers are not drawn";

  const Surface back = draw(0);
  EXPECT_EQ(at(back, 30, 40), kConnectorColour) << "J2 mirrored";
  EXPECT_EQ(at(back, 70, 40), kCardFillColour);
  EXPECT_EQ(at(back, 50, 20), kSignalLineColour);
  EXPECT_EQ(at(back, 50, 19), kSignalLineColour) << "width 3";
  EXPECT_EQ(at(back, 50, 17), kCardFillColour);
}

TEST_F(SideImageTest, OneLayerCardsShowTheSameItemsOnBothSides) {
  // With one layer, layer 1 is drawn on both sides. The device at plane x 30 appears at front
  // column 30 and back column 70, and the line at plane y 60 lies on row 20 on both sides.
  doc.card.layerCount = 1;
  doc.card.devices = {device("U1", 30, 40, 1)};
  doc.card.lines = {CardLine{0, 1, 1, 20, 60, 40, 60}};
  const Surface front = draw(1);
  const Surface back = draw(0);
  EXPECT_EQ(at(front, 30, 40), kDeviceColour);
  EXPECT_EQ(at(back, 70, 40), kDeviceColour);
  EXPECT_EQ(at(front, 25, 20), kSignalLineColour);
  EXPECT_EQ(at(back, 75, 20), kSignalLineColour);
}

TEST_F(SideImageTest, ViaHoleOfSevenSpansSixPixels) {
  // The device seeds the fill inside the outline. Plane (50, 40) maps to image (50, 40). In the
  // centre row, the hole of 7 covers cx - 3 to cx + 2, six pixels, with the ring at cx - 4 and cx
  // + 3; the counting window cx - 6 to cx + 5 holds all of it.
  doc.card.devices = {device("U1", 20, 20, 1)};
  doc.card.vias = {Via{-1, 7, 50, 40, 2}};
  const Surface s = draw(1);
  const int cx = 50, cy = 40;  // image point of plane (50, 40)
  int black = 0;
  for (int x = cx - 6; x < cx + 6; ++x) black += at(s, x, cy) == kViaHoleColour ? 1 : 0;
  EXPECT_EQ(black, 6);
  EXPECT_EQ(at(s, cx - 3, cy), kViaHoleColour);
  EXPECT_EQ(at(s, cx + 2, cy), kViaHoleColour);
  EXPECT_EQ(at(s, cx + 3, cy), kViaColour);
  EXPECT_EQ(at(s, cx - 4, cy), kViaColour);
}

TEST_F(SideImageTest, NoCardOrNoViewBuildsNothing) {
  doc.card.devices = {device("U1", 20, 20, 1)};
  // A card with an empty name builds no images even when the view flag is true.
  buildSideImages(doc.images, doc.card, true);
  ASSERT_FALSE(doc.images.composite.isEmpty());
  buildSideImages(doc.images, doc.card, false);
  EXPECT_TRUE(doc.images.front.isEmpty()) << "the old card's images go";
  EXPECT_TRUE(doc.images.composite.isEmpty());
  doc.card.name.clear();
  buildSideImages(doc.images, doc.card, true);
  EXPECT_TRUE(doc.images.back.isEmpty());
}

TEST_F(SideImageTest, RefreshWithoutImagesDrawsNothing) {
  // A found device is set, but with no images built the refresh returns false and leaves the
  // composite empty.
  doc.selection.foundName = "U1   ";
  doc.selection.foundIndex = 0;
  doc.card.devices = {device("U1", 20, 20, 1)};
  EXPECT_FALSE(refreshComposite(doc.images, doc.card, doc.selection, ShownView{}));
  EXPECT_TRUE(doc.images.composite.isEmpty());
}

TEST(OutlineImage, ScalesTheCardIntoTheSquare) {
  // A 1000 x 500 card in the 200-pixel square: only the layer-1 device shows on the front, and the
  // layer-2 one at plane x 100 must not.
  CardDocument doc;
  doc.card.imageRect = {0, 0, 1000, 500};
  doc.card.resolution = 1;
  doc.card.layerCount = 2;
  doc.card.outlineLines = {CardLine{-1, 0, 0, 0, 0, 1000, 0}};
  doc.card.shapes = {Shape{1, kShapeRectangle, {{60, 40}}}};
  Device d;
  d.name = "U1   ";
  d.x = 550;
  d.y = 250;
  d.layer = 1;
  d.shape = 1;
  Device back = d;
  back.layer = 2;
  back.x = 100;
  doc.card.devices = {d, back};
  Surface s;
  ASSERT_TRUE(drawOutlineImage(doc.card, s, 1, kOutlineImageSize));
  ASSERT_EQ(s.width(), 200);
  // s = 1000 / 200 * 1.1 = 5.5: (550, 500 - 250) lands at (102, 47); hw 5, hh 3.
  EXPECT_EQ(at(s, 102, 47), kOutlineBodyColour);
  // With half width 5 around column 102, the body's border falls on column 97 at the left and 106
  // at the right; column 107 is already outside.
  EXPECT_EQ(at(s, 97, 47), kBlack) << "the body's outline";
  EXPECT_EQ(at(s, 106, 47), kBlack);
  EXPECT_EQ(at(s, 107, 47), kWhite);
  EXPECT_EQ(at(s, 50, 92), kBlack) << "outline at y' = 500: trunc(500 / 5.5) + 2";
  EXPECT_EQ(at(s, 20, 47), kWhite) << "the back's device is not on the front";
  EXPECT_EQ(at(s, 199, 199), kWhite) << "a card smaller than the square leaves white";

  // On the back the layer-2 device at plane x 100 is mirrored to 1000 - 100 = 900, giving column
  // trunc(900 / 5.5) + 2 = 163 + 2 = 165.
  ASSERT_TRUE(drawOutlineImage(doc.card, s, 0, kOutlineImageSize));
  EXPECT_EQ(at(s, static_cast<int>(900 / 5.5) + 2, 47), kOutlineBodyColour)
      << "mirrored on the back";
}

TEST(OutlineImage, AnEmptyCardIsAWhiteSquare) {
  CardDocument doc;
  Surface s;
  // A default card with no rectangle and no items still draws successfully, as an all-white
  // picture checked at two opposite corners.
  ASSERT_TRUE(drawOutlineImage(doc.card, s, 1, kOutlineImageSize));
  EXPECT_EQ(at(s, 0, 0), kWhite);
  EXPECT_EQ(at(s, 199, 199), kWhite);
}

// Found by fuzzing: the converted fixture's cache with its card rectangle's left changed to
// -2^31 overflowed the width of the outline picture's scale. The card is 2^31 units wide then,
// and the picture holds nothing but its corner.
TEST(OutlineImage, ARectangleOfAnyWidthScalesWithoutOverflow) {
  CardDocument converted;
  ASSERT_TRUE(readCadExportText(converted.card, testing::CadFixture{}.text()));
  std::string bytes = encodeCardCache(converted.card);
  // The fixture's cache is 328 bytes long, and the four bytes starting 24 before its end hold the
  // rectangle's left. They are replaced with bytes that decode to INT32_MIN, as the assertion
  // after decoding checks.
  ASSERT_EQ(bytes.size(), 328u);
  bytes.replace(bytes.size() - 24, 4, std::string("\x00\x00\x00\x80", 4));
  CardDocument doc;
  doc.card.resolution = 1;
  ASSERT_EQ(decodeCardCache(doc.card, bytes), CacheError::kNone);
  ASSERT_EQ(doc.card.imageRect.left, INT32_MIN);
  Surface s;
  ASSERT_TRUE(drawOutlineImage(doc.card, s, 1, kOutlineImageSize));
  // Skips only the 5 x 5 block at columns and rows 0 to 4 and requires white everywhere else.
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (x <= 4 && y <= 4) continue;
      ASSERT_EQ(at(s, x, y), kWhite) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace dravon
