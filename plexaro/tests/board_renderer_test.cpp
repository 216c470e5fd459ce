/*
 * Tests BoardRenderer::drawBoard through a RecordingCanvas, which keeps each draw call so a test
 * can check its order, pens, brushes, rectangles, points and text. The fixture fills a BoardTables
 * by hand with the add helpers. draw() then indexes pin owners, clears the canvas, runs drawBoard
 * and returns the recorded calls, keeping the side text drawBoard returned. The cases cover
 * drawing order, which items each viewed side shows, and how pins, nails and parts are clipped to
 * the area. They also cover the scale-dependent margin and radii, mark colours and labels, the
 * outline polyline, and counts, names and scales that run past the tables or the int range.
 */
#include "plexaro/display/board_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "plexaro/display/view_transform.h"
#include "plexaro/tests/recording_canvas.h"

namespace plexaro {
namespace {

using testing::DrawCall;
using testing::DrawOp;
using testing::RecordingCanvas;

// The area handed to drawBoard. Pins and nails must lie strictly inside 0..kWidth by 0..kHeight,
// and parts inside the doubled window of 2 x kWidth by 2 x kHeight.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A loaded, empty board seen unturned from the top at scale 1 with no offsets, so a board
// point is its own pixel for everything mapped plain, and (x, 100 - y) for everything mirrored.
// The font is 10 points: height -13.
class BoardRendererTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture, so a test may change the view, state and tables freely after
  // this runs.
  void SetUp() override {
    // Without this flag drawBoard records no call at all, as DrawsNothingWithoutABoard shows.
    tables->loaded = true;
    view.scale = 1.0f;
    view.currentSide = Side::Top;
    view.extentX = 400;
    view.extentY = 100;
    canvas.setFontSize(10);
  }

  // Writes at outlineCount and then raises it, so points keep the order they were added in.
  void addOutline(int32_t x, int32_t y) { tables->outline[tables->outlineCount++] = {x, y}; }
  // Side 1 is the top, which is the side the fixture views. A firstPin of 0 makes the part own
  // pins from index 0 up to the next part's firstPin.
  PartEntry& addPart(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     int32_t side = 1, int32_t firstPin = 0) {
    PartEntry& part = tables->parts[tables->partCount++];
    // Resets the whole entry first, so a slot reused after a test sets partCount back to 0 keeps
    // no mark or other field from the previous case.
    part = {};
    part.name.assign(name);
    part.x1 = x1;
    part.y1 = y1;
    part.x2 = x2;
    part.y2 = y2;
    part.firstPin = firstPin;
    part.side = static_cast<Side>(side);
    return part;
  }
  // The entry gets net 1, mark slot 0 and is unmarked. Callers set marked and markSlot on the
  // returned reference.
  PinEntry& addPin(int32_t x, int32_t y, int32_t side = 1) {
    PinEntry& pin = tables->pins[tables->pinCount++];
    pin = {x, y, 1, static_cast<Side>(side), 0, false};
    return pin;
  }
  // The fields run number, net 1, mark slot 0, place, side and unmarked. The number is what the
  // "$" label shows.
  NailEntry& addNail(int32_t number, int32_t x, int32_t y, int32_t side = 1) {
    NailEntry& nail = tables->nails[tables->nailCount++];
    nail = {number, 1, 0, x, y, static_cast<Side>(side), false};
    return nail;
  }

  // indexPinOwners runs on every draw because tests add or drop parts and pins between cases, and
  // pin labels take their part and number from that index. Clearing the canvas first leaves only
  // this draw's calls for callsOf.
  std::vector<DrawCall> draw() {
    indexPinOwners(*tables);
    canvas.clear();
    sideText = renderer.drawBoard(*tables, view, state, area);
    return canvas.calls();
  }

