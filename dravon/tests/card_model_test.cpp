/*
 * Tests Card's lookups, shape marking, net markup, text builders and clearModel, each on a bare
 * Card whose fields are filled in by hand. The device and shape helpers build minimal entries so
 * each case sets only the fields it checks. Table-driven tests run every case under SCOPED_TRACE,
 * so a failure names its case by its why text. Each MarkShapeUsed case runs twice, once through
 * Card::markShapeUsed and once through PadstackResolver, and both must give the same marks.
 */
#include <gtest/gtest.h>

#include "dravon/card/card.h"
#include "dravon/card/padstack.h"
#include "dravon/card/selection.h"
#include "dravon/tests/card_test_support.h"

namespace dravon {
namespace {

// Passes the name through padName with width 5, so the stored name has the five-character form
// that findDevice compares against.
Device device(const std::string& name, int32_t shape = 1) {
  Device d;
  d.name = padName(name, 5);
  d.shape = shape;
  return d;
}

// In the cases below, type -2 makes a padstack, and the second member of each pair names the index
// of a member shape.
Shape shape(int32_t index, int8_t type, std::vector<ShapePair> values = {}) {
  return Shape{index, type, std::move(values)};
}

TEST(CardLookups, FindDeviceComparesFivePaddedCharacters) {
  Card doc;
  // Equal names sit at positions 0 and 2, so the duplicate case can show that the first one wins.
  doc.devices = {device("U3"), device("U1234"), device("U3")};
  struct Case {
    const char* why;
    std::string name;
    int expected;
  };
  // Traced: "U1234567" is cut to "U1234" and matches position 1, while " U3" keeps its leading
  // blank and matches nothing.
  for (const Case& c : {
           Case{"short names are padded with blanks", "U3", 0},
           Case{"the first of equal names wins", "U3   ", 0},
           Case{"longer names are cut to five", "U1234567", 1},
           Case{"no blanks are trimmed from the query", " U3", -1},
           Case{"names compare case-sensitively", "u3", -1},
           Case{"an empty name finds nothing", "", -1},
       }) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(doc.findDevice(c.name), c.expected);
  }
}

TEST(CardLookups, FindListEntryFallsBackToTheFirstEntry) {
  Card doc;
  doc.listEntries = {{1, "R1   ", "", "", 0}, {0, "C7   ", "", "", 0}};
  EXPECT_EQ(doc.findListEntry("C7"), 1);
  // An unknown name falls back to entry 0, and only the empty name gives -1.
  EXPECT_EQ(doc.findListEntry("X9"), 0);
  EXPECT_EQ(doc.findListEntry(""), -1);
  EXPECT_EQ(doc.notAssembledOf("X9"), 1) << "a missing name takes entry 0's flag";
  doc.listEntries.clear();
  EXPECT_EQ(doc.notAssembledOf("X9"), 0) << "no entries: no entry 0 to read";
}

TEST(CardLookups, FindNetAndFindPadNet) {
  Card doc;
  // Net 0 has the empty name and GND appears twice, so findNet must return the first match and
  // never match an empty query.
  doc.netNames = {"", "GND", "VCC", "GND"};
  EXPECT_EQ(doc.findNet("GND"), 1);
  EXPECT_EQ(doc.findNet(""), -1) << "even though net 0 has the empty name";
  EXPECT_EQ(doc.findNet("GND "), -1) << "no blanks are added to net names";

  doc.devices = {device("U1"), device("R2")};
  Pad a;
  a.device = 1, a.pin = 2, a.net = 2;
  Pad b;
  b.device = 1, b.pin = 2, b.net = 3;
  Pad orphan;
  orphan.device = -1, orphan.pin = 2, orphan.net = 1;
  // The orphan pad comes first with device -1, so a lookup of the unknown Q9 (device index -1)
  // would return net 1 if it matched that pad.
  doc.pads = {orphan, a, b};
  EXPECT_EQ(doc.findPadNet("R2", 2), 2) << "first pad of the device with that pin";
  EXPECT_EQ(doc.findPadNet("R2", 3), -1);
  EXPECT_EQ(doc.findPadNet("Q9", 2), -1) << "an unknown device is not the pads' -1";
  // The shapes vector is empty, so every index is unknown.
  EXPECT_EQ(doc.findShape(5), -1);
}

TEST(MarkShapeUsed, KeepsTheFrontAndBackMembersOfPadstacks) {
  struct Case {
    const char* why;
    std::vector<Shape> shapes;
    int32_t layerCount;
    int32_t start;
    std::vector<bool> used;
  };
  // used is indexed by position in shapes, not by Shape index. Traced for the second case:
  // padstack 5 with layerCount 3 marks itself (position 0), pair 1 marks shape 1 (position 1) and
  // pair 3 marks shape 3 (position 3), while shape 2 stays false.
  const std::vector<Case> cases = {
      {"a plain shape marks itself", {shape(1, 1), shape(2, 1)}, 4, 2, {false, true}},
      {"a padstack marks layer 1 and layer layerCount, not inner layers",
       {shape(5, -2, {{0, 1}, {0, 2}, {0, 3}}), shape(1, 1), shape(2, 1), shape(3, 1)},
       3,
       5,
       {true, true, false, true}},
      {"fewer pairs than layerCount: only the front member",
       {shape(5, -2, {{0, 1}, {0, 2}}), shape(1, 1), shape(2, 1)},
       3,
       5,
       {true, true, false}},
      {"a back member of 0 means none",
       {shape(5, -2, {{0, 1}, {0, 0}}), shape(1, 1)},
       2,
       5,
       {true, true}},
      {"padstacks inside padstacks are followed",
       {shape(5, -2, {{0, 6}, {0, 0}}), shape(6, -2, {{0, 1}, {0, 2}}), shape(1, 1), shape(2, 1)},
       2,
       5,
       {true, true, true, true}},
      {"a padstack naming itself ends",
       {shape(5, -2, {{0, 5}, {0, 5}}), shape(1, 1)},
       2,
       5,
       {true, false}},
      {"two padstacks naming each other end",
       {shape(5, -2, {{0, 6}, {0, 6}}), shape(6, -2, {{0, 5}, {0, 5}})},
       2,
       5,
       {true, true}},
      {"a padstack without pairs marks only itself",
       {shape(5, -2), shape(1, 1)},
       2,
       5,
       {true, false}},
      {"an unknown index marks nothing", {shape(1, 1)}, 2, 9, {false}},
      {"the first of two equal keys is marked", {shape(1, 1), shape(1, 2)}, 2, 1, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Card doc;
    doc.shapes = c.shapes;
    doc.layerCount = c.layerCount;
    std::vector<bool> used(doc.shapes.size(), false);
    doc.markShapeUsed(c.start, used);
    EXPECT_EQ(used, c.used);
    std::vector<bool> indexed(doc.shapes.size(), false);
    // The resolver gets the same shapes and layerCount, so any disagreement with markShapeUsed
    // fails here.
    PadstackResolver(doc.shapes, doc.layerCount).markUsed(c.start, indexed);
    EXPECT_EQ(indexed, c.used) << "the readers' resolver must agree";
  }
}

TEST(NetMarkup, NoConnectNetsAndSupplyColours) {
  Card card;
  // "SIG.NC.1" is the no-connect net, and "GND_VCC" holds both supply names, so it can show which
  // test comes first.
  card.netNames = {"SIG.NC.1", "GND_VCC", "VCC5", "DATA"};
  Selection s;
  s.markedNets = {{0}};
  // isNetMarked returns an int. A no-connect net counts as marked only while it is the sole marked
  // net.
  EXPECT_EQ(s.isNetMarked(card, 0), 1) << "alone, a no-connect net is marked";
  EXPECT_EQ(s.netMarkColor(card, 0), std::nullopt);
  EXPECT_EQ(s.isNetMarked(card, 3), 0);

  s.markedNets = {{0}, {1}, {2}, {3}};
  EXPECT_EQ(s.isNetMarked(card, 0), 0) << "with several marked nets it is not";
  EXPECT_EQ(s.isNetMarked(card, 3), 1);
  EXPECT_EQ(s.netMarkColor(card, 1), kGroundColour) << "GND is tested before VCC";
  EXPECT_EQ(s.netMarkColor(card, 2), kSupplyColour);
  EXPECT_EQ(s.netMarkColor(card, 3), std::nullopt);
  EXPECT_EQ(s.isNetMarked(card, -1), 0);
  EXPECT_EQ(s.netMarkColor(card, 99), std::nullopt) << "an index outside the names has no name";

  s.clearMarkedNets();
  EXPECT_TRUE(s.markedNets.empty());
}

TEST(CardTexts, ComponentAndPinLines) {
  Card doc;
  // The description is already padded to 25 characters, and pNumber is 7.
  doc.listEntries = {{0, "U12  ", "3310-08", "IC MCU 32BIT QFP         ", 7}};
  // Layout: refDes, a blank, the description, a blank, the part number, then " p" and pNumber.
  EXPECT_EQ(doc.componentText(0), "U12   IC MCU 32BIT QFP          3310-08 p7");
  EXPECT_EQ(doc.componentText(1), "");

  doc.netNames = {"GND", "CLK"};
  Pad pad;
  pad.pin = 5, pad.net = 1;
  Pad wide;
  wide.pin = -1234, wide.net = 0;
  Pad loose;
  loose.pin = 1, loose.net = -1;
  doc.pads = {pad, wide, loose};
  // The pin is written with %3d after a dot, then a blank and the net's name.
  EXPECT_EQ(doc.pinText(0, "U12  "), "U12  .  5 CLK");
  EXPECT_EQ(doc.pinText(1, "U12  "), "U12  .-1234 GND") << "%3d widens, never cuts";
  EXPECT_EQ(doc.pinText(2, "U12  "), "U12  .  1 ") << "a net index -1 names no net";
}

TEST(CardModel, ClearModelKeepsNameAndFrame) {
  Card doc;
  doc.name = "CARD";
  doc.resolution = 7;
  doc.imageRect = {0, 0, 10, 20};
  doc.layerCount = 4;
  doc.listEntries.resize(2);
  doc.devices.resize(1);
  doc.pads.resize(1);
  doc.vias.resize(1);
  doc.lines.resize(1);
  doc.outlineLines.resize(1);
  doc.shapes.resize(1);
  doc.testPoints.resize(1);
  doc.netNames.resize(1);
  // clearModel empties every model vector but keeps name, resolution, imageRect and layerCount.
  doc.clearModel();
  EXPECT_TRUE(doc.listEntries.empty() && doc.devices.empty() && doc.pads.empty() &&
              doc.vias.empty() && doc.lines.empty() && doc.outlineLines.empty() &&
              doc.shapes.empty() && doc.testPoints.empty() && doc.netNames.empty());
  EXPECT_EQ(doc.name, "CARD");
  EXPECT_EQ(doc.imageRect, (CardRect{0, 0, 10, 20}));
  EXPECT_EQ(doc.layerCount, 4);
  EXPECT_EQ(doc.resolution, 7);
}

}  // namespace
}  // namespace dravon
