// The searches run with given inputs, as a dialog confirmed with them would run them: what
// each marks, the lines it writes, the side it turns to and how it ends.
#include "plexaro/ui/board_searches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plexaro/ui/integer_text.h"

namespace plexaro {
namespace {

// Keeps each host call a search makes: written lines and message boxes in order, and clears and
// whole-board shows as counts.
class RecordingSearchHost final : public SearchHost {
 public:
  void addMessageLine(std::string_view line) override { lines.emplace_back(line); }
  // Dropping the kept lines mirrors the host's clear, so lines holds only what was written since
  // the last clear.
  void clearMessages() override { lines.clear(); }
  void showMessageBox(std::string_view text) override { boxes.emplace_back(text); }
  void clearAllSelected() override { ++clears; }
  void showWholeBoard() override { ++wholeBoards; }

  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  int clears = 0;
  int wholeBoards = 0;
};

// Nets GND (1) and VCC (2); U1 on the top holds pins 0 (GND) and 1 (VCC), R1 on the bottom
// pin 2 (GND, through-hole); nail 7 on GND at the bottom, nail 9 on VCC at the top.
class BoardSearchesTest : public ::testing::Test {
 protected:
  // indexPinOwners runs after the parts are set, so U1.2 resolves to pin 1 and R1.1 to pin 2.
  void SetUp() override {
    BoardTables& t = *tables;
    t.nets[1].name.assign("GND");
    t.nets[2].name.assign("VCC");
    t.netCount = 2;
    t.pins[0] = {10, 10, 1, Side::Top, 0, false};
    t.pins[1] = {20, 10, 2, Side::Top, 0, false};
    t.pins[2] = {30, 10, 1, Side::Both, 0, false};
    t.pinCount = 3;
    t.parts[0].name.assign("U1");
    t.parts[0].firstPin = 0;
    t.parts[0].side = Side::Top;
    t.parts[1].name.assign("R1");
    t.parts[1].firstPin = 2;
    t.parts[1].side = Side::Bottom;
    t.partCount = 2;
    t.nails[0] = {7, 1, 0, 10, 20, Side::Bottom, false};
    t.nails[1] = {9, 2, 0, 20, 20, Side::Top, false};
    t.nailCount = 2;
    t.loaded = true;
    indexPinOwners(t);
    view.currentSide = Side::Top;
  }

  std::unique_ptr<BoardTables> tables = std::make_unique<BoardTables>();
  ViewTransform view{};
  ViewerState state{};
  RecordingSearchHost host;
  // Declared last, so the tables, view, state and host it is given are all constructed before it.
  BoardSearches searches{*tables, view, state, host};
};

// Per the cases, the first input marks with slot 1 and the second with slot 2. Names come back
// upper-cased in the returned inputs, while numbers come back as given.
TEST_F(BoardSearchesTest, EachSearchMarksWritesItsLinesAndShowsTheWholeBoard) {
  struct Case {
    const char* why;
    SearchKind kind;
    SearchInputs inputs;
    SearchInputs leftInTheDialog;
    std::vector<std::string> lines;
    Side side;
    std::vector<int32_t> pinSlots;  // markSlot of pins 0 to 2, 0 for unmarked
    int wholeBoards;
  };
  const Case cases[] = {
      {"Open: the first input's nail turns the view to its side; a number not found says so",
       SearchKind::Open,
       {"7", "", "$63"},
       {"7", "", "$63"},
       {"$7 ,Net #1 GND  %U1.1,R1.1,", "Search $$63 not found !"},
       Side::Bottom,
       {1, 0, 1},
       1},
      {"component pin: the name is upper-cased in the dialog too; slot 2 marks red",
       SearchKind::ComponentPin,
       {"", "u1.2", ""},
       {"", "U1.2", ""},
       {"U1.2 ,Net #2 VCC ,$9  %U1.2,"},
       Side::Top,
       {0, 2, 0},
       1},
      {"net by name",
       SearchKind::Net,
       {"vcc", "", ""},
       {"VCC", "", ""},
       {"Net #2 VCC ,$9 %U1.2,"},
       Side::Top,
       {0, 1, 0},
       1},
      {"an input that is no number stops the search without the view",
       SearchKind::Short,
       {"x", "7", ""},
       {"x", "7", ""},
       {},
       Side::Top,
       {0, 0, 0},
       0},
      {"device: found parts and those not found, each a line",
       SearchKind::Device,
       {"r1", "", "Q9"},
       {"R1", "", "Q9"},
       {"Device R1 .", "Search device Q9 not found !"},
       Side::Bottom,
       {0, 0, 0},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Marks, the view side and the host are reset, so no case sees what the previous one left.
    clearAllMarks(*tables);
    view.currentSide = Side::Top;
    host = RecordingSearchHost{};
    EXPECT_EQ(searches.run(c.kind, c.inputs), c.leftInTheDialog);
    EXPECT_EQ(host.lines, c.lines);
    EXPECT_EQ(view.currentSide, c.side);
    for (std::size_t p = 0; p < c.pinSlots.size(); ++p) {
      // An unmarked pin counts as slot 0, whatever slot value it still holds.
      EXPECT_EQ(tables->pins[p].marked ? tables->pins[p].markSlot : 0, c.pinSlots[p]) << p;
    }
    EXPECT_EQ(host.wholeBoards, c.wholeBoards);
    // Only the device search clears the selection before marking.
    EXPECT_EQ(host.clears, c.kind == SearchKind::Device ? 1 : 0);
  }
  // The device case runs last, so its mark on R1 is still there after the loop.
  EXPECT_TRUE(tables->parts[1].marked) << "the device found";
}

// "12" names no nail, so it gets a not-found line. "zz" is not a number, so the search stops with
// a box and never tries the third input.
TEST_F(BoardSearchesTest, AnInputThatIsNoNumberIsToldInAMessageBox) {
  searches.run(SearchKind::Open, {"12", "zz", "7"});
  EXPECT_EQ(host.boxes, (std::vector<std::string>{notAnIntegerMessage("zz")}));
  EXPECT_EQ(host.lines, (std::vector<std::string>{"Search $12 not found !"}));
  EXPECT_FALSE(tables->nails[0].marked) << "the third input is not reached";
}

// The inputs come back as given, not upper-cased, and nothing is written, shown or marked.
TEST_F(BoardSearchesTest, WithoutABoardNothingHappens) {
  tables->loaded = false;
  EXPECT_EQ(searches.run(SearchKind::Net, {"gnd", "", ""}), (SearchInputs{"gnd", "", ""}));
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(host.wholeBoards, 0);
  EXPECT_FALSE(tables->pins[0].marked);
}

}  // namespace
}  // namespace plexaro