  std::unique_ptr<BoardTables> tables = std::make_unique<BoardTables>();
  ViewTransform view{};
  ViewerState state{};
  RecordingCanvas canvas;
  AreaSize area{kWidth, kHeight};
  std::string_view sideText;  // the viewed side, as the last draw named it
  // Declared after canvas, so the canvas it keeps is constructed before it.
  BoardRenderer renderer{canvas};
};

// On a loaded board the pin at (50, 50) would be drawn. Here not even the background is filled.
TEST_F(BoardRendererTest, DrawsNothingWithoutABoard) {
  tables->loaded = false;
  addPin(50, 50);
  EXPECT_TRUE(draw().empty());
  EXPECT_TRUE(sideText.empty());
}

// Two outline points make one polyline, so the five calls are the background, the outline, one
// part frame, the pin circle and the nail circle. Nothing is marked, so no text follows.
TEST_F(BoardRendererTest, PaintsBackgroundOutlinePartsPinsAndNailsInThatOrder) {
  // Added in reverse, so the order drawn is the renderer's and not the setup's.
  addNail(7, 150, 50);
  addPin(100, 50);
  addPart("U1", 40, 40, 60, 60);
  addOutline(10, 190);
  addOutline(190, 190);
  view.cosA = view.sinA = view.cosB = view.sinB = 0.5f;  // stale: refreshed from the angle

  const auto calls = draw();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].op, DrawOp::FillRect);
  EXPECT_EQ(calls[0].rect, (PixelRect{0, 0, kWidth, kHeight}));
  EXPECT_EQ(calls[0].brush, kBlack);

  EXPECT_EQ(calls[1].op, DrawOp::Polyline);
  EXPECT_EQ(calls[1].pen, kRed);
  EXPECT_EQ(calls[1].penWidth, 1);
  EXPECT_EQ(calls[1].penStyle, PenStyle::Solid);

  EXPECT_EQ(calls[2].op, DrawOp::FrameRect);
  EXPECT_EQ(calls[2].brush, kTeal);

  EXPECT_EQ(calls[3].op, DrawOp::Ellipse);
  EXPECT_EQ(calls[3].pen, kBlue);
  EXPECT_EQ(calls[3].brush, kBlack);

  EXPECT_EQ(calls[4].op, DrawOp::Ellipse);
  EXPECT_EQ(calls[4].pen, kFuchsia);
  EXPECT_EQ(calls[4].brush, kBlack);

  EXPECT_EQ(sideText, kTopSideText);
  // The 0.5 values set above are replaced, so drawBoard recomputes these factors from the angle
  // instead of reusing the stored ones.
  EXPECT_EQ(view.cosA, 1.0f);
  EXPECT_EQ(view.sinA, 0.0f);
  EXPECT_EQ(view.cosB, -1.0f);
  EXPECT_NEAR(view.sinB, 0.0f, 1e-6);
}

// Pins of side 0 appear in both the top and the bottom view, while parts and nails appear only
// when their side equals the viewed one.
TEST_F(BoardRendererTest, TheSideFilterAndPinPenFollowTheViewedSide) {
  struct Case {
    int32_t currentSide;
    std::string_view panel;
    Rgb pinPen;
    std::vector<int32_t> partsShown, pinsShown, nailsShown;  // by their side
  };
  const Case cases[] = {
      {1, kTopSideText, kBlue, {1}, {0, 1}, {1}},
      {2, kBottomSideText, kGreen, {2}, {0, 2}, {2}},
      // Not reachable by the side change, but a stored value: items of side 0 match it.
      {0, kBottomSideText, kGrey, {0}, {0}, {0}},
  };
  // One of each per side, placed so the x of a pin or nail tells its side.
  for (int32_t side : {0, 1, 2}) {
    // Each item's x is offset by its side, so every recorded call can be traced back to the item
    // that made it.
    addPart("P", 20 + side, 20, 30 + side, 30, side);
    addPin(60 + side, 50, side);
    addNail(side, 80 + side, 50, side);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currentSide);
    view.currentSide = static_cast<Side>(c.currentSide);
    draw();
    EXPECT_EQ(sideText, c.panel);
    std::vector<int32_t> parts, pins, nails;
    for (const DrawCall& call : canvas.callsOf(DrawOp::FrameRect)) {
      parts.push_back(call.rect.left);  // x1 20 + side, less the margin 20
    }
    for (const DrawCall& call : canvas.callsOf(DrawOp::Ellipse)) {
      // A circle's rectangle is centred on its point, so the midpoint of left and right is the
      // item's x. For example, the side-2 nail at x 82 gives 82 - 80 = 2.
      const int32_t x = (call.rect.left + call.rect.right) / 2;
      // Pins sit at x 60 to 62 and nails at 80 to 82, so 80 separates the two kinds.
      if (x < 80) {
        pins.push_back(x - 60);
        EXPECT_EQ(call.pen, c.pinPen);
      } else {
        nails.push_back(x - 80);
        EXPECT_EQ(call.pen, kFuchsia);
      }
    }
    EXPECT_EQ(parts, c.partsShown);
    EXPECT_EQ(pins, c.pinsShown);
    EXPECT_EQ(nails, c.nailsShown);
  }
}

