/*
 * Tests the board file loader, the checksum that marks a board file and the scanning stream the
 * loader reads through. The fixture writes a file's text into a temporary folder, opens it through
 * Board::open and turns the BoardLoad result into report lines with loadReportLines. Tests then
 * check the outcome, the short sections named, each table's count and entries, and that nothing a
 * previously loaded board left stays beyond the new counts. The same Board is reused across opens
 * within a test, so a second load lands on tables the first one filled. Table-driven cases name
 * themselves through SCOPED_TRACE.
 */
#include "plexaro/board/board_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plexaro/board/scan_stream.h"
#include "plexaro/tests/board_test_support.h"

namespace plexaro {
namespace {

using testing::Board;
using testing::TempFolder;

// The terms of the worked example are 1000·86, 800·85, 5·75 and (10+20)·134, so only the sum of
// the first point's coordinates enters. In the wrap case, 2147483647·86 wraps to −86 and the point
// sum 2^31 times 134 is a multiple of 2^32. That leaves −86 − 425 + 75000 = 74489.
TEST(BoardChecksum, WeighsTheOutlineHeaderAndFirstPoint) {
  struct Case {
    const char* why;
    int32_t extentX, extentY, count;
    OutlinePoint first;
    int32_t expected;
  };
  const Case cases[] = {
      {"the worked example: 86000 + 68000 + 375 + 4020", 1000, 800, 5, {10, 20}, 158395},
      {"swapping the first point's coordinates keeps it", 1000, 800, 5, {20, 10}, 158395},
      {"the count weighs 75", 1000, 800, 6, {10, 20}, 158470},
      {"only the sum of the first point counts", 1000, 800, 5, {0, 30}, 158395},
      {"32-bit wrap on overflow", 2147483647, -5, 1000, {2147483647, 1}, 74489},
      {"all zero", 0, 0, 0, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(boardChecksum(c.extentX, c.extentY, c.count, c.first), c.expected);
  }
}

// Integers skip leading blanks, take an optional sign and stop at the first non-digit, and digits
// beyond 32 bits wrap. A failed read leaves its target unchanged. Words are blank-separated and
// cut to the given length.
TEST(ScanStream, FormattedInputRules) {
  ScanStream in{"  -12\t+7 0x9 abc\r\n 4294967297 99999999999 - 5 word"};
  int32_t v = 0;
  ASSERT_TRUE(in.readInt(v));
  EXPECT_EQ(v, -12);
  ASSERT_TRUE(in.readInt(v));
  EXPECT_EQ(v, 7);
  // Here 0 is read and the x, which is not a digit, ends the number.
  ASSERT_TRUE(in.readInt(v));  // "0x9": the digits stop at the x
  EXPECT_EQ(v, 0);
  v = 55;
  EXPECT_FALSE(in.readInt(v));  // the x is left for the next read
  EXPECT_EQ(v, 55);
  char word[80];
  ASSERT_TRUE(in.readWord(word, 79));
  EXPECT_STREQ(word, "x9");
  ASSERT_TRUE(in.readWord(word, 2));  // cut to the buffer, the whole word consumed
  EXPECT_STREQ(word, "ab");
  // 4294967297 is 2^32 + 1, so only the 1 survives the wrap.
  ASSERT_TRUE(in.readInt(v));
  EXPECT_EQ(v, 1);  // 2^32 + 1 wraps
  ASSERT_TRUE(in.readInt(v));
  EXPECT_EQ(v, static_cast<int32_t>(99999999999LL & 0xffffffff));
  // The lone "-" is consumed by the failed read, so the next read finds the 5.
  EXPECT_FALSE(in.readInt(v));  // a sign without digits
  ASSERT_TRUE(in.readInt(v));
  EXPECT_EQ(v, 5);
  ASSERT_TRUE(in.readWord(word, 79));
  EXPECT_STREQ(word, "word");
  EXPECT_TRUE(in.eof());  // the word ran into the end
  EXPECT_FALSE(in.readWord(word, 79));
  EXPECT_STREQ(word, "word");  // a failed read leaves the buffer
  // rewind clears the end flag and returns to the first character.
  in.rewind();
  EXPECT_FALSE(in.eof());
  ASSERT_TRUE(in.readInt(v));
  EXPECT_EQ(v, -12);
}

// A read that stops at a delimiter leaves the end flag clear; only the next read, which finds
// nothing, sets it.
TEST(ScanStream, EndOfFileIsSetOnlyByAReadIntoTheEnd) {
  ScanStream in{"5\n"};
  int32_t v = 0;
  ASSERT_TRUE(in.readInt(v));
  EXPECT_FALSE(in.eof());  // stopped at the line end
  EXPECT_FALSE(in.readInt(v));
  EXPECT_TRUE(in.eof());
  ScanStream dos{"7 8\x1a 9"};  // Ctrl-Z ends a file written on DOS
  ASSERT_TRUE(dos.readInt(v));
  ASSERT_TRUE(dos.readInt(v));
  EXPECT_EQ(v, 8);
  // The 9 after the Ctrl-Z is never reached.
  EXPECT_FALSE(dos.readInt(v));
}

// A small board: a 5-point outline with extents 1000 x 800 whose first point is (10, 20).
const char* const kSmallBoard =
    "158395\n"
    "BRDOUT: 5 1000 800\n10 20  990 20  990 780  10 780  10 20\n"
    "NETS: 3\n7 GND\n2 VCC\n9 A0\n"
    "PINS: 4\n100 100 1 1\n200 100 2 1\n300 300 3 0\n400 300 1 2\n"
    "PARTS: 2\nU1 50 50 250 150 0 1\nR7 420 320 280 280 2 2\n"
    "NAILS: 2\n12 100 110 1 2\n18 400 310 3 1\n";

// Every open writes the same file name into the same folder, so each load in a test replaces the
// file the last one read.
class BoardFileTest : public ::testing::Test {
 protected:
  // Loads `content` and keeps the result and the message lines it gives; returns whether the
  // board loaded.
  bool open(std::string_view content, std::string_view name = "board.brd") {
    path = folder.write(name, content);
    load = board.open(path);
    // The report lines are built from the path and the result alone, so a test can compare them
    // without a window.
    lines = loadReportLines(path, load);
    return load.loaded();
  }

  TempFolder folder;
  // This persists across open calls within a test; cases that need a fresh start assign Board{}
  // first.
  Board board;
  BoardLoad load;
  std::vector<std::string> lines;
  std::string path;
};

TEST_F(BoardFileTest, LoadsEverySectionAndReportsEachStep) {
  ASSERT_TRUE(open(kSmallBoard));
  const BoardTables& t = *board.tables;
  EXPECT_TRUE(t.loaded);
  // The first report line names the path between the prefix and the suffix; a clean load adds only
  // the OK line after it.
  const std::string loadLine = std::string{kLoadFilePrefix}.append(path).append(kLoadFileSuffix);
  EXPECT_EQ(lines, (std::vector<std::string>{loadLine, std::string{kLoadOk}}));
  EXPECT_EQ(board.view.defaultSize, 2);  // read from the new board's default-size file

  EXPECT_EQ(t.checksum, 158395);
  EXPECT_EQ(t.outlineCount, 5);
  EXPECT_EQ(t.outline[2].x, 990);
  EXPECT_EQ(t.outline[2].y, 780);
  EXPECT_EQ(board.view.extentX, 1000);
  EXPECT_EQ(board.view.extentY, 800);
  // The record's own numbers (7, 2, 9) play no part: the position is the net number.
  EXPECT_EQ(t.netCount, 3);
  EXPECT_EQ(t.nets[1].name, "GND");
  EXPECT_EQ(t.nets[2].name, "VCC");
  EXPECT_EQ(t.nets[3].name, "A0");
  EXPECT_EQ(t.pinCount, 4);
  EXPECT_EQ(t.pins[2].x, 300);
  EXPECT_EQ(t.pins[2].net, 3);
  // The file's side 0 for this pin reads as Both; the part and nail below show that 2 is Bottom
  // and 1 is Top.
  EXPECT_EQ(t.pins[2].side, Side::Both);
  EXPECT_EQ(t.partCount, 2);
  EXPECT_EQ(t.parts[1].name, "R7");
  EXPECT_EQ(t.parts[1].x1, 420);
  EXPECT_EQ(t.parts[1].y2, 280);
  // R7's record is name, x1, y1, x2, y2, first pin and side, so its 2 names the pin its part
  // starts at.
  EXPECT_EQ(t.parts[1].firstPin, 2);
  EXPECT_EQ(t.parts[1].side, Side::Bottom);
  // The file's order is number, x, y, net, side.
  EXPECT_EQ(t.nailCount, 2);
  EXPECT_EQ(t.nails[1].number, 18);
  EXPECT_EQ(t.nails[1].x, 400);
  EXPECT_EQ(t.nails[1].y, 310);
  EXPECT_EQ(t.nails[1].net, 3);
  EXPECT_EQ(t.nails[1].side, Side::Top);
  // R7 starts at pin 2, so pin 3 falls to part 1.
  EXPECT_EQ(findPinPart(t, 3).part, 1);  // the ownership index is built
}

TEST_F(BoardFileTest, AWrongChecksumStopsAfterTheOutline) {
  std::string content = kSmallBoard;
  // The first six characters are the checksum line, now one off from what the outline weighs.
  content.replace(0, 6, "158396");
  EXPECT_FALSE(open(content));
  EXPECT_FALSE(board.tables->loaded);
  EXPECT_EQ(load.outcome, BoardLoadOutcome::NotBoardFile);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       std::string{kLoadFilePrefix}.append(path).append(kLoadFileSuffix),
                       std::string{kNotBoardFilePrefix}.append(path).append(kNotBoardFileSuffix)}));
  EXPECT_EQ(board.tables->outlineCount, 5);  // the outline already holds the new file's values
  // Nothing after the outline is read once the checksum fails.
  EXPECT_EQ(board.tables->pinCount, 0);
  // A rejected load leaves no board.con beside the file.
  EXPECT_FALSE(std::filesystem::exists(folder.file("board.con")));
}

