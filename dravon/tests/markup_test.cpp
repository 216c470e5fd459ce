// Net markup, layer highlight and the found-item marker drawn into the composite.
#include <gtest/gtest.h>

#include <cstring>

#include "dravon/render/markup.h"
#include "dravon/tests/render_test_support.h"

namespace dravon {
namespace {

using testing::at;
using testing::inverted;
using testing::TempFolder;

// kBlue and kOrange copy the red, green and blue channels of the ground and supply colours into
// Rgb values, the type plane() returns. This lets pixels of marked ground and supply nets be
// compared with them directly.
const Rgb kBlue = Rgb{kGroundColour.red, kGroundColour.green, kGroundColour.blue};
const Rgb kOrange = Rgb{kSupplyColour.red, kSupplyColour.green, kSupplyColour.blue};

// A four-layer card of 200 x 200 plane units at resolution 1. Plane y is image 200 - y.
class MarkupTest : public ::testing::Test {
 protected:
  // The enumerators are indices into netNames as set in the constructor: kSig is "N$12", and
  // kNoConnect is ".NC.5". The several-nets test expects a net of that ".NC." kind to be left out.
  enum Net { kSig = 0, kGnd = 1, kVcc = 2, kSig1 = 3, kNoConnect = 4 };

  // The side images are built once here, with no selection. Each test then only changes
  // doc.selection and calls refreshComposite, so doc.images.front and doc.images.back stay the
  // unmarked reference the composite is compared with.
  MarkupTest() {
    doc.card.name = "T";
    doc.card.imageRect = {0, 0, 200, 200};
    doc.card.layerCount = 4;
    doc.card.resolution = 1;
    doc.card.netNames = {"N$12", "GND", "VCC", "SIG1", ".NC.5"};
    // Shape 5 is the composite shape of the through-hole pad. Its first entry names shape 1 (6 x
    // 6) and its last names shape 3 (10 x 10), which gives the front and back sizes noted below.
    doc.card.shapes = {Shape{1, kShapeRectangle, {{6, 6}}}, Shape{2, kShapeEllipse, {{12, 12}}},
                       Shape{3, kShapeRectangle, {{10, 10}}},
                       Shape{5, kShapeComposite, {{0, 1}, {0, 0}, {0, 0}, {0, 3}}}};
    Device u1;
    // The name is padded to five characters; the found-marker tests match it by this exact string.
    u1.name = "U1   ";
    u1.x = 100;
    u1.y = 100;
    u1.layer = 1;
    u1.shape = 99;  // no body: the markup is what shows
    doc.card.devices = {u1};
    // Pads: a through-hole pad of net N$12 (6 on the front, 10 on the back), one per other net.
    doc.card.pads = {pad(0, 1, kSig, 40, 160, 5), pad(0, 2, kGnd, 60, 160, 1),
                     pad(0, 3, kVcc, 80, 160, 1), pad(0, 4, kSig1, 100, 160, 1),
                     pad(0, 5, kNoConnect, 120, 160, 1)};
    for (int8_t layer = 1; layer <= 4; ++layer) {  // N$12 at y 100, 110, 120, 130 by layer
      const int16_t y = static_cast<int16_t>(90 + 10 * layer);
      doc.card.lines.push_back(CardLine{kSig, layer, 2, 10, y, 60, y});
    }
    doc.card.lines.push_back(CardLine{kSig, 5, 2, 10, 140, 60, 140});  // beyond layerCount
    doc.card.lines.push_back(CardLine{kGnd, 1, 2, 110, 100, 160, 100});
    doc.card.lines.push_back(CardLine{kSig1, 3, 2, 110, 120, 160, 120});
    doc.card.lines.push_back(CardLine{-1, 1, 2, 110, 40, 160, 40});  // a line of no net
    // One via is on kSig, to check that a marked via's drill and ring are drawn. The other has net
    // -1 and must never take a mark colour.
    doc.card.vias = {Via{kSig, 4, 150, 170, 2}, Via{-1, 4, 170, 170, 2}};
    buildSideImages(doc.images, doc.card, true);
  }

