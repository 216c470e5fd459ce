/*
 * Tests for the raster Surface and for the copyBlock and stretchBlock functions, written as tables
 * of cases. Each case builds surfaces from small character pictures with surfaceOf and reads them
 * back with pictureOf, so a failure shows the whole picture. The Surface tests cover refused sizes
 * on reset, copying and moving, shared pixels copied on the first write, and the packed pixel
 * layout. The block tests cover clipping, overlapping copies, and stretching, where shrinking ANDs
 * the packed source pixels. Stretching is also checked against referenceStretchPixel and against a
 * scrolled, clipped viewport.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dravon/raster/painter.h"
#include "dravon/raster/surface.h"

namespace dravon {
namespace {

// Colours for the picture characters 'r', 'g' and 's'; kBlack and kWhite come from the surface
// header.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kGrey{192, 192, 192};

using Picture = std::vector<std::string>;

// '.' white, '#' black, 'r' red, 'g' green, 's' silver grey; others show as '?'.
Surface surfaceOf(const Picture& rows) {
  // The width is taken from the first row, so the picture must have at least one row and every row
  // must be at least that long.
  Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const char c = rows[y][x];
      s.setPixel(x, y,
                 c == '#'   ? kBlack
                 : c == 'r' ? kRed
                 : c == 'g' ? kGreen
                 : c == 's' ? kGrey
                            : kWhite);
    }
  }
  return s;
}

Picture pictureOf(const Surface& s) {
  Picture rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) {
      // Dereferencing is safe here because the loops stay inside width and height, where pixel
      // returns a value.
      const Rgb c = *s.pixel(x, y);
      // A colour with no letter becomes '?', so a failing comparison shows exactly where an
      // unexpected colour landed.
      row += c == kWhite   ? '.'
             : c == kBlack ? '#'
             : c == kRed   ? 'r'
             : c == kGreen ? 'g'
             : c == kGrey  ? 's'
                           : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(RasterSurface, RefusesSizesItCannotHold) {
  struct Case {
    const char* why;
    int w, h;
    bool ok;
  };
  const Case cases[] = {
      {"an ordinary size", 7, 3, true},
      {"zero width", 0, 5, false},
      {"negative height", 5, -1, false},
      {"more pixels than allowed", 32767, 32767, false},
      {"both at the int limit, whose product overflows 32 bits", INT_MAX, INT_MAX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Surface s(3, 3);
    // Each case starts from a 3 x 3 surface, so a refused size must also drop the old picture
    // rather than keep it.
    EXPECT_EQ(s.reset(c.w, c.h), c.ok);
    EXPECT_EQ(s.isEmpty(), !c.ok);
    EXPECT_EQ(s.width(), c.ok ? c.w : 0);
    // This check only bites for refused sizes; it then requires that pixel(0, 0) return no value.
    EXPECT_FALSE(s.pixel(0, 0).has_value() && !c.ok);
  }
}

// A reset that keeps the memory of the same size must still leave no pixel of the old picture.
TEST(RasterSurface, ResetFillsEveryPixelAlsoWhereItKeepsTheMemory) {
  struct Case {
    const char* why;
    int w, h;
    Rgb fill;
  };
  const Case cases[] = {
      {"same size: the memory is kept and written over", 5, 3, kWhite},
      {"same pixel count in another shape", 3, 5, kGreen},
      {"another size: new memory", 9, 2, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Surface s = surfaceOf({"#r.g#", "sgr.#", "r#g.s"});
    ASSERT_TRUE(s.reset(c.w, c.h, c.fill));
    EXPECT_EQ(s.width(), c.w);
    EXPECT_EQ(s.height(), c.h);
    // The expected letter comes from rendering a 1 x 1 surface of the fill colour, for example
    // kGreen gives 'g', so each row is c.w of that letter.
    const Picture expected(c.h, std::string(c.w, pictureOf(Surface(1, 1, c.fill))[0][0]));
    EXPECT_EQ(pictureOf(s), expected);
  }
  Surface s(4, 4, kRed);
  // A zero height is refused even though the width is valid.
  EXPECT_FALSE(s.reset(4, 0, kRed));
  EXPECT_TRUE(s.isEmpty()) << "a refused size releases the old picture";
  EXPECT_EQ(s.memoryBytes(), 0u);
}

TEST(RasterSurface, CopiesAreWholeAndIndependent) {
  const Surface source = surfaceOf({"#r.", "gs#"});
  struct Case {
    const char* why;
    Surface target;
  };
  Case cases[] = {
      {"empty target", Surface()},
      {"target of the same size holding another picture", surfaceOf({"ggg", "rrr"})},
      {"target of another size", Surface(7, 5, kRed)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Copy assignment must replace the target whatever its size or contents, including an empty
    // target.
    c.target = source;
    EXPECT_EQ(pictureOf(c.target), pictureOf(source));
    c.target.setPixel(0, 0, kWhite);
    // The source's top-left pixel is '#', so it must still be black after the copy's pixel was set
    // to white.
    EXPECT_EQ(source.pixel(0, 0), kBlack) << "the copy has pixels of its own";
  }
  Surface copy(source);
  EXPECT_EQ(pictureOf(copy), pictureOf(source));
  Surface moved(std::move(copy));
  EXPECT_EQ(pictureOf(moved), pictureOf(source));
  // The test relies on a moved-from surface being empty and having no pixels.
  EXPECT_TRUE(copy.isEmpty());  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_FALSE(copy.pixel(0, 0).has_value());
  copy = std::move(moved);
  EXPECT_EQ(pictureOf(copy), pictureOf(source));
  EXPECT_TRUE(moved.isEmpty());  // NOLINT(bugprone-use-after-move)
  copy = Surface();
  EXPECT_TRUE(copy.isEmpty());
}

// A surface that shares another's pixels sees them unchanged until either is written; every way
// of writing gives the writer pixels of its own and leaves the other as it was.
TEST(RasterSurface, SharedPixelsAreCopiedOnTheFirstWrite) {
  const Surface picture = surfaceOf({"#r.", "gs#"});
  const Picture before = pictureOf(picture);
  struct Case {
    const char* why;
    // A plain function pointer is used, so each lambda below must capture nothing.
    void (*write)(Surface&);
  };
  const Case cases[] = {
      {"setPixel", [](Surface& s) { s.setPixel(1, 1, kWhite); }},
      {"row", [](Surface& s) { s.row(0)[0] = packPixel(kWhite); }},
      {"painter", [](Surface& s) { Painter(s).fillRect(s.bounds(), solidBrush(kWhite)); }},
      {"copy into it", [](Surface& s) { copyBlock(s, 0, 0, Surface(3, 2, kWhite), 0, 0, 3, 2); }},
      {"reset", [](Surface& s) { ASSERT_TRUE(s.reset(3, 2, kWhite)); }},
      {"copy of the same size", [](Surface& s) { s = Surface(3, 2, kWhite); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Surface original = picture;
    Surface sharer;
    sharer.shareOf(original);
    ASSERT_TRUE(sharer.sharesPixelsWith(original));
    // Equal bits pointers show that both surfaces read the same memory before any write.
    EXPECT_EQ(sharer.bits(), original.bits()) << "sharing copies nothing";
    EXPECT_EQ(pictureOf(sharer), before);
    // Writing either one leaves the other as it was.
    c.write(sharer);
    EXPECT_FALSE(sharer.sharesPixelsWith(original));
    EXPECT_EQ(pictureOf(original), before);
    // After sharing again, writing the original must leave the sharer's view unchanged; this
    // checks the other direction.
    sharer.shareOf(original);
    c.write(original);
    EXPECT_EQ(pictureOf(sharer), before);
  }
  Surface own;
  own.shareOf(picture);
  const uint8_t* shared = own.bits();
  // On a sharing surface, ownPixels gives it a private copy, so its bits pointer moves but the
  // picture stays the same.
  ASSERT_TRUE(own.ownPixels());
  EXPECT_NE(own.bits(), shared);
  EXPECT_EQ(pictureOf(own), before);
  const uint8_t* mine = own.bits();
  // A second call on a surface that already owns its pixels must not copy again.
  ASSERT_TRUE(own.ownPixels());
  EXPECT_EQ(own.bits(), mine) << "pixels of its own stay";
}

TEST(RasterSurface, PixelsAreRgb32RowsAPitchApart) {
  Surface s(5, 2);
  // The pitch counts pixels, not bytes, and may exceed the width; each pixel takes 4 bytes.
  ASSERT_GE(s.pitch(), 5);
  EXPECT_EQ(s.bytesPerLine(), s.pitch() * 4);
  EXPECT_EQ(s.pixel(4, 1), kBlack);  // a new surface is black
  s.setPixel(4, 1, Rgb{0x12, 0x34, 0x56});
  s.setPixel(5, 1, kRed);   // outside: ignored
  s.setPixel(-1, 0, kRed);  // outside: ignored
  // A pixel packs as 0xff followed by red, green and blue, so {0x12, 0x34, 0x56} gives 0xff123456.
  EXPECT_EQ(s.row(1)[4], 0xff123456u);
  uint32_t stored = 0;
  // Row 1 starts bytesPerLine bytes in, and pixel 4 lies 16 bytes further; the native-order read
  // must equal the packed word.
  std::memcpy(&stored, s.bits() + s.bytesPerLine() + 4 * 4, 4);
  EXPECT_EQ(stored, 0xff123456u);
  EXPECT_EQ(s.pixel(4, 1), (Rgb{0x12, 0x34, 0x56}));
  EXPECT_FALSE(s.pixel(5, 0).has_value());
  EXPECT_FALSE(s.pixel(0, 2).has_value());
  EXPECT_FALSE(s.pixel(-1, 0).has_value());
  // Even black carries the 0xff top byte.
  EXPECT_EQ(s.row(0)[0], 0xff000000u);
}

TEST(RasterCopyBlock, CopiesOnlyWhatBothSurfacesHold) {
  const Picture source{"rg#", "s.r"};
  struct Case {
    const char* why;
    int dstX, dstY, srcX, srcY, w, h;
    Picture expected;
  };
  // In the left and top case, dst (0, 0) takes src (1, 1), which is '.', and dst (1, 0) takes src
  // (2, 1), which is 'r'. In the partly outside case, source row -1 is skipped, so dst row 1 gets
  // "g#" and dst row 2 gets ".r".
  const Case cases[] = {
      {"whole block", 1, 1, 0, 0, 3, 2, {"....", ".rg#", ".s.r"}},
      {"clipped at the destination's right and bottom", 2, 2, 0, 0, 3, 2, {"....", "....", "..rg"}},
      {"clipped at the destination's left and top", -1, -1, 0, 0, 3, 2, {".r..", "....", "...."}},
      {"a source block partly outside the source", 0, 0, 1, -1, 5, 5, {"....", "g#..", ".r.."}},
      {"no size copies nothing", 0, 0, 0, 0, 0, 2, {"....", "....", "...."}},
      {"extreme offsets copy nothing",
       INT_MAX,
       0,
       INT_MIN,
       0,
       INT_MAX,
       2,
       {"....", "....", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Surface src = surfaceOf(source);
    Surface dst = surfaceOf({"....", "....", "...."});
    // Sums such as INT_MAX plus a width overflow int, yet the extreme case must copy nothing.
    copyBlock(dst, c.dstX, c.dstY, src, c.srcX, c.srcY, c.w, c.h);
    EXPECT_EQ(pictureOf(dst), c.expected);
  }
}

TEST(RasterCopyBlock, OverlappingCopyWithinOneSurface) {
  const Picture start{"rg#.", "s.r.", "#gs.", "...."};
  Surface down = surfaceOf(start);
  // The result matches copying the 3 x 3 block out first: row 1 becomes 's' then "rg#", so source
  // rows are read before being overwritten.
  copyBlock(down, 1, 1, down, 0, 0, 3, 3);
  EXPECT_EQ(pictureOf(down), (Picture{"rg#.", "srg#", "#s.r", ".#gs"}));
  Surface up = surfaceOf(start);
  // Copying up and left, rows 1 to 3 move to rows 0 to 2, and the untouched last row and column
  // stay white.
  copyBlock(up, 0, 0, up, 1, 1, 3, 3);
  EXPECT_EQ(pictureOf(up), (Picture{".r..", "gs..", "....", "...."}));
}

TEST(RasterStretch, ShrinkingAndsTheSourcePixelsOfEachDestinationPixel) {
  struct Case {
    const char* why;
    Picture source;
    Rect dst;
    Picture expected;
  };
  // For 3 to 2 columns, pixel 0 reads column [0, 1), which is 'r', and pixel 1 reads [1, 3), which
  // is g AND r. Red 0xffff0000 AND green 0xff00ff00 leaves 0xff000000, which is black.
  const Case cases[] = {
      {"a thin black line survives halving",
       {"..#.", "..#.", "..#.", "..#."},
       Rect{0, 0, 2, 2},
       {".#", ".#"}},
      {"red AND green is black", {"rg", "rr"}, Rect{0, 0, 1, 1}, {"#"}},
      {"silver AND white stays silver", {"s.", ".."}, Rect{0, 0, 1, 1}, {"s"}},
      {"3 to 2 columns: the second pixel takes two source columns",
       {"rgr"},
       Rect{0, 0, 2, 1},
       {"r#"}},
      {"growing repeats each pixel",
       {"r#", ".g"},
       Rect{0, 0, 4, 4},
       {"rr##", "rr##", "..gg", "..gg"}},
      {"growing in x while shrinking in y", {"r.", "g."}, Rect{0, 0, 4, 1}, {"##.."}},
      {"the same size copies", {"rg", "#s"}, Rect{0, 0, 2, 2}, {"rg", "#s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Surface src = surfaceOf(c.source);
    // Each destination rect starts at (0, 0), so right and bottom give the size.
    Surface dst(c.dst.right, c.dst.bottom);
    stretchBlock(dst, c.dst, src, src.bounds());
    EXPECT_EQ(pictureOf(dst), c.expected);
  }
}

// The plain definition: destination pixel d of an axis reads source pixels
// [d * s / dw, max((d + 1) * s / dw, d * s / dw + 1)), ANDed.
Rgb referenceStretchPixel(const Surface& src, Rect srcRect, int dw, int dh, int dx, int dy) {
  const int sw = srcRect.right - srcRect.left;
  const int sh = srcRect.bottom - srcRect.top;
  const int x0 = dx * sw / dw;
  // The max makes growing read at least one pixel. With sw 2 and dw 4, d 0 and d 1 both read
  // column 0, and d 2 reads column 1.
  const int x1 = std::max((dx + 1) * sw / dw, x0 + 1);
  const int y0 = dy * sh / dh;
  const int y1 = std::max((dy + 1) * sh / dh, y0 + 1);
  uint32_t v = 0xffffffffu;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto p = src.pixel(srcRect.left + x, srcRect.top + y);
      // A pixel outside the source counts as all ones, so it leaves the AND unchanged and a pixel
      // entirely outside comes out white.
      v &= p ? packPixel(*p) : 0xffffffffu;
    }
  }
  return unpackPixel(v);
}

TEST(RasterStretch, AgreesWithThePlainDefinitionAtManyScales) {
  // The fixed seed makes the source picture the same on every run.
  std::mt19937 random(5);
  Surface src(61, 47);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const uint32_t bits = random();
      src.setPixel(x, y, unpackPixel(bits | 0x00a5a5a5u));  // dense enough to survive some ANDs
    }
  }
  struct Case {
    const char* why;
    Rect srcRect;
    int dw, dh;
  };
  // The overhanging case reads past the 61 x 47 source, where the reference takes white.
  const Case cases[] = {
      {"shrink by about 3.7, as a large card at fit", Rect{0, 0, 61, 47}, 16, 13},
      {"shrink by 9 and more: several table levels", Rect{0, 0, 61, 47}, 6, 5},
      {"shrink to one pixel", Rect{0, 0, 61, 47}, 1, 1},
      {"grow by an odd factor", Rect{3, 5, 10, 9}, 23, 29},
      {"shrink in x, grow in y", Rect{0, 0, 61, 4}, 7, 19},
      {"a source part overhanging the source", Rect{50, 40, 70, 52}, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Surface dst(c.dw, c.dh);
    stretchBlock(dst, Rect{0, 0, c.dw, c.dh}, src, c.srcRect);
    for (int y = 0; y < c.dh; ++y) {
      for (int x = 0; x < c.dw; ++x) {
        // ASSERT stops at the first differing pixel instead of reporting every pixel of a broken
        // case.
        ASSERT_EQ(dst.pixel(x, y), referenceStretchPixel(src, c.srcRect, c.dw, c.dh, x, y))
            << x << "," << y;
      }
    }
  }
}

TEST(RasterStretch, OnlyTheVisiblePartIsDrawnAndItMatchesTheWholePicture) {
  // A 37 x 23 source stretched to 101 x 61 and shrunk to 13 x 9: a viewport into the middle of
  // the stretched picture must show exactly the pixels of the whole stretched picture there.
  Surface src(37, 23);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) {
      // The channels vary with both x and y, with uint8_t wrapping, so a misplaced pixel shows as
      // a different colour.
      src.setPixel(x, y,
                   Rgb{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 11),
                       static_cast<uint8_t>(x ^ y)});
    }
  }
  for (const Rect picture : {Rect{0, 0, 101, 61}, Rect{0, 0, 13, 9}}) {
    SCOPED_TRACE(picture.right);
    Surface whole(picture.right, picture.bottom);
    stretchBlock(whole, picture, src, src.bounds());
    // The viewport shows the picture scrolled by (5, 3).
    Surface view(8, 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 8; ++x) view.setPixel(x, y, kGreen);
    }
    // Placing the picture at (-5, -3) makes view pixel (x, y) correspond to whole pixel (x + 5, y
    // + 3).
    const Rect scrolled{-5, -3, picture.right - 5, picture.bottom - 3};
    // The last rect clips drawing to columns 1 to 6 and rows 1 to 4; pixels outside it must stay
    // green.
    stretchBlock(view, scrolled, src, src.bounds(), Rect{1, 1, 7, 5});
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The clip's bottom equals the view height, so no bottom test is needed.
        const bool clipped = x < 1 || x >= 7 || y < 1;
        ASSERT_EQ(view.pixel(x, y), clipped ? kGreen : whole.pixel(x + 5, y + 3)) << x << "," << y;
      }
    }
  }
}

TEST(RasterStretch, SourceOutsideTheSurfaceIsWhiteAndBadRectanglesDrawNothing) {
  const Surface src = surfaceOf({"#r", "g#"});
  Surface dst = surfaceOf({"ss", "ss"});
  // Of source rect {1, 1, 3, 3} only pixel (1, 1), which is '#', lies inside the 2 x 2 source; the
  // rest is white.
  stretchBlock(dst, Rect{0, 0, 2, 2}, src, Rect{1, 1, 3, 3});
  EXPECT_EQ(pictureOf(dst), (Picture{"#.", ".."}));

  // The rectangles are a zero-width destination, an inverted one, a zero-height source, and a
  // destination whose width INT32_MAX - INT32_MIN overflows.
  for (const auto& [dstRect, srcRect] :
       {std::pair{Rect{0, 0, 0, 2}, Rect{0, 0, 2, 2}},
        std::pair{Rect{2, 2, 0, 0}, Rect{0, 0, 2, 2}},
        std::pair{Rect{0, 0, 2, 2}, Rect{0, 0, 2, 0}},
        std::pair{Rect{INT32_MIN, 0, INT32_MAX, 2}, Rect{0, 0, 2, 2}}}) {
    Surface untouched = surfaceOf({"ss", "ss"});
    stretchBlock(untouched, dstRect, src, srcRect);
    EXPECT_EQ(pictureOf(untouched), (Picture{"ss", "ss"}));
  }
}

}  // namespace
}  // namespace dravon
