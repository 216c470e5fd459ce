/*
 * Exercises the card cache codec. encodeCardCache writes a Card as a little-endian stream of
 * counted object arrays: the first object of each array names its class, and later objects refer
 * back to it by index. decodeCardCache reads the stream back, dividing coordinates by the target's
 * resolution. On malformed, truncated or oversized input it returns a CacheError and clears the
 * model. readCardCache and writeCardCache wrap the codec with files, turning errors into messages
 * that name the path and replacing the target through a .tmp file. Bytes spells out expected bytes
 * field by field, and smallCard gives one card whose exact encoding is checked.
 */
#include "dravon/card/card_cache.h"

#include <gtest/gtest.h>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/text_fields.h"
#include "dravon/tests/card_test_support.h"

namespace dravon {
namespace {

using testing::CadFixture;
using testing::ProgressLog;
using testing::SmallFileSystem;
using testing::TempFolder;

// Little-endian bytes, written out field by field.
struct Bytes {
  // Accumulated output; every builder call appends and returns *this, so fields chain in file
  // order.
  std::string b;
  // The comma operator appends the low byte and then yields the builder.
  Bytes& u8(unsigned v) { return b.push_back(static_cast<char>(v)), *this; }
  // Low byte first, so u16(0x1234) appends 0x34 then 0x12; u32 splits the same way into two 16-bit
  // halves.
  Bytes& u16(unsigned v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
  Bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
  Bytes& text(std::string_view s) { return b.append(s), *this; }
  // Short string form: a one-byte length, then the text, so only lengths below 255 are written
  // this way; longer ones are built by hand in the escape test.
  Bytes& str(std::string_view s) { return u8(static_cast<unsigned>(s.size())).text(s); }
  // A new-class tag is 0xffff, schema 0, the name's 16-bit length and the name, so "CDev" gives ff
  // ff 00 00 04 00 and then its four letters.
  Bytes& newClass(std::string_view name) { return u16(0xffff).u16(0).u16(name.size()).text(name); }
};

// Sets only the five fields the cache stores for a device and leaves every other field at its
// default.
Device dev(const char* name, int16_t x, int16_t y, int8_t layer, int32_t shape) {
  Device d;
  d.name = name, d.x = x, d.y = y, d.layer = layer, d.shape = shape;
  return d;
}

// A small converted card: three devices, two nets, one test point and one of everything else.
Card smallCard() {
  Card doc;
  doc.devices = {dev("U1   ", 100, -100, 1, 7), dev("R1   ", 5, 6, 4, 7),
                 dev("C1   ", -7, 8, 1, 7)};
  doc.netNames = {"GND", "VCC"};
  doc.testPoints = {TestPoint{"TP1    ", 30, 40, 4}};
  doc.vias = {Via{1, 12, 50, 60, 7}};
  Pad pad;
  // Device index 2 (C1) and net index 1 (VCC) both lie inside the arrays above; the error cases
  // below push them out of range.
  pad.device = 2, pad.pin = 3, pad.net = 1, pad.x = -2, pad.y = 9, pad.shape = 7;
  doc.pads = {pad};
  doc.lines = {CardLine{0, 4, 5, 1, 2, 3, 4}};
  doc.outlineLines = {CardLine{-1, 1, 10, 0, 0, 900, 0}};
  // Shape 7 is the one the devices, via and pad name; its -4 is written as the byte 0xfc, and its
  // pairs give the device bounds.
  doc.shapes = {Shape{7, -4, {{30, 20}, {-30, -10}}}};
  doc.imageRect = {0, 0, 960, 640};
  doc.layerCount = 4;
  doc.originX = -20;
  doc.originY = 35;
  return doc;
}

TEST(CardCacheWriter, ExactBytesOfASmallCard) {
  // Each array opens with a 16-bit count, and negative values appear in two's complement, so -100
  // is 0xff9c and -7 is 0xfff9.
  Bytes e;
  e.u16(3).newClass("CDev").str("U1   ").u16(100).u16(0xff9c).u8(1).u32(7);     // class 1, object 2
  e.u16(0x8001).str("R1   ").u16(5).u16(6).u8(4).u32(7);                        // object 3
  e.u16(0x8001).str("C1   ").u16(0xfff9).u16(8).u8(1).u32(7);                   // object 4
  e.u16(2).str("GND").str("VCC");                                               // no indices
  e.u16(1).newClass("CTp").str("TP1    ").u8(4).u16(30).u16(40);                // class 5, object 6
  e.u16(1).newClass("CVia").u32(1).u32(12).u16(50).u16(60).u32(7);              // 7, 8
  e.u16(1).newClass("CPad").u16(2).u16(3).u16(1).u16(0xfffe).u16(9).u32(7);     // 9, 10
  e.u16(1).newClass("CLine").u16(0).u8(4).u8(5).u16(1).u16(2).u16(3).u16(4);    // 11, 12
  // The outline array reuses class 11 through tag 0x800b instead of naming CLine again, and its
  // net -1 is written as 0xffff.
  e.u16(1).u16(0x800b).u16(0xffff).u8(1).u8(10).u16(0).u16(0).u16(900).u16(0);  // CLine again
  // Shape number, the byte for -4, the pair count, then 32-bit values, so -30 becomes 0xffffffe2.
  e.u16(1)
      .newClass("CShape")
      .u32(7)
      .u8(0xfc)
      .u16(2)
      .u32(30)
      .u32(20)
      .u32(0xffffffe2)
      .u32(0xfffffff6);
  // Trailer: the image rectangle and layer count as 32-bit values, then the origin as 16-bit
  // values, with -20 written as 0xffec.
  e.u32(0).u32(0).u32(960).u32(640).u32(4).u16(0xffec).u16(35);
  EXPECT_EQ(encodeCardCache(smallCard()), e.b);

  Card second = smallCard();
  second.testPoints.push_back(second.testPoints[0]);
  const std::string bytes = encodeCardCache(second);
  // The name is 7 bytes and the layer, x and y take 1 + 2 + 2 more, so the offset lands on the
  // duplicate test point's tag.
  const std::size_t tp = bytes.find("TP1    ") + 7 + 5;  // past the first test point's fields
  EXPECT_EQ(bytes.substr(tp, 2), std::string("\x05\x80", 2)) << "tag 32773: class index 5";
}

TEST(CardCacheWriter, LengthAndCountEscapes) {
  Card doc;
  doc.netNames = {std::string(300, 'n')};
  const std::string bytes = encodeCardCache(doc);
  // Device count 0, net count 1, then the length escape: 255 followed by the 16-bit length 300.
  EXPECT_EQ(bytes.substr(0, 2 + 2 + 3), Bytes{}.u16(0).u16(1).u8(255).u16(300).b);

  doc.netNames = {std::string(65534, 'n')};
  EXPECT_EQ(encodeCardCache(doc).substr(4, 7), Bytes{}.u8(255).u16(65535).u32(65534).b)
      << "65534 would read as the wide-string mark, so it takes the long form";

  doc.netNames.clear();
  doc.testPoints.assign(70000, TestPoint{"TP1    ", 1, 2, 1});
  const std::string many = encodeCardCache(doc);
  // Both earlier counts are zero; 70000 does not fit 16 bits, so the test point count is 65535
  // followed by the 32-bit count.
  EXPECT_EQ(many.substr(4, 6), Bytes{}.u16(65535).u32(70000).b);
  // 32766 objects later the class index no longer fits 15 bits.
  doc.testPoints.clear();
  doc.devices.assign(40000, dev("U1   ", 0, 0, 1, 7));
  doc.testPoints.assign(2, TestPoint{"TP1    ", 1, 2, 1});
  const std::string big = encodeCardCache(doc);
  // Objects 2 to 40001 are devices, CTp is 40002 and the first test point is 40003, so the second
  // test point's class reference takes the 0x7fff escape and a 32-bit index with the top bit set;
  // the offset steps back over the name's length byte and that 6-byte tag.
  const std::size_t second = big.rfind("TP1    ") - 1 - 6;
  EXPECT_EQ(big.substr(second, 6), Bytes{}.u16(0x7fff).u32(0x80000000u + 40002).b);
  Card back;
  // Resolution 1 keeps coordinates as written, so only the escaped class reference is under test.
  back.resolution = 1;
  ASSERT_EQ(decodeCardCache(back, big), CacheError::kNone);
  EXPECT_EQ(back.testPoints.size(), 2u);
  EXPECT_EQ(back.devices.size(), 40000u);
}

TEST(CardCacheReader, RoundTripsDividingByTheResolution) {
  for (int32_t resolution : {1, 3, 12}) {
    SCOPED_TRACE(resolution);
    const Card original = smallCard();
    Card doc;
    doc.resolution = resolution;
    // The entries supply the notAssembled flags: U1 matches the flagged entry and R1 the unflagged
    // one.
    doc.listEntries = {{1, "U1   ", "", "", 0}, {0, "R1   ", "", "", 0}};
    ASSERT_EQ(decodeCardCache(doc, encodeCardCache(original)), CacheError::kNone);
    const auto div = [resolution](int v) { return v / resolution; };  // toward zero
    ASSERT_EQ(doc.devices.size(), 3u);
    EXPECT_EQ(doc.devices[0].x, div(100));
    EXPECT_EQ(doc.devices[0].y, div(-100)) << "-100 / 3 is -33";
    EXPECT_EQ(doc.devices[0].notAssembled, 1);
    EXPECT_EQ(doc.devices[1].notAssembled, 0);
    EXPECT_EQ(doc.devices[2].notAssembled, 1) << "C1 is missing: entry 0's flag";
    // Bounds are the device position plus the shape's pairs, each divided on its own: at
    // resolution 3, R1 gets left 1 + (-10) = -9, top 2 + (-3) = -1, right 1 + 10 = 11 and bottom 2
    // + 6 = 8.
    EXPECT_EQ(doc.devices[1].bounds,
              (CardRect{div(5) + (-30) / resolution, div(6) + (-10) / resolution,
                        div(5) + 30 / resolution, div(6) + 20 / resolution}));
    EXPECT_EQ(doc.netNames, original.netNames);
    EXPECT_EQ(doc.testPoints[0].name, "TP1    ");
    EXPECT_EQ(doc.testPoints[0].y, div(40));
    EXPECT_EQ(doc.vias[0].hole, div(12));
    EXPECT_EQ(doc.vias[0].net, 1);
    EXPECT_EQ(doc.pads[0].x, div(-2));
    EXPECT_EQ(doc.pads[0].device, 2);
    EXPECT_EQ(doc.lines[0].width, div(5)) << "5 / 3 is 1";
    EXPECT_EQ(doc.outlineLines[0].x2, div(900));
    EXPECT_EQ(doc.shapes[0].values, original.shapes[0].values) << "shapes are never divided";
    EXPECT_EQ(doc.imageRect, (CardRect{0, 0, div(960), div(640)}));
    EXPECT_EQ(doc.layerCount, 4);
    EXPECT_EQ(doc.originX, -20) << "the origin is taken as stored";
    EXPECT_EQ(doc.originY, 35);
  }
}

TEST(CardCacheReader, LayerFlagsComeFromTheSignalLines) {
  // Layer values 1 and 4 set slots 0 and 3, while 13 and -1 set none; slots left set by an earlier
  // card are cleared.
  Card card = smallCard();
  card.lines = {CardLine{0, 1, 5, 0, 0, 1, 1}, CardLine{0, 4, 5, 0, 0, 1, 1},
                CardLine{0, 13, 5, 0, 0, 1, 1}, CardLine{0, -1, 5, 0, 0, 1, 1}};
  Card doc;
  doc.layerPresent[10] = doc.layerPresent[11] = true;  // left from the previous card
  ASSERT_EQ(decodeCardCache(doc, encodeCardCache(card)), CacheError::kNone);
  std::array<bool, kLayerSlots> expected{};
  expected[0] = expected[3] = true;
  EXPECT_EQ(doc.layerPresent, expected);
}

TEST(CardCacheReader, FormatErrorsAndTheirTexts) {
  const std::string good = encodeCardCache(smallCard());
  // The first tag follows the 2-byte device count; its schema sits 2 bytes further on and its
  // class name 6 bytes further on.
  const std::size_t firstTag = 2;
  // Steps back over R1's length byte to its 2-byte tag, which is 0x8001 in the good file.
  const std::size_t secondDevice = good.find("R1   ") - 1 - 2;
  struct Case {
    const char* why;
    std::string bytes;
    CacheError expected;
  };
  // Overwrites bytes in a copy of the good encoding without changing its length.
  const auto patched = [&good](std::size_t at, std::string_view with) {
    std::string b = good;
    b.replace(at, with.size(), with);
    return b;
  };
  const std::vector<Case> cases = {
      {"empty file", "", CacheError::kPastEnd},
      {"a count the file cannot hold", Bytes{}.u16(0xffff).u32(4000000000u).b,
       CacheError::kPastEnd},
      {"a string longer than the file", Bytes{}.u16(0).u16(1).u8(255).u16(60000).text("ab").b,
       CacheError::kPastEnd},
      {"a 32-bit string length beyond the file",
       Bytes{}.u16(0).u16(1).u8(255).u16(65535).u32(0xfffffff0u).b, CacheError::kPastEnd},
      {"the wide-string mark", Bytes{}.u16(0).u16(1).u8(255).u16(65534).b, CacheError::kBadFormat},
      {"a shape claiming more pairs than the file holds",
       patched(good.find("CShape") + 6 + 5, Bytes{}.u16(0xffff).u32(0x7fffffff).b),
       CacheError::kPastEnd},
      {"schema 1", patched(firstTag + 2, Bytes{}.u16(1).b), CacheError::kBadSchema},
      {"an unknown class name", patched(firstTag + 6, "CDEV"), CacheError::kUnexpectedObject},
      {"a class index not introduced yet", patched(secondDevice, Bytes{}.u16(0x8005).b),
       CacheError::kBadFormat},
      {"a class index that is an object's", patched(secondDevice, Bytes{}.u16(0x8002).b),
       CacheError::kBadFormat},
      {"a reference to an object read before", patched(secondDevice, Bytes{}.u16(2).b),
       CacheError::kBadFormat},
      {"the empty object", patched(secondDevice, Bytes{}.u16(0).b), CacheError::kBadFormat},
      {"a big tag without the class bit",
       Bytes{}.u16(2).newClass("CDev").str("U1   ").u16(0).u16(0).u8(1).u32(7).u16(0x7fff).u32(1).b,
       CacheError::kBadFormat},
      // References the rest of the program relies on without a test.
      {"a pad owned by a device that does not exist",
       [] {
         // The encoder writes these out-of-range references as given, so only the decoder stands
         // between them and the rest of the program.
         Card d = smallCard();
         d.pads[0].device = 3;
         return encodeCardCache(d);
       }(),
       CacheError::kBadFormat},
      {"a pad without a net",
       [] {
         Card d = smallCard();
         // Net -1 decodes for an outline segment but is refused for a pad.
         d.pads[0].net = -1;
         return encodeCardCache(d);
       }(),
       CacheError::kBadFormat},
      {"a via net beyond the names",
       [] {
         Card d = smallCard();
         // With two net names, 1 is the highest via net that decodes.
         d.vias[0].net = 2;
         return encodeCardCache(d);
       }(),
       CacheError::kBadFormat},
      {"an outline segment net below -1",
       [] {
         Card d = smallCard();
         d.outlineLines[0].net = -2;
         return encodeCardCache(d);
       }(),
       CacheError::kBadFormat},
      {"test points in the device array", patched(firstTag + 4, Bytes{}.u16(3).text("CTp").b),
       CacheError::kUnexpectedObject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Card doc;
    // A stale entry shows that a failing decode empties the list entries as well as the devices.
    doc.listEntries.resize(1);
    EXPECT_EQ(decodeCardCache(doc, c.bytes), c.expected);
    EXPECT_TRUE(doc.devices.empty() && doc.listEntries.empty()) << "the model is cleared";
  }
  // Every cut of a good file fails as one that ends early.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    Card doc;
    // Cut 0 is the empty file; every longer prefix still runs out before the trailer.
    ASSERT_EQ(decodeCardCache(doc, good.substr(0, cut)), CacheError::kPastEnd) << cut;
  }
}

// Each CacheError has its own text with the path filled in, and the last status text is the
// reading text.
TEST(CardCacheReader, MessagesNameTheFile) {
  TempFolder folder;
  ProgressLog frame;
  Card doc;
  const std::string good = encodeCardCache(smallCard());
  struct Case {
    std::string bytes;
    std::string message;
  };
  const std::string path = folder.file("card.QDX");
  for (const Case& c : {
           // Ten bytes stop inside the first class name; the count 1 followed by tag 5 refers to
           // an object before any exists; CNet is not a known class; schema 2 is refused.
           Case{good.substr(0, 10), fillIn(kArchivePastEnd, path)},
           Case{Bytes{}.u16(1).u16(5).b, fillIn(kArchiveBadFormat, path)},
           Case{Bytes{}.u16(1).newClass("CNet").b, fillIn(kArchiveUnexpectedObject, path)},
           Case{Bytes{}.u16(1).u16(0xffff).u16(2).u16(4).text("CDev").b,
                fillIn(kArchiveBadSchema, path)},
       }) {
    SCOPED_TRACE(c.message);
    folder.write("card.QDX", c.bytes);
    const FileResult result = readCardCache(doc, path, &frame);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(frame.statusTexts.back(), kReadingCardCache);
  }
  const FileResult missing = readCardCache(doc, folder.file("none.QDX"));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(missing.message.empty()) << "a file that cannot be opened fails silently";
}

TEST(CardCacheWriter, ReplacesTheFileWholeOrNotAtAll) {
  TempFolder folder;
  Card doc = smallCard();
  // The file starts with other bytes, so a match afterwards shows it was replaced in full.
  const std::string path = folder.write("card.QDX", "old");
  ASSERT_TRUE(writeCardCache(doc, path));
  std::string bytes;
  ASSERT_TRUE(readWholeFile(path, bytes));
  EXPECT_EQ(bytes, encodeCardCache(doc));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  const FileResult missing = writeCardCache(doc, folder.file("missing/card.QDX"));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(missing.message.empty()) << "a file that cannot be created fails silently";
}

TEST(SideImageBound, EdgesAndBudget) {
  struct Case {
    const char* why;
    int64_t width, height;
    bool fits;
  };
  const Case cases[] = {
      {"an edge of 32767 pixels", 32767, 1, true},
      {"one more is beyond the 16-bit plane", 32768, 1, false},
      {"the same for the height", 1, 32768, false},
      {"3 x 4 bytes x 9459 x 9459 = 1 073 672 172, within 1 GiB", 9459, 9459, true},
      {"9460 x 9460 is over it", 9460, 9460, false},
      {"the largest generated card at resolution 3", 10000, 6666, true},
      {"and at resolution 2", 15000, 10000, false},
      {"no image at all is built", 0, 1048576, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(sideImagesFit(c.width, c.height), c.fits);
  }
  // The rectangle form divides by the resolution first: 16384 a side at 1 needs 3 x 4 x 16384 x
  // 16384 = 3 221 225 472 bytes, over the budget.
  EXPECT_FALSE(sideImagesFit(CardRect{0, 0, 16384, 16384}, 1));
  EXPECT_TRUE(sideImagesFit(CardRect{0, 0, 16384, 16384}, 3)) << "5461 x 5461 at resolution 3";
}

// The converted fixture's cache (328 bytes) with its card rectangle's bottom changed from 800 to
// 1048576 made the open allocate three images of gigabytes; one of 16384 x 16384 at resolution 1
// took minutes. Both are refused, at any resolution that leaves them too large, naming the file.
TEST(CardCacheReader, RefusesCardsTooLargeForTheirSideImages) {
  Card converted;
  ASSERT_TRUE(readCadExportText(converted, CadFixture{}.text()));
  const std::string good = encodeCardCache(converted);
  ASSERT_EQ(good.size(), 328u);
  // Counting from the end: origin y and x at 2 bytes each, the 4-byte layer count, then the
  // rectangle's 4-byte bottom.
  const std::size_t bottom = good.size() - 4 - 2 - 2 - 4;
  ASSERT_EQ(good.substr(bottom, 4), Bytes{}.u32(800).b);
  // Rewrites the rectangle's right and bottom, the 8 bytes that end with the bottom field.
  const auto withRect = [&good, bottom](uint32_t right, uint32_t height) {
    std::string b = good;
    b.replace(bottom - 4, 8, Bytes{}.u32(right).u32(height).b);
    return b;
  };
  struct Case {
    const char* why;
    std::string bytes;
    int32_t resolution;
    CacheError expected;
  };
  const Case cases[] = {
      {"bottom 1048576", withRect(1010, 1048576), 1, CacheError::kTooLarge},
      {"still 87381 rows at resolution 12", withRect(1010, 1048576), 12, CacheError::kTooLarge},
      {"16384 x 16384 at resolution 1", withRect(16384, 16384), 1, CacheError::kTooLarge},
      {"the same at resolution 3 fits", withRect(16384, 16384), 3, CacheError::kNone},
      {"the fixture as written", good, 1, CacheError::kNone},
  };
  // At resolution 12 the bottom divides to 87381 rows, still past the 32767 edge, while 16384 at
  // resolution 3 gives 5461 and fits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Card doc;
    doc.resolution = c.resolution;
    EXPECT_EQ(decodeCardCache(doc, c.bytes), c.expected);
    if (c.expected != CacheError::kNone) {
      EXPECT_TRUE(doc.devices.empty()) << "nothing is kept";
    }
  }

  TempFolder folder;
  Card doc;
  doc.resolution = 1;
  // Read through a file, the same refusal becomes the kCardTooLarge text with the path filled in,
  // and the model stays empty.
  const std::string path = folder.write("card.QDX", withRect(1010, 1048576));
  const FileResult result = readCardCache(doc, path);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, fillIn(kCardTooLarge, path));
  EXPECT_NE(result.message.find(path), std::string::npos);
  EXPECT_TRUE(doc.devices.empty() && doc.netNames.empty());
}

TEST(CardCacheWriter, AFailedWriteLeavesThePreviousFileWhole) {
  // Returns a marker text when the file cannot be read, so a failed comparison still shows
  // something.
  const auto contents = [](const std::string& path) {
    std::string bytes;
    return readWholeFile(path, bytes) ? bytes : std::string("(unreadable)");
  };
  Card doc = smallCard();
  {
    SCOPED_TRACE("a folder stands where the temporary file would go");
    TempFolder folder;
    const std::string path = folder.write("card.QDX", "previous");
    // A folder at the temporary path makes the write fail while the previous file keeps its bytes.
    std::filesystem::create_directory(path + ".tmp");
    const FileResult result = writeCardCache(doc, path);
    EXPECT_FALSE(result);
    EXPECT_EQ(contents(path), "previous");
    EXPECT_TRUE(result.message.empty()) << "a file that cannot be created fails silently";
  }
  {
    SCOPED_TRACE("the disk fills up half way");
    TempFolder folder;
    const std::string mountPoint = folder.file("small");
    std::filesystem::create_directory(mountPoint);
    SmallFileSystem disk(mountPoint);
    // Without a mounted small file system the case cannot run, so it is skipped.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
    const std::string path = folder.write("small/card.QDX", "previous");
    // A card whose cache needs more than the 16 KiB the file system holds.
    doc.netNames.assign(200, std::string(200, 'n'));
    // 200 names of a length byte plus 200 letters need 40200 bytes, well past 16 KiB, so the write
    // runs out of space part way.
    const FileResult result = writeCardCache(doc, path);
    EXPECT_FALSE(result);
    EXPECT_EQ(contents(path), "previous");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "the partial file is removed";
    EXPECT_EQ(result.message, kDiskFull);
  }
}

// At resolution 1, re-encoding the loaded card must reproduce the converted card's bytes, and the
// device bounds are compared separately.
TEST(CardCache, ConvertedFixtureSurvivesTheRoundTrip) {
  Card converted;
  converted.resolution = 1;
  ASSERT_TRUE(readCadExportText(converted, CadFixture{}.text()));
  Card loaded;
  loaded.resolution = 1;
  ASSERT_EQ(decodeCardCache(loaded, encodeCardCache(converted)), CacheError::kNone);
  EXPECT_EQ(encodeCardCache(loaded), encodeCardCache(converted));
  ASSERT_EQ(loaded.devices.size(), converted.devices.size());
  for (std::size_t i = 0; i < loaded.devices.size(); ++i) {
    EXPECT_EQ(loaded.devices[i].bounds, converted.devices[i].bounds) << i;
  }
}

}  // namespace
}  // namespace dravon