  // The helper sets only the fields the markup reads: device, pin, net, position and shape. All
  // other Pad fields keep their defaults.
  static Pad pad(int16_t device, int16_t pin, int16_t net, int16_t x, int16_t y, int32_t shape) {
    Pad p;
    p.device = device;
    p.pin = pin;
    p.net = net;
    p.x = x;
    p.y = y;
    p.shape = shape;
    return p;
  }

  // The marked list is replaced, not appended to, so each case starts from exactly the nets given.
  // Duplicates are kept, and the several-nets test relies on that.
  void mark(std::initializer_list<int32_t> nets) {
    doc.selection.markedNets.clear();
    for (int32_t n : nets) doc.selection.markedNets.push_back(NetMark{n});
  }
  // A zoom of 0 is the fit mode exercised in FitModeWidensMarkedLines, where `scale` carries the
  // fit factor. With the defaults, the front is shown at 100 % and scale 1.
  void refresh(int32_t front = 1, int32_t zoom = 100, double scale = 1.0) {
    refreshComposite(doc.images, doc.card, doc.selection, ShownView{front, zoom, scale});
  }
  // Plane y is flipped to image row 200 - y, and from the back x is mirrored too. For example,
  // plane (30, 100) reads image (30, 100) from the front and image (170, 100) from the back.
  [[nodiscard]] Rgb plane(int x, int y, int32_t front = 1) const {
    return at(doc.images.composite, front != 0 ? x : 200 - x, 200 - y);
  }
  // The whole composite is compared byte for byte with the unmarked side image; true means the
  // refresh drew no markup at all.
  [[nodiscard]] bool compositeIsSide(int32_t front) const {
    const Surface& side = front != 0 ? doc.images.front : doc.images.back;
    return std::memcmp(doc.images.composite.bits(), side.bits(),
                       static_cast<size_t>(side.bytesPerLine()) * side.height()) == 0;
  }