// Each case places one marked pin and one marked nail at the same point. Coordinate 0 and kWidth
// or kHeight fall outside, 1 and kWidth - 1 fall inside, and extreme ints must not wrap into the
// area.
TEST_F(BoardRendererTest, PinsAndNailsMustLieStrictlyInsideTheBoardArea) {
  struct Case {
    const char* why;
    int32_t x, y;
    bool drawn;
  };
  const Case cases[] = {
      {"inside", 100, 50, true},
      {"on the left edge", 0, 50, false},
      {"first column", 1, 50, true},
      {"last column", kWidth - 1, 50, true},
      {"at x = W", kWidth, 50, false},
      {"on the top edge", 100, 0, false},
      {"at y = H", 100, kHeight, false},
      {"last row", 100, kHeight - 1, true},
      {"far off", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Setting the counts to zero makes the pin and nail added next the only ones drawn.
    tables->pinCount = tables->nailCount = 0;
    // Marking makes a drawn nail also write its "$" label, so the TextOut count shows whether it
    // passed.
    addPin(c.x, c.y).marked = true;
    addNail(1, c.x, c.y).marked = true;
    draw();
    // A drawn pin and nail each bring a label and a circle.
    EXPECT_EQ(canvas.callsOf(DrawOp::Ellipse).size(), c.drawn ? 2u : 0u);
    EXPECT_EQ(canvas.callsOf(DrawOp::TextOut).size(), c.drawn ? 1u : 0u) << "the pin has no part";
  }
}

// A part is drawn when either of its corners lies strictly inside 0 to 2 x kWidth by 0 to 2 x
// kHeight. Both coordinates must come from the same corner. The frame then spans the min and max
// of the two corners, grown by the margin.
TEST_F(BoardRendererTest, PartsAreTestedAgainstTheDoubledWindow) {
  struct Case {
    const char* why;
    int32_t x1, y1, x2, y2;
    bool drawn;
  };
  const Case cases[] = {
      {"inside", 40, 40, 60, 60, true},
      {"both corners at twice the window", 2 * kWidth, 2 * kHeight, 2 * kWidth, 2 * kHeight,
       false},  // although its grown rectangle would reach in
      {"first corner beyond the area but inside the doubled window", kWidth + 10, kHeight + 10,
       kWidth + 30, kHeight + 30, true},
      {"last pixel of the doubled window", 2 * kWidth - 1, 2 * kHeight - 1, 3 * kWidth, 3 * kHeight,
       true},
      {"one corner on the left edge, the other outside", 0, 50, -20, 60, false},
      {"only the second corner inside", -500, -500, 10, 10, true},
      {"corners given in reverse order", 60, 60, 40, 40, true},
      {"x inside, y of both corners above", 40, -10, 60, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    tables->partCount = 0;
    addPart("U1", c.x1, c.y1, c.x2, c.y2);
    draw();
    const auto frames = canvas.callsOf(DrawOp::FrameRect);
    ASSERT_EQ(frames.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      const int32_t m = renderer.partMargin();
      // For example, the reversed corners (60, 60) and (40, 40) at scale 1 with margin 20 give the
      // frame (20, 20, 80, 80).
      EXPECT_EQ(frames[0].rect, (PixelRect{std::min(c.x1, c.x2) - m, std::min(c.y1, c.y2) - m,
                                           std::max(c.x1, c.x2) + m, std::max(c.y1, c.y2) + m}));
    }
  }
}

// The six cases fit three truncated formulas: a margin of 20 x scale with a floor of 2, a pin
// radius of 10 x scale with a floor of 1, and a nail radius of 20 x scale. At 0.15 the margin is 3
// and the pin radius is 1, cut from 1.5.
TEST_F(BoardRendererTest, MarginAndRadiiFollowTheScale) {
  struct Case {
    float scale;
    int32_t margin, pinRadius, nailRadius;
  };
  const Case cases[] = {
      {0.02f, 2, 1, 0},  // both lower bounds hold; the nail radius has none
      {0.05f, 2, 1, 1}, {0.0675f, 2, 1, 1}, {0.15f, 3, 1, 3}, {0.5f, 10, 5, 10}, {1.0f, 20, 10, 20},
  };
  addPart("U1", 0, 0, 1, 1);
  addPin(0, 0);  // places are set per case, at the middle of the area
  addNail(1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    view.scale = c.scale;
    // Subtracting half the area puts board point 1000 at pixel 100 across (at scale 1, 1000 - 900
    // = 100), so both circles stay inside the area at every scale.
    view.offsetX = truncToInt(static_cast<double>(c.scale) * 1000 - kWidth / 2);
    view.offsetY = truncToInt(static_cast<double>(c.scale) * 1000 - kHeight / 2);
    tables->parts[0].x1 = tables->parts[0].y1 = tables->parts[0].x2 = tables->parts[0].y2 = 1000;
    tables->pins[0].x = tables->pins[0].y = 1000;
    tables->nails[0].x = tables->nails[0].y = 1000;
    draw();
    EXPECT_EQ(renderer.partMargin(), c.margin);
    EXPECT_EQ(renderer.markerRadius(), c.nailRadius) << "a redraw leaves the nail radius";
    // The nail is checked against this same pixel, since both items sit at (1000, 1000) on the top
    // side.
    const Pixel at = mapPoint(view, ItemKind::Pin, Side::Top, 1000, 1000);
    const auto circles = canvas.callsOf(DrawOp::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    const int32_t r = c.pinRadius;
    const int32_t n = c.nailRadius;
    // Pins are drawn before nails, so the pin circle comes first.
    EXPECT_EQ(circles[0].rect, (PixelRect{at.x - r, at.y - r, at.x + r, at.y + r}));
    EXPECT_EQ(circles[1].rect, (PixelRect{at.x - n, at.y - n, at.x + n, at.y + n}));
  }
}

// Slots 2 and 3 give red and aqua, while slots 0, 1 and 9 all give white.
TEST_F(BoardRendererTest, MarkedPinsAndNailsTakeTheirSlotColour) {
  struct Case {
    int32_t slot;
    Rgb colour;
  };
  const Case cases[] = {
      {0, kWhite},                                      // the ask point marks without a slot
      {1, kWhite}, {2, kRed}, {3, kAqua}, {9, kWhite},  // any other slot
  };
  // R7 owns pins from index 0, so the marked pin at index 1 is its pin 2. The part lies away from
  // the pins and is added only once, for all cases.
  addPart("R7", 10, 10, 12, 12, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    tables->pinCount = tables->nailCount = 0;
    addPin(100, 50);
    PinEntry& marked = addPin(120, 50);
    marked.marked = true;
    marked.markSlot = c.slot;
    addPin(140, 50);  // after the marked pin, with the side pen again
    NailEntry& nail = addNail(345, 160, 70);
    nail.marked = true;
    nail.markSlot = c.slot;
    addNail(346, 180, 70);
    draw();

    const auto texts = canvas.callsOf(DrawOp::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "2") << "the second pin of R7";
    // The pin label sits one font height (-13) above the pin, and the nail label two font heights
    // above its nail, at 70 - 26.
    EXPECT_EQ(texts[0].at, (Pixel{120, 50 - 13}));
    EXPECT_EQ(texts[0].font, c.colour);
    EXPECT_EQ(texts[0].brush, kBlack);
    EXPECT_EQ(texts[1].text, "$345");
    EXPECT_EQ(texts[1].at, (Pixel{160, 70 - 26}));
    EXPECT_EQ(texts[1].font, c.colour);
    EXPECT_EQ(texts[1].brush, kBlack);

    const auto circles = canvas.callsOf(DrawOp::Ellipse);
    // Three pins and two nails are drawn. A marked item is filled and outlined in its slot colour,
    // while the others keep the blue top pen or the nail fuchsia, on black.
    ASSERT_EQ(circles.size(), 5u);
    const struct {
      Rgb pen;
      Rgb brush;
    } expected[] = {{kBlue, kBlack},
                    {c.colour, c.colour},
                    {kBlue, kBlack},
                    {c.colour, c.colour},
                    {kFuchsia, kBlack}};
    for (std::size_t i = 0; i < circles.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(circles[i].pen, expected[i].pen);
      EXPECT_EQ(circles[i].brush, expected[i].brush);
    }
  }
}

// The orphan at index 0 still gets its red slot-2 circle but no text, since only an owned pin has
// a number to write.
TEST_F(BoardRendererTest, AMarkedPinOfNoPartIsFilledWithoutANumber) {
  addPart("U1", 10, 10, 12, 12, 1, 1);  // its range starts at pin 1: pin 0 has no owner
  PinEntry& orphan = addPin(100, 50);
  orphan.marked = true;
  orphan.markSlot = 2;
  PinEntry& owned = addPin(150, 50);
  owned.marked = true;
  draw();
  const auto texts = canvas.callsOf(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  // The owned pin at index 1 is the first of U1's range, which begins at 1, so its number is 1 - 1
  // + 1.
  EXPECT_EQ(texts[0].text, "1");
  EXPECT_EQ(texts[0].at.x, 150);
  const auto circles = canvas.callsOf(DrawOp::Ellipse);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].brush, kRed);
}

// A part name is written when the part is marked or showAllPartNames is on. Only the mark turns
// the frame white.
TEST_F(BoardRendererTest, PartLabelsAndFramesByMarkAndShowAllNames) {
  struct Case {
    const char* why;
    bool marked, showAll;
    bool labelled;
    Rgb frame;
  };
  const Case cases[] = {
      {"plain part", false, false, false, kTeal},
      {"show all names", false, true, true, kTeal},
      {"marked", true, false, true, kWhite},
      {"marked under show all", true, true, true, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    tables->partCount = 0;
    addPart("C12", 60, 60, 40, 40).marked = c.marked;
    addPart("C13", 80, 40, 90, 50);  // the next part frames teal again
    state.showAllPartNames = c.showAll;
    draw();
    const auto frames = canvas.callsOf(DrawOp::FrameRect);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].brush, c.frame);
    EXPECT_EQ(frames[1].brush, kTeal);
    const auto texts = canvas.callsOf(DrawOp::TextOut);
    // Under show all, C13 is labelled too, which adds one text to the count.
    ASSERT_EQ(texts.size(), (c.labelled ? 1u : 0u) + (c.showAll ? 1u : 0u));
    if (c.labelled) {
      EXPECT_EQ(texts[0].text, "C12");
      // The label starts from the smaller corner, 40, even though the part was given with (60, 60)
      // first.
      EXPECT_EQ(texts[0].at, (Pixel{40 - 20, 40 - 26})) << "x1 - m, y1 + 2 x font height";
      EXPECT_EQ(texts[0].font, kYellow);
      EXPECT_EQ(texts[0].brush, kBlack);
    }
  }
}

// The nail circles keep fuchsia on black. Show all only changes the label colour of unmarked
// nails.
TEST_F(BoardRendererTest, ShowAllNailNumbersLabelsInLime) {
  addNail(12, 100, 50);
  addNail(13, 120, 50).marked = true;
  state.showAllNailNumbers = true;
  draw();
  const auto texts = canvas.callsOf(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "$12");
  EXPECT_EQ(texts[0].font, kLime);
  EXPECT_EQ(texts[0].at, (Pixel{100, 50 - 26}));
  EXPECT_EQ(texts[1].font, kWhite) << "a mark outranks show all";
  const auto circles = canvas.callsOf(DrawOp::Ellipse);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].pen, kFuchsia);
  EXPECT_EQ(circles[0].brush, kBlack);
}