// The smallest board file with an outline: no points, extents 0, so its checksum is 0.
const std::string kNoOutline = "0 BRDOUT: 0 0 0\n";

// A keyword is an upper-case word ending in a colon, matched only as a whole blank-separated
// token.
TEST_F(BoardFileTest, KeywordsMatchWholeTokensOnly) {
  struct Case {
    const char* why;
    std::string content;
    bool loads;
    int32_t netCount;
  };
  const Case cases[] = {
      {"lower case is not a keyword: without an outline no board file",
       "0 brdout: 0 0 0 NETS: 1 1 A", false, 0},
      {"without the colon neither", "158395 BRDOUT 5 1000 800 10 20", false, 0},
      {"a keyword inside a longer token is no keyword", kNoOutline + "XNETS: 1 1 A NETS:X", true,
       0},
      {"text between sections is skipped", kNoOutline + "hello world NETS: 1 1 A trailing", true,
       1},
      {"a keyword as the last token, without a line end", kNoOutline + "NETS:", true, 0},
      {"a word longer than 79 characters before the keyword",
       kNoOutline +
           "NETS:"
           "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx "
           "NETS: 1 1 A",
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from fresh tables, so a net count of 0 means that this case read none.
    board = Board{};
    EXPECT_EQ(open(c.content), c.loads);
    EXPECT_EQ(board.tables->netCount, c.netCount);
  }
}

TEST_F(BoardFileTest, TheResultNamesTheOutcomeAndTheShortSectionsInFileOrder) {
  ASSERT_TRUE(open(kSmallBoard));
  EXPECT_EQ(load.outcome, BoardLoadOutcome::Loaded);
  EXPECT_TRUE(load.shortSections.empty());
  EXPECT_TRUE(load.readError.empty());

  // The PINS section reads one 4-number record, then fails on "NETS:", giving 1 of 3. NETS reads
  // one number-and-name record, then fails on "PARTS:", giving 1 of 2. A count of −1 reads nothing
  // and is not short. The single nail record is whole.
  ASSERT_TRUE(open(kNoOutline + "PINS: 3 1 1 1 1\nNETS: 2 1 A\nPARTS: -1\nNAILS: 1 1 1 1 1 1\n"));
  EXPECT_EQ(load.shortSections,
            (std::vector<ShortSection>{{kPinsKeyword, 1, 3}, {kNetsKeyword, 1, 2}}));

  // Without BRDOUT the load stops before any section, so no short section is named.
  EXPECT_FALSE(open("0 NETS: 1 1 A"));
  EXPECT_EQ(load.outcome, BoardLoadOutcome::NotBoardFile);
  EXPECT_TRUE(load.shortSections.empty());
}

TEST_F(BoardFileTest, SectionsStandInAnyOrderButNailsFollowParts) {
  // The checksum matches kSmallBoard's because only the extents, count and first point weigh, and
  // those are the same; the other points are zero.
  const std::string outline = "158395 BRDOUT: 5 1000 800 10 20 0 0 0 0 0 0 0 0\n";
  // With NAILS before PARTS, no nail is found. PINS standing last is still read.
  ASSERT_TRUE(open(outline + "NAILS: 1 5 1 1 1 1\nPARTS: 1 U1 0 0 1 1 0 1\nPINS: 1 1 2 1 1\n"));
  EXPECT_EQ(board.tables->pinCount, 1);
  EXPECT_EQ(board.tables->partCount, 1);
  EXPECT_EQ(board.tables->nailCount, 0);  // the nail search starts after the parts

  ASSERT_TRUE(open(outline + "PARTS: 1 U1 0 0 1 1 0 1\nNAILS: 1 5 1 1 1 1\n"));
  EXPECT_EQ(board.tables->nailCount, 1);
  // Only the first occurrence of a section is read.
  ASSERT_TRUE(open(outline + "PINS: 1 1 1 1 1\nPINS: 2 2 2 2 2 2 2 2 2\n"));
  EXPECT_EQ(board.tables->pinCount, 1);
}

// What a table holds after a load: its count, and nothing but zero beyond it.
struct Counts {
  int32_t outline, nets, pins, parts, nails;
};

// This compares every entry from `from` to the table's end byte for byte against a
// value-initialized entry. A static object is zero-initialized first, so its padding is zero as
// well.
template <typename Entry, std::size_t N>
bool zeroFrom(const std::array<Entry, N>& table, std::size_t from) {
  static const Entry kZero{};
  for (std::size_t i = from; i < N; ++i) {
    if (std::memcmp(&table[i], &kZero, sizeof(Entry)) != 0) return false;
  }
  return true;
}

void expectOnly(const BoardTables& t, const Counts& c) {
  EXPECT_EQ(t.outlineCount, c.outline);
  EXPECT_EQ(t.netCount, c.nets);
  EXPECT_EQ(t.pinCount, c.pins);
  EXPECT_EQ(t.partCount, c.parts);
  EXPECT_EQ(t.nailCount, c.nails);
  // A record cut short may leave the fields it reached just beyond its table's count; nothing
  // reads them. Past that, every entry is as at program start.
  EXPECT_TRUE(zeroFrom(t.outline, c.outline + 1));
  // Nets are numbered from 1, so a count of n fills 1..n. A cut record can touch n+1, so zero is
  // checked from n+2.
  EXPECT_TRUE(zeroFrom(t.nets, c.nets + 2));
  EXPECT_TRUE(zeroFrom(t.pins, c.pins + 1));
  EXPECT_TRUE(zeroFrom(t.parts, c.parts + 1));
  EXPECT_TRUE(zeroFrom(t.nails, c.nails + 1));
  // A load clears the marks of every entry within the new counts, not just past them.
  for (int32_t i = 0; i < c.pins; ++i) EXPECT_FALSE(t.pins[i].marked || t.pins[i].markSlot);
  for (int32_t i = 0; i < c.parts; ++i) EXPECT_FALSE(t.parts[i].marked);
  for (int32_t i = 0; i < c.nails; ++i) EXPECT_FALSE(t.nails[i].marked || t.nails[i].markSlot);
}

TEST_F(BoardFileTest, ALoadShowsOnlyWhatTheChosenFileHolds) {
  const std::string outline = "158395\nBRDOUT: 5 1000 800\n10 20  990 20  990 780  10 780  10 20\n";
  const std::string nets = "NETS: 3\n7 GND\n2 VCC\n9 A0\n";
  const std::string pins = "PINS: 4\n100 100 1 1\n200 100 2 1\n300 300 3 0\n400 300 1 2\n";
  const std::string parts = "PARTS: 2\nU1 50 50 250 150 0 1\nR7 420 320 280 280 2 2\n";
  const std::string nails = "NAILS: 2\n12 100 110 1 2\n18 400 310 3 1\n";
  struct Case {
    const char* why;
    std::string content;
    bool loads;
    std::vector<std::string> lines;  // between "Load file ..." and "OK."
    Counts counts;
  };
  // The expected lines use $ for the file's path, which is filled in below.
  const Case cases[] = {
      {"a missing section is an empty table, without a line",
       outline + pins + parts + nails,
       true,
       {},
       {5, 0, 4, 2, 2}},
      {"an outline point that does not match: the checksum still holds",
       "158395 BRDOUT: 5 1000 800 10 20 990 x 990 780\n" + nets,
       true,
       {"BRDOUT: 1 of 5 records read."},
       {1, 3, 0, 0, 0}},
      {"a net record that does not match",
       outline + "NETS: 3 7 GND x VCC 9 A0\n" + pins + parts,
       true,
       {"NETS: 1 of 3 records read."},
       {5, 1, 4, 2, 0}},
      {"a pin record that does not match",
       outline + "PINS: 4 100 100 1 1 200 x 2 1\n" + parts,
       true,
       {"PINS: 1 of 4 records read."},
       {5, 0, 1, 2, 0}},
      {"a part record that does not match ends the parts; the nails are still found after it",
       outline + "PARTS: 2 U1 50 50 250 150 0 1 R7 420 oops 280 280 2 2\n" + nails,
       true,
       {"PARTS: 1 of 2 records read."},
       {5, 0, 0, 1, 2}},
      {"a nail record that does not match",
       outline + parts + "NAILS: 2 12 100 110 1 2 18 -x\n",
       true,
       {"NAILS: 1 of 2 records read."},
       {5, 0, 0, 2, 1}},
      {"a file cut short inside the pins",
       outline + nets + "PINS: 4\n100 100 1 1\n200 10",
       true,
       {"PINS: 1 of 4 records read."},
       {5, 3, 1, 0, 0}},
      {"lines in the order the sections stand in the file",
       outline + "PINS: 3 1 1 1 1\nNETS: 2 1 A\nPARTS: -1\n",
       true,
       {"PINS: 1 of 3 records read.", "NETS: 1 of 2 records read."},
       {5, 1, 1, 0, 0}},
      {"no outline section: no board file",
       "0 " + nets + pins,
       false,
       {"Specified file $ is not a Plexaro Brd File."},
       {0, 0, 0, 0, 0}},
      {"an empty file is no board file",
       "",
       false,
       {"Specified file $ is not a Plexaro Brd File."},
       {0, 0, 0, 0, 0}},
      {"a smaller board after a larger one",
       "0 BRDOUT: 0 0 0 PINS: 1 9 9 1 1 NETS: 1 1 Z",
       true,
       {},
       {0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The board before: loaded and marked everywhere.
    board = Board{};
    ASSERT_TRUE(open(kSmallBoard));
    BoardTables& t = *board.tables;
    for (int32_t i = 0; i < t.pinCount; ++i) {
      t.pins[i].marked = true;
      t.pins[i].markSlot = 2;
    }
    for (int32_t i = 0; i < t.partCount; ++i) t.parts[i].marked = true;
    for (int32_t i = 0; i < t.nailCount; ++i) {
      t.nails[i].marked = true;
      t.nails[i].markSlot = 3;
    }

    EXPECT_EQ(open(c.content), c.loads);
    // The tables' loaded flag follows the outcome, false for a file that is not a board file.
    EXPECT_EQ(t.loaded, c.loads);
    std::vector<std::string> expected{"Load file " + path + " ........."};
    for (std::string line : c.lines) {
      // This replaces the $ with the path.
      if (const std::size_t at = line.find('$'); at != std::string::npos) line.replace(at, 1, path);
      expected.push_back(line);
    }
    // OK closes the lines only for a file that loaded.
    if (c.loads) expected.emplace_back("OK.");
    EXPECT_EQ(lines, expected);
    expectOnly(t, c.counts);
  }
}

TEST_F(BoardFileTest, TheLastWordOfTheFileBeforeIsNoKeywordOfTheNext) {
  // A file that ends in its keyword loads as an empty board; the next file has no sections,
  // and the loader's word buffer must not find "BRDOUT:" in it from the file before.
  ASSERT_TRUE(open("0 BRDOUT:"));
  // The next file has only a checksum, so no BRDOUT token exists in it.
  EXPECT_FALSE(open("0\n"));
  EXPECT_EQ(lines.back(), "Specified file " + path + " is not a Plexaro Brd File.");
}

TEST_F(BoardFileTest, CountsNamesAndWordsNeverOverrunTheirFields) {
  const std::string longName(40, 'N');
  // 10000 nets overflow the table: numbered from 1, it holds kNetCapacity − 1, and the report line
  // shows 9999 read.
  std::string manyNets = "NETS: 10000";
  for (int i = 1; i <= 10000; ++i) manyNets += " " + std::to_string(i) + " N" + std::to_string(i);
  std::string manyNails = "NAILS: 99999";
  // Three records more than the nail table holds, each 5 numbers, so the table fills and the rest
  // go unread.
  for (int i = 0; i < kNailCapacity + 3; ++i) manyNails += " 1 2 3 4 5";
  ASSERT_TRUE(open(kNoOutline + manyNets + "\nPINS: -4\nPARTS: 1 " + longName + " 1 2 3 4 0 1\n" +
                   manyNails));
  const BoardTables& t = *board.tables;
  EXPECT_EQ(t.netCount, kNetCapacity - 1);
  EXPECT_EQ(t.nets[kNetCapacity - 1].name, "N9999");
  EXPECT_EQ(t.pinCount, 0);  // a count below zero reads nothing
  // The 40-character name keeps its first 19 characters, and the record's numbers after it still
  // land in place, with y2 at 4.
  EXPECT_EQ(t.parts[0].name, longName.substr(0, 19));
  EXPECT_EQ(t.parts[0].y2, 4);
  EXPECT_EQ(t.nailCount, kNailCapacity);
  EXPECT_EQ(t.nails[kNailCapacity - 1].side, static_cast<Side>(5));  // kept as the file holds it
  EXPECT_EQ(lines[1], "NETS: 9999 of 10000 records read.");
  EXPECT_EQ(lines[2], "NAILS: 5000 of 99999 records read.");

  // A long name is cut, the record whole all the same.
  ASSERT_TRUE(open(kNoOutline + "NETS: 2 1 " + longName + " 2 B"));
  EXPECT_EQ(t.nets[1].name, longName.substr(0, 19));
  EXPECT_EQ(t.nets[2].name, "B");

  // The header's count alone decides how many records are read: here they swallow the nail
  // section, which the nail search then no longer finds.
  ASSERT_TRUE(open(kNoOutline + "PARTS: 7000 A 1 1 1 1 0 1 NAILS: 1 1 1 1 1 1"));
  // "A 1 1 1 1 0 1" is the first part and "NAILS: 1 1 1 1 1 1" the second, named "NAILS:". The
  // file then ends at 2 of 7000.
  EXPECT_EQ(t.partCount, 2);
  EXPECT_EQ(t.parts[1].name, "NAILS:");
  EXPECT_EQ(t.nailCount, 0);
  EXPECT_EQ(lines[1], "PARTS: 2 of 7000 records read.");
}

TEST_F(BoardFileTest, AFileThatCannotBeReadIsReportedWithTheSystemsReason) {
  struct Case {
    std::string path;
    const char* reason;
  };
  // The reasons are the system's error texts for ENOENT and EISDIR.
  std::vector<Case> cases = {{folder.file("missing.brd"), "No such file or directory"},
                             {folder.path().string(), "Is a directory"}};
  // Permissions do not hold back the superuser.
  if (::geteuid() != 0) {
    const std::string locked = folder.write("locked.brd", kSmallBoard);
    // Removing every permission bit makes the open fail with EACCES.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    cases.push_back({locked, "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const BoardLoad failed = board.open(c.path);
    EXPECT_EQ(failed.outcome, BoardLoadOutcome::CannotRead);
    EXPECT_EQ(failed.readError, c.reason);
    // A failed open reports two lines: the fixed cannot-open text, then "path: reason".
    EXPECT_EQ(loadReportLines(c.path, failed),
              (std::vector<std::string>{std::string{kCannotOpenBoard}, c.path + ": " + c.reason}));
  }
}

TEST(ResetForOpen, ClearsWhatOpenStartsFrom) {
  Board board;
  board.tables->loaded = true;
  board.tables->checksum = 9;
  board.tables->pinCount = 3;
  board.tables->pins[2] = {1, 2, 3, Side::Top, 2, true};
  board.tables->nets[1].name.assign("GND");
  board.state.showAllPartNames = board.state.showAllNailNumbers = true;
  board.view.rotationStep = 3;
  board.view.rotationAngle = 4.712389f;
  board.view.currentSide = Side::Bottom;
  // This puts the tables, view and state back to what a fresh open starts from: counts, checksum,
  // entries, names, marks, show-all flags, rotation and side.
  resetForOpen(*board.tables, board.view, board.state);
  EXPECT_FALSE(board.tables->loaded);
  EXPECT_EQ(board.tables->checksum, 0);
  EXPECT_EQ(board.tables->pinCount, 0);
  EXPECT_EQ(board.tables->pins[2].x, 0);
  EXPECT_FALSE(board.tables->pins[2].marked);
  EXPECT_EQ(board.tables->nets[1].name, "");
  EXPECT_FALSE(board.state.showAllPartNames || board.state.showAllNailNumbers);
  EXPECT_EQ(board.view.rotationStep, 0);
  EXPECT_EQ(board.view.rotationAngle, 0.0f);
  EXPECT_EQ(board.view.currentSide, Side::Top);
}

}  // namespace
}  // namespace plexaro