  CardDocument doc;
};

// Each N$12 line spans x 10 to 60, so x = 30 hits the layer-1 to layer-4 lines at y 100 to 130.
// The side being viewed decides which layer is red: layer 1 from the front, layer 4 from the back.
TEST_F(MarkupTest, OneNetIsRedOnTheShownLayerAndYellowElsewhere) {
  struct Case {
    const char* why;
    int32_t front;
    Rgb layer1, layer2, layer3, layer4;
  };
  for (const Case& c : {Case{"front", 1, kMarkRed, kMarkYellow, kMarkYellow, kMarkYellow},
                        Case{"back", 0, kMarkYellow, kMarkYellow, kMarkYellow, kMarkRed}}) {
    SCOPED_TRACE(c.why);
    mark({kSig});
    refresh(c.front);
    EXPECT_EQ(plane(30, 100, c.front), c.layer1);
    EXPECT_EQ(plane(30, 110, c.front), c.layer2);
    EXPECT_EQ(plane(30, 120, c.front), c.layer3);
    EXPECT_EQ(plane(30, 130, c.front), c.layer4);
    EXPECT_EQ(plane(30, 140, c.front), kCardFillColour) << "layer 5 of a 4-layer card";
    // The via at (150, 170) keeps its drill colour in the centre, while x = 154 falls on the ring,
    // which takes the mark colour.
    EXPECT_EQ(plane(150, 170, c.front), kViaHoleColour) << "the via's drill";
    EXPECT_EQ(plane(154, 170, c.front), kMarkRed) << "the via's ring";
    EXPECT_EQ(plane(40, 160, c.front), kMarkRed) << "the pad, on top";
    // The GND line at y 100 lies on layer 1, so only the front side image shows it. From the back
    // that spot is plain card fill.
    EXPECT_EQ(plane(130, 100, c.front), c.front ? kSignalLineColour : kCardFillColour)
        << "other nets stay as they are";
  }
}

// The pad at (40, 160) spans x 37 to 43 at 6 x 6 and x 35 to 45 at 10 x 10, so x = 36 lies only in
// the larger shape. From the front that larger shape shows as a yellow rim; from the back it is
// the near side's shape and is drawn red.
TEST_F(MarkupTest, TheFarSideOfAThroughHolePadShowsAsAYellowRim) {
  mark({kSig});
  refresh(1);
  EXPECT_EQ(plane(40, 160), kMarkRed) << "the front's 6 x 6 shape";
  EXPECT_EQ(plane(36, 160), kMarkYellow) << "the back's 10 x 10 shape around it";
  refresh(0);
  EXPECT_EQ(plane(36, 160, 0), kMarkRed) << "seen from the back the larger shape is on top";
}

// A mark of net -1 on its own draws nothing. Beside kSig it does not count as a second net, so
// single-net colouring still applies and layer 2 turns yellow.
TEST_F(MarkupTest, ItemsWithoutANetAreNeverMarked) {
  struct Case {
    const char* why;
    std::initializer_list<int32_t> nets;
    Rgb sigLayer2;
  };
  for (const Case& c : {Case{"a mark of no net alone draws nothing", {-1}, kCardFillColour},
                        Case{"beside one net it does not make several", {-1, kSig}, kMarkYellow}}) {
    SCOPED_TRACE(c.why);
    mark(c.nets);
    refresh(1);
    EXPECT_EQ(plane(130, 40), kSignalLineColour) << "the line of no net";
    EXPECT_EQ(plane(174, 170), kViaColour) << "the via of no net";
    EXPECT_EQ(plane(30, 110), c.sigLayer2);
  }
  // With only net -1 marked, the composite must equal the front image exactly.
  mark({-1});
  refresh(1);
  EXPECT_TRUE(compositeIsSide(1));
}

// The first block expects ground blue, supply orange, other nets coloured as in single mode, and
// the ".NC." net left out. Marking GND twice still counts as several. A name containing both GND
// and VCC is coloured as ground.
TEST_F(MarkupTest, SeveralNetsUseGroundAndSupplyColours) {
  mark({kGnd, kVcc, kSig1, kNoConnect});
  refresh(1);
  EXPECT_EQ(plane(60, 160), kBlue);
  EXPECT_EQ(plane(130, 100), kBlue) << "the ground line";
  EXPECT_EQ(plane(80, 160), kOrange);
  EXPECT_EQ(plane(100, 160), kMarkRed) << "other nets as in single mode";
  EXPECT_EQ(plane(130, 120), kMarkYellow);
  EXPECT_EQ(plane(120, 160), kPadColour) << ".NC. nets are left out among several";

  mark({kNoConnect});
  refresh(1);
  EXPECT_EQ(plane(120, 160), kMarkRed) << "alone it is drawn";

  mark({kGnd, kGnd});
  refresh(1);
  EXPECT_EQ(plane(60, 160), kBlue) << "the same net twice counts as several";
  doc.card.netNames[kGnd] = "GND_VCC";
  refresh(1);
  EXPECT_EQ(plane(60, 160), kBlue) << "ground is tested first";
}

// Rows of the marked layer-1 line at x = 30 (plane y 100, image row 100).
int lineRows(const Surface& s) {
  int rows = 0;
  // This counts red pixels in image rows 90 to 109 at column 30. The layer-1 N$12 line sits on row
  // 100, so the count is the drawn line's thickness.
  for (int y = 90; y < 110; ++y) rows += at(s, 30, y) == kMarkRed ? 1 : 0;
  return rows;
}

// Each case's refreshed composite is compared with a reference line drawn by insideFramePen of the
// expected width. The case names give the widths: fit mode at scale 3.4 gives trunc(4.4) = 4,
// while a fixed zoom, or fit mode at 0.5, keeps 2.
TEST_F(MarkupTest, FitModeWidensMarkedLines) {
  Surface reference;
  ASSERT_TRUE(reference.reset(200, 200));
  Painter p(reference);
  // The reference is repainted white before each line, so the same span on row 100 can be measured
  // by lineRows alone.
  const auto referenceRows = [&](int width) {
    p.fillRect(reference.bounds(), kWhiteBrush);
    p.selectPen(insideFramePen(width, kMarkRed));
    p.line({10, 100}, {60, 100});
    return lineRows(reference);
  };
  mark({kSig});
  struct Case {
    const char* why;
    int32_t zoom;
    double scale;
    int width;
  };
  for (const Case& c : {Case{"fit at 3.4: trunc(4.4)", 0, 3.4, 4}, Case{"at 100 %", 100, 1.0, 2},
                        Case{"at 25 %", 25, 4.0, 2}, Case{"fit at 0.5 keeps 2", 0, 0.5, 2}}) {
    SCOPED_TRACE(c.why);
    refresh(1, c.zoom, c.scale);
    EXPECT_EQ(lineRows(doc.images.composite), referenceRows(c.width));
  }
}

// Layer 3 holds both an N$12 line (y 120) and the SIG1 line, and both take the highlight colour.
// The layer-2 line at y 110 stays card fill, and -1 turns the highlight off.
TEST_F(MarkupTest, LayerHighlightIsYellowWhateverTheNet) {
  doc.selection.highlightLayer = 3;
  refresh(1);
  EXPECT_EQ(plane(30, 120), kHighlightColour);
  EXPECT_EQ(plane(130, 120), kHighlightColour);
  EXPECT_EQ(plane(30, 110), kCardFillColour);
  doc.selection.highlightLayer = -1;
  refresh(1);
  EXPECT_EQ(plane(30, 120), kCardFillColour);
}

TEST_F(MarkupTest, TriangleVerticesByQuadrant) {
  // The plane is enlarged to 1000 x 1000 (resolution 1 from the fixture), so the triangle's full
  // size fits in each quadrant.
  doc.card.imageRect = {0, 0, 1000, 1000};
  ASSERT_TRUE(doc.images.composite.reset(1000, 1000));
  Painter painter(doc.images.composite);
  struct Case {
    const char* why;
    int32_t x, y;  // plane
    int32_t front;
    Rect box;  // of the inverted pixels
  };
  for (const Case& c : {
           // Boxes are left/top inclusive and right/bottom exclusive. Plane (100, 100) is image
           // (100, 900), in the lower left, so the triangle reaches up and right to x 250 and y
           // 750. From the back the same point maps to image x 900, so it reaches left instead.
           Case{"left, lower: (100,900) (250,780) (220,750)", 100, 100, 1, {100, 750, 251, 901}},
           Case{"right, upper", 900, 900, 1, {750, 100, 901, 251}},
           Case{"back mirrors: image x 900, right half", 100, 100, 0, {750, 750, 901, 901}},
       }) {
    SCOPED_TRACE(c.why);
    painter.fillRect(doc.images.composite.bounds(), solidBrush(kBlack));
    drawPointerTriangle(doc.card, painter, ShownView{c.front, 0, 1.0}, c.x, c.y, kWhite);
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < 1000; ++y) {
      for (int x = 0; x < 1000; ++x) {
        if (at(doc.images.composite, x, y) != kWhite) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
      }
    }
    EXPECT_EQ(box, c.box);
    // Whatever mode the triangle is drawn in, the painter must be left in Copy mode afterwards.
    EXPECT_EQ(painter.rasterMode(), RasterMode::Copy);
  }
}

TEST_F(MarkupTest, FoundMarkerRules) {
  // The two test points share one position: TP1 is on layer 1 and TP2 on layer 4, so which side is
  // viewed decides whether each is drawn.
  doc.card.testPoints = {TestPoint{"TP1    ", 20, 20, 1}, TestPoint{"TP2    ", 20, 20, 4}};
  struct Case {
    const char* why;
    std::string name;
    int32_t index, pin, front;
    std::initializer_list<int32_t> nets;
    bool drawn;
    int32_t currentNet;  // the net the found item makes current; 7 = none
  };
  for (const Case& c : {
           // A pin's found net is the net of that device's pad with that pin. With no such pad, or
           // with two nets marked, no marker is drawn. A seven-character name such as "GND    " is
           // drawn as test point 0, while " N$12" draws nothing.
           Case{"the component", "U1   ", 0, -1, 1, {}, true, -1},
           Case{"the component from the back", "U1   ", 0, -1, 0, {}, false, -1},
           Case{"a pin: its pad's net", "U1   ", 0, 3, 1, {kVcc}, true, kVcc},
           Case{"a pin without a pad", "U1   ", 0, 9, 1, {}, false, 7},
           Case{"two nets marked", "U1   ", 0, -1, 1, {kGnd, kVcc}, false, -1},
           Case{"a front test point", "TP1    ", 0, -1, 1, {}, true, 7},
           Case{"a back test point on the front", "TP2    ", 1, -1, 1, {}, false, 7},
           Case{"a back test point on the back", "TP2    ", 1, -1, 0, {}, true, 7},
           Case{"GND names a test point", "GND    ", 0, -1, 1, {}, true, 7},
           Case{"a net name", " N$12", 0, -1, 1, {}, false, 7},
           Case{"an index out of range", "U1   ", 5, -1, 1, {}, false, 7},
       }) {
    SCOPED_TRACE(c.why);
    doc.selection.foundName = c.name;
    doc.selection.foundIndex = c.index;
    doc.selection.foundPin = c.pin;
    mark(c.nets);
    refresh(c.front);
    EXPECT_EQ(foundItemNet(doc.card, doc.selection).value_or(7), c.currentNet);
    // The composite with the marker is copied, then redrawn without a found name; any difference
    // between the two is the marker.
    Surface withMarker = doc.images.composite;
    doc.selection.foundName.clear();
    refresh(c.front);
    const bool drawn =
        std::memcmp(withMarker.bits(), doc.images.composite.bits(),
                    static_cast<size_t>(withMarker.bytesPerLine()) * withMarker.height()) != 0;
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(MarkupTest, TheMarkerInvertsWhatLiesUnderIt) {
  doc.selection.foundName = "U1   ";
  doc.selection.foundIndex = 0;
  refresh(1);
  const Surface& side = doc.images.front;
  const Surface& comp = doc.images.composite;
  // Tip at image (100, 100), which counts as right and lower half: it points up and left.
  for (const Point p : {Point{100, 100}, Point{90, 90}, Point{70, 70}}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    // The marker is drawn by inverting each pixel of the side image under it, not by painting one
    // colour.
    EXPECT_EQ(at(comp, p.x, p.y), inverted(at(side, p.x, p.y)));
  }
  EXPECT_EQ(at(comp, 110, 110), at(side, 110, 110)) << "outside the triangle";
}

// The demo card with its marked nets.
TEST(SampleCardMarkup, MarkedNetsAndMarkerOnTheDemoCard) {
  TempFolder folder;
  CardDocument doc;
  testing::openSampleCard(doc, folder);
  // This reads the composite at a pad's position mapped into the front image.
  const auto centre = [&doc](const Pad& p) {
    const ImageMapping m = imageMapping(doc.card, 1);
    return at(doc.images.composite, m.x(p.x), m.y(p.y));
  };
  // Pads whose shape is missing or composite are left out of the centre-colour checks.
  const auto plainPad = [&doc](const Pad& p) {
    const int i = doc.card.findShape(p.shape);
    return i >= 0 && doc.card.shapes[i].type != kShapeComposite;
  };

  const int net = doc.card.findNet("NRST");
  ASSERT_GE(net, 0);
  doc.selection.markedNets = {NetMark{net}};
  refreshComposite(doc.images, doc.card, doc.selection, ShownView{1, 100, 1.0});
  int pads = 0, yellow = 0;
  for (const Pad& p : doc.card.pads) {
    if (p.net != net || !plainPad(p)) continue;
    EXPECT_EQ(centre(p), kMarkRed);
    ++pads;
  }
  const ImageMapping m = imageMapping(doc.card, 1);
  for (const CardLine& l : doc.card.lines) {
    // Only lines off layer 1 are checked: their midpoints must be yellow, or red where one of the
    // net's own front items covers them.
    if (l.net != net || l.layer == 1) continue;
    const Rgb mid = at(doc.images.composite, m.x((l.x1 + l.x2) / 2), m.y((l.y1 + l.y2) / 2));
    EXPECT_TRUE(mid == kMarkYellow || mid == kMarkRed) << "covered only by the net's own items";
    yellow += mid == kMarkYellow ? 1 : 0;
  }
  EXPECT_GT(pads, 2);
  EXPECT_GT(yellow, 0);

  // The first net whose name contains GND and the first whose name contains VCC are picked as
  // ground and supply.
  int ground = -1, supply = -1;
  for (std::size_t i = 0; i < doc.card.netNames.size(); ++i) {
    if (ground < 0 && doc.card.netNames[i].find("GND") != std::string::npos) ground = int(i);
    if (supply < 0 && doc.card.netNames[i].find("VCC") != std::string::npos) supply = int(i);
  }
  ASSERT_GE(ground, 0);
  ASSERT_GE(supply, 0);
  doc.selection.markedNets = {NetMark{ground}, NetMark{supply}};
  refreshComposite(doc.images, doc.card, doc.selection, ShownView{1, 100, 1.0});
  int coloured = 0;
  for (const Pad& p : doc.card.pads) {
    if (!plainPad(p) || (p.net != ground && p.net != supply)) continue;
    EXPECT_EQ(centre(p), p.net == ground ? kBlue : kOrange);
    ++coloured;
  }
  EXPECT_GT(coloured, 1);

  // The first front device found: the triangle inverts the side image under it.
  doc.selection.markedNets.clear();
  int found = -1;
  // The loop stops at the first device on layer 1, the front.
  for (std::size_t i = 0; i < doc.card.devices.size() && found < 0; ++i) {
    if (doc.card.devices[i].layer == 1) found = int(i);
  }
  ASSERT_GE(found, 0);
  doc.selection.foundName = doc.card.devices[found].name;
  doc.selection.foundIndex = found;
  doc.selection.foundPin = -1;
  refreshComposite(doc.images, doc.card, doc.selection, ShownView{1, 100, 1.0});
  const Device& d = doc.card.devices[found];
  const Point tip{m.x(d.x), m.y(d.y)};
  EXPECT_EQ(at(doc.images.composite, tip.x, tip.y), inverted(at(doc.images.front, tip.x, tip.y)));
  int changed = 0;
  for (int y = 0; y < doc.images.composite.height(); ++y) {
    for (int x = 0; x < doc.images.composite.width(); ++x) {
      const Rgb c = at(doc.images.composite, x, y);
      const Rgb s = at(doc.images.front, x, y);
      if (c == s) continue;
      ASSERT_EQ(c, inverted(s));
      // Every changed pixel must be an inverted side pixel lying within 150 pixels of the tip in
      // each direction.
      ASSERT_LE(std::abs(x - tip.x), 150);
      ASSERT_LE(std::abs(y - tip.y), 150);
      ++changed;
    }
  }
  // The lower bound is (22500 - 14400) / 2 = 4050 pixels.
  EXPECT_GT(changed, (150 * 150 - 120 * 120) / 2) << "the triangle's area";
}

}  // namespace
}  // namespace dravon