// Fewer than two points draw nothing. Counts above kOutlineCapacity are cut to it, and negative
// counts give no outline.
TEST_F(BoardRendererTest, TheOutlineIsOnePolylineOfEveryPointTheTableHolds) {
  struct Case {
    const char* why;
    int32_t count;
    std::size_t drawn;
  };
  const Case cases[] = {
      {"no outline", 0, 0},
      {"one point draws nothing", 1, 0},
      {"two points", 2, 2},
      {"500 points", 500, 500},
      {"the most a board file may hold", 1000, 1000},
      {"a count beyond the table", 5000, 1000},
      {"a negative count", -4, 0},
  };
  // Point i is (i, 10 + i % 7), so point 3 is (3, 13), and the last drawn point's x is one less
  // than the number of points drawn.
  for (int i = 0; i < kOutlineCapacity; ++i) tables->outline[i] = {i, 10 + i % 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    tables->outlineCount = c.count;
    draw();
    const auto lines = canvas.callsOf(DrawOp::Polyline);
    ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u);
    if (c.drawn == 0) continue;
    ASSERT_EQ(lines[0].points.size(), c.drawn);
    // Mirrored on the top view: y becomes 100 - y.
    if (c.drawn > 3) {
      EXPECT_EQ(lines[0].points[3], (Pixel{3, 100 - 13}));
    }
    // The last x shows where the count was cut: a count of 5000 ends at x 999.
    EXPECT_EQ(lines[0].points.back().x, static_cast<int32_t>(c.drawn) - 1);
  }
}

// With the bottom viewed, points map plain, so (5, 10) stays (5, 10) where the top view would give
// (5, 90).
TEST_F(BoardRendererTest, TheBottomViewDrawsTheOutlinePlain) {
  view.currentSide = Side::Bottom;
  addOutline(5, 10);
  addOutline(7, 90);
  draw();
  const auto lines = canvas.callsOf(DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<Pixel>{{5, 10}, {7, 90}}));
}

// Every count points past its table or below zero, and part 1's name fills its buffer with no
// terminator. Drawing must stop at the table ends and at the buffer end.
TEST_F(BoardRendererTest, CountsAndNamesCannotLeadOutsideTheTables) {
  tables->outlineCount = kOutlineCapacity + 1;
  tables->pinCount = std::numeric_limits<int32_t>::max();
  tables->partCount = kPartCapacity + 3;
  tables->nailCount = -1;
  // This is the only pin placed in the area. With pinCount huge, drawing must stop at this last
  // entry, and the one expected circle is this pin's.
  tables->pins[kPinCapacity - 1] = {100, 50, 1, Side::Top, 0, false};  // the last pin there is
  PartEntry& part = tables->parts[1];
  std::memset(part.name.text, 'A', sizeof part.name.text);  // a name that lost its terminator
  part.side = Side::Top;
  part.x1 = part.x2 = 100;
  part.y1 = part.y2 = 50;
  part.marked = true;
  // Called directly instead of through draw(), so no owner index is built over these counts.
  sideText = renderer.drawBoard(*tables, view, state, area);
  const auto texts = canvas.callsOf(DrawOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  // The name is read up to the end of its buffer, giving exactly sizeof text letters.
  EXPECT_EQ(texts[0].text, std::string(sizeof part.name.text, 'A'));
  EXPECT_EQ(canvas.callsOf(DrawOp::Ellipse).size(), 1u);
  EXPECT_EQ(canvas.callsOf(DrawOp::Polyline)[0].points.size(), std::size_t{kOutlineCapacity});
}

// At scale 1e9 both the far x corner and the margin pass the int range, so each is held at
// INT32_MAX. The left edge, 100 - INT32_MAX, stays in range.
TEST_F(BoardRendererTest, FarOffPartsAndHugeScalesDoNotWrap) {
  view.scale = 1e9f;
  addPart("U1", 0, 0, 0, 0);
  tables->parts[0].x2 = std::numeric_limits<int32_t>::max();
  view.offsetX = -100;
  view.offsetY = -50;
  // The first corner maps inside, the second saturates; the margin saturates too.
  draw();
  const auto frames = canvas.callsOf(DrawOp::FrameRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect.right, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(frames[0].rect.left, 100 - std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace plexaro
