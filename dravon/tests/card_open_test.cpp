/*
 * Tests opening a card: parsing parts-list header and part lines, fillIn placeholders, naming of
 * sibling files, card folders taken from the environment, and openCard end to end in a temporary
 * folder. The OpenCard fixture writes a two-part x.lst and an x.DCA CAD export. The first open
 * converts them into an x.QDX cache and reports kConverted, which does not count as opened. A
 * second open reads that cache and loads PDF links from x.PDL. Each failure test checks the
 * status, a message built with fillIn from the same constants, and what the card and links hold
 * afterwards.
 */
#include "dravon/card/card_open.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/card/pdf_link_file.h"
#include "dravon/card/text_fields.h"
#include "dravon/tests/card_test_support.h"

namespace dravon {
namespace {

using testing::CadFixture;
using testing::partLine;
using testing::partsList;
using testing::ProgressLog;
using testing::TempFolder;

TEST(PartsList, HeaderFieldsAndPartLines) {
  struct Case {
    const char* why;
    std::string line;
    bool entry;
    PartsListEntry expected;
  };
  // partLine takes the column 1 flag, refDes, part number, description, total line length and the
  // text for columns 145-146. Expected fields are padded to 5, 7 and 25 characters.
  const std::vector<Case> cases = {
      {"123 characters give no entry", partLine(' ', "R1", "1001-47", "RES", 123), false, {}},
      {"124 characters give an entry with pNumber 0",
       partLine(' ', "R1", "1001-47", "RES 4K7", 124),
       true,
       {0, "R1   ", "1001-47", "RES 4K7                  ", 0}},
      {"144 characters: columns 145-146 do not exist yet",
       partLine(' ', "R1", "1001-47", "RES", 144),
       true,
       {0, "R1   ", "1001-47", "RES                      ", 0}},
      {"146 characters take pNumber from columns 145 and 146",
       partLine(' ', "R1", "1001-47", "RES", 146, "42"),
       true,
       {0, "R1   ", "1001-47", "RES                      ", 42}},
      {"pNumber is cut to 8 bits only after parsing two columns",
       partLine(' ', "R1", "1001-47", "RES", 150, "-7"),
       true,
       {0, "R1   ", "1001-47", "RES                      ", -7}},
      {"$ in column 1 is not assembled",
       partLine('$', "C3", "1012-33", "CAP", 124),
       true,
       {1, "C3   ", "1012-33", "CAP                      ", 0}},
      {"NO_ASM in columns 8-13 whatever column 14 holds",
       partLine(' ', "C3", "NO_ASMX", "CAP", 124),
       true,
       {1, "C3   ", "NO_ASMX", "CAP                      ", 0}},
      {"PADONLY in columns 8-14",
       partLine(' ', "C3", "PADONLY", "CAP", 124),
       true,
       {1, "C3   ", "PADONLY", "CAP                      ", 0}},
      {"PADONL alone is assembled",
       partLine(' ', "C3", "PADONL", "CAP", 124),
       true,
       {0, "C3   ", "PADONL ", "CAP                      ", 0}},
      {"a blank column 16 gives 7 blanks whatever follows",
       partLine(' ', "U1", "3310-08", " IC MCU", 124),
       true,
       {0, "U1   ", "3310-08", "       ", 0}},
  };
  // Each case is the only part line in its parts list, so a card gets at most one entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Card card;
    readPartsList(card, partsList({c.line}));
    // This is an ASSERT, so a wrong count ends the test before listEntries[0] is read.
    ASSERT_EQ(card.listEntries.size(), c.entry ? 1u : 0u);
    if (!c.entry) continue;
    const PartsListEntry& e = card.listEntries[0];
    EXPECT_EQ(e.notAssembled, c.expected.notAssembled);
    EXPECT_EQ(e.refDes, c.expected.refDes);
    EXPECT_EQ(e.partNumber, c.expected.partNumber);
    EXPECT_EQ(e.description, c.expected.description);
    EXPECT_EQ(e.pNumber, c.expected.pNumber);
  }
}

TEST(PartsList, HeaderLinesCrRuleAndTheComponentTexts) {
  Card card;
  // These devices stand in for the previous card's model, which readPartsList must clear.
  card.devices.resize(2);  // the previous card's model goes
  const std::string text = partsList(
      {partLine(' ', "R1", "1001-47", "RES", 124), partLine(' ', "C1", "1012-33", "CAP", 146, "9")},
      std::string(120, 'N'), "PN-12345", "E7");
  readPartsList(card, text);
  // The 120-character name is cut to 100, and "PN-12345" is cut to the 7 characters "PN-1234".
  EXPECT_EQ(card.name, std::string(100, 'N')) << "columns 16 to 115";
  EXPECT_EQ(card.partNumber, "PN-1234");
  EXPECT_EQ(card.ecLevel, "E7");
  EXPECT_TRUE(card.devices.empty());
  EXPECT_EQ(card.componentText(0), "R1    RES                       1001-47 p0");
  // The second part's pNumber 9 comes from columns 145-146 of its 146-character line.
  EXPECT_EQ(card.componentText(1), "C1    CAP                       1012-33 p9");

  // A CR drops the character after it even when that is not a LF.
  readPartsList(card, "1\rXP/N:   ABCDEFG\r\nEC:    CR-RULE\n");
  // After the first CR the X is dropped, so the line is read as "P/N:   ABCDEFG".
  EXPECT_EQ(card.partNumber, "ABCDEFG");
  EXPECT_EQ(card.ecLevel, "CR-RULE");

  // With only two lines there are no entries. The name from the previous read is reset to empty,
  // yet P/N is still taken.
  readPartsList(card, "short\nP/N:   ABC\n");
  EXPECT_EQ(card.partNumber, "ABC");
  EXPECT_EQ(card.name, "") << "fewer than 5 lines";
  EXPECT_TRUE(card.listEntries.empty());
}

TEST(TextFields, FillInReplacesTheOnePlaceholder) {
  struct Case {
    const char* why;
    std::string_view format;
    std::string expected;
  };
  // fillIn replaces only the first %1 or %s and inserts the value as it is. A lone % as in "100%
  // sure" is not a placeholder.
  for (const Case& c : {
           Case{"the file errors' %1", "Access to %1 was denied.", "Access to a/b%s was denied."},
           Case{"the program's own %s", "[%s] Not Found ", "[a/b%s] Not Found "},
           Case{"only the first placeholder", "%s and %1", "a/b%s and %1"},
           Case{"at the very end", "x %1", "x a/b%s"},
           Case{"none: the format as it is", "100% sure", "100% sure"},
       }) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fillIn(c.format, "a/b%s"), c.expected) << "the value is never scanned";
  }
}

TEST(SiblingFiles, NamesAndFolders) {
  struct Case {
    const char* why;
    std::string path;
    std::string cache;
    std::string folder;
  };
  // siblingPath replaces everything from the last dot. For "/cards/v1.2/x" that dot is in a folder
  // name, so "2/x" is cut off. folderOf keeps everything up to and including the last slash.
  for (const Case& c : {
           Case{"ordinary card", "/cards/x.lst", "/cards/x.QDX", "/cards/"},
           Case{"only the last dot counts", "/cards/x.y.lst", "/cards/x.y.QDX", "/cards/"},
           Case{"a dot only in a folder name lands in its parent", "/cards/v1.2/x", "/cards/v1.QDX",
                "/cards/"},
           Case{"no dot at all gets one", "/cards/x", "/cards/x.QDX", "/cards/"},
       }) {
    SCOPED_TRACE(c.why);
    const std::string cache = siblingPath(c.path, kCardCacheExtension);
    EXPECT_EQ(cache, c.cache);
    EXPECT_EQ(folderOf(cache), c.folder);
  }
}

TEST(SiblingFiles, CardFoldersFromTheEnvironment) {
  ::unsetenv("DRAVON_CARD_FOLDERS");
  EXPECT_EQ(cardFolders(),
            (std::vector<std::string>{"/mnt/d/Ulvane/dravon/", "/mnt/c/Ulvane/dravon/"}));
  ::setenv("DRAVON_CARD_FOLDERS", "/a/:/b::/c", 1);
  EXPECT_EQ(cardFolders(), (std::vector<std::string>{"/a/", "/b/", "/c/"}));
  ::setenv("DRAVON_CARD_FOLDERS", "", 1);
  EXPECT_TRUE(cardFolders().empty()) << "set but empty: nowhere";
  ::unsetenv("DRAVON_CARD_FOLDERS");
}

// A card folder with its parts list and CAD export, and a card to open it into.
class OpenCard : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resolution 1 is what makes the large card fail in ACardTooLargeForItsImagesIsNotConverted.
    // U1 is assembled and R1 carries the $ flag.
    card.resolution = 1;
    list = cards.write("x.lst", partsList({partLine(' ', "U1", "3310-08", "IC", 124),
                                           partLine('$', "R1", "1001-47", "RES", 124)},
                                          "CARD A", "PN-B", "EC-C"));
    cards.write("x.DCA", CadFixture{}.text());
  }
  OpenOutcome open(const std::string& path) {
    // The temporary folder is the only card folder, so conversion is allowed there, and progress
    // records every status text.
    return openCard(card, links, path, {cards.folder()}, &progress);
  }
  // After a failed open past the parts list no link file can be written.
  void expectNoLinks() const {
    EXPECT_TRUE(links.filePath.empty() && links.links.empty()) << "nothing to write through";
  }

  TempFolder cards;
  std::string list;
  Card card;
  PdfLinks links;
  ProgressLog progress;
};

// The outcome of every way an open ends: its status, its message and what it leaves.
TEST_F(OpenCard, ConvertsOnceThenOpensTheCache) {
  // x.PDL holds one link. It is read only when the cache is opened, not on conversion.
  cards.write("x.PDL", "U1,u1.pdf\n");
  const OpenOutcome converted = open(list);
  EXPECT_EQ(converted.status, OpenStatus::kConverted);
  EXPECT_FALSE(converted.opened());
  EXPECT_TRUE(converted.message.empty());
  EXPECT_EQ(converted.path, list);
  EXPECT_TRUE(std::filesystem::exists(cards.file("x.QDX")));
  // The cache is complete, and no .tmp file is left beside it.
  EXPECT_FALSE(std::filesystem::exists(cards.file("x.QDX.tmp")));
  EXPECT_EQ(card.devices.size(), 2u) << "the converted model stays in memory";
  expectNoLinks();

  // The cache now exists, so this open reads it instead of converting.
  const OpenOutcome opened = open(list);
  EXPECT_EQ(opened.status, OpenStatus::kOpened);
  EXPECT_TRUE(opened.opened());
  EXPECT_TRUE(opened.message.empty());
  EXPECT_EQ(opened.path, list);
  EXPECT_EQ(cardTitle(card, opened.path), "CARD A" + std::string(kPartNumberLabel) + "PN-B" +
                                              std::string(kEcLevelLabel) + "EC-C");
  EXPECT_EQ(links.cardFolder, cards.folder());
  EXPECT_EQ(links.filePath, cards.file("x.PDL"));
  EXPECT_EQ(links.links.size(), 1u);
  ASSERT_EQ(card.devices.size(), 2u);
  EXPECT_EQ(card.devices[1].notAssembled, 1) << "R1 is marked with $";
  // Reading PDF links is the last status text reported.
  EXPECT_EQ(progress.statusTexts.back(), kReadingPdfLinks);
}

TEST_F(OpenCard, OutsideTheCardFoldersNothingIsConverted) {
  // The temporary folder is not in the list, and no progress log is passed.
  const OpenOutcome outcome = openCard(card, links, list, {"/mnt/d/Ulvane/dravon/"});
  EXPECT_EQ(outcome.status, OpenStatus::kNotConvertible);
  EXPECT_TRUE(outcome.message.empty());
  EXPECT_FALSE(std::filesystem::exists(cards.file("x.QDX")));
  EXPECT_EQ(card.listEntries.size(), 2u) << "the parts list was read";
  EXPECT_TRUE(card.devices.empty());
  expectNoLinks();

  std::string upper = cards.folder();
  // The folder is upper-cased so the check shows that folder comparison is case-sensitive.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(openCard(card, links, list, {upper}).status, OpenStatus::kNotConvertible)
      << "folders compare case-sensitively";
  EXPECT_FALSE(std::filesystem::exists(cards.file("x.QDX")));
}

TEST_F(OpenCard, AMissingPartsListGivesTheFileErrorAndKeepsTheCard) {
  // A card is opened first so the failed open can be shown to leave it alone.
  ASSERT_EQ(open(list).status, OpenStatus::kConverted);
  ASSERT_TRUE(open(list).opened());
  const OpenOutcome outcome = open(cards.file("gone.lst"));
  EXPECT_EQ(outcome.status, OpenStatus::kPartsListUnreadable);
  EXPECT_EQ(outcome.message, fillIn(kFileNotFound, cards.file("gone.lst")));
  EXPECT_EQ(card.devices.size(), 2u);
  EXPECT_EQ(card.name, "CARD A");
  EXPECT_EQ(links.filePath, cards.file("x.PDL")) << "the open card's links stay writable";
  // Opening a folder fails with the access-denied text, filled with outcome.path.
  const OpenOutcome folder = open(cards.folder());
  EXPECT_EQ(folder.status, OpenStatus::kPartsListUnreadable) << "a folder is no parts list";
  EXPECT_EQ(folder.message, fillIn(kFileAccessDenied, folder.path));
}

TEST_F(OpenCard, FailuresOfTheConversion) {
  // A CAD export cut short fails the conversion. The parts list already read is dropped, and no
  // cache is written.
  cards.write("x.DCA", "$H cut short\r\n");
  EXPECT_EQ(open(list).status, OpenStatus::kConversionFailed);
  EXPECT_TRUE(card.listEntries.empty());
  expectNoLinks();
  EXPECT_FALSE(std::filesystem::exists(cards.file("x.QDX")));

  std::filesystem::remove(cards.file("x.DCA"));
  const OpenOutcome missing = open(list);
  EXPECT_EQ(missing.status, OpenStatus::kConversionFailed) << "no CAD export at all";
  EXPECT_TRUE(missing.message.empty());
  EXPECT_TRUE(card.listEntries.empty());

  CadFixture noShape;
  // This device names a shape that the fixture's export lacks. The reader's message carries the
  // five-character padded name.
  noShape.devices.push_back("U12,5,5,1,0,0,0,0,0,0;");
  cards.write("x.DCA", noShape.text());
  const OpenOutcome shapeless = open(list);
  EXPECT_EQ(shapeless.status, OpenStatus::kConversionFailed);
  EXPECT_EQ(shapeless.message, fillIn(kDeviceShapeNotFound, "U12  ")) << "the reader's message";
  EXPECT_TRUE(card.devices.empty() && card.listEntries.empty());
}

TEST_F(OpenCard, ACardTooLargeForItsImagesIsNotConverted) {
  // 30060 x 30060 card units: 10.8 GB of side images at resolution 1, 75 MB at 12.
  CadFixture big;
  big.lines = {"OUTLINE,1,10,3,1,<(0,0,30000,0)>;", "OUTLINE,1,10,3,1,<(30000,0,30000,30000)>;",
               "OUTLINE,1,10,3,1,<(30000,30000,0,30000)>;"};
  cards.write("x.DCA", big.text());
  const OpenOutcome outcome = open(list);
  EXPECT_EQ(outcome.status, OpenStatus::kConversionFailed);
  EXPECT_EQ(outcome.message, fillIn(kCardTooLarge, cards.file("x.DCA")));
  EXPECT_FALSE(std::filesystem::exists(cards.file("x.QDX"))) << "no cache is written";
  EXPECT_TRUE(card.devices.empty() && card.listEntries.empty()) << "nothing is kept";

  // At resolution 12 the card converts, and the image rectangle is 30060 / 12 = 2505 units on each
  // side.
  card.resolution = 12;
  EXPECT_EQ(open(list).status, OpenStatus::kConverted);
  const OpenOutcome opened = open(list);
  EXPECT_TRUE(opened.opened());
  EXPECT_TRUE(opened.message.empty());
  EXPECT_EQ(card.imageRect, (CardRect{0, 0, 30060 / 12, 30060 / 12}));
}

TEST_F(OpenCard, ABrokenCacheFailsWithItsMessage) {
  ASSERT_EQ(open(list).status, OpenStatus::kConverted);
  ASSERT_TRUE(open(list).opened());
  // The cache is overwritten with four bytes that the reader cannot read through. The message is
  // kArchivePastEnd with the cache path, and the model is cleared.
  cards.write("x.QDX", std::string("\x01\x00\xff\xff", 4));
  const OpenOutcome outcome = open(list);
  EXPECT_EQ(outcome.status, OpenStatus::kCacheUnreadable);
  EXPECT_EQ(outcome.message, fillIn(kArchivePastEnd, cards.file("x.QDX")));
  EXPECT_TRUE(card.devices.empty() && card.listEntries.empty());
  expectNoLinks();
}

TEST_F(OpenCard, TitleRules) {
  ASSERT_EQ(open(list).status, OpenStatus::kConverted);
  cards.write("noname.lst", partsList({}, "", "PN-B", "EC-C"));
  // Copying the cache makes this open read it directly, with no conversion.
  std::filesystem::copy_file(cards.file("x.QDX"), cards.file("noname.QDX"));
  const OpenOutcome outcome = open(cards.file("noname.lst"));
  EXPECT_TRUE(outcome.opened());
  EXPECT_EQ(cardTitle(card, outcome.path), "noname.lst")
      << "an empty card name keeps the file name";
}

TEST_F(OpenCard, AnEmptyPartsListIsReadAsOneWithoutEntries) {
  ASSERT_EQ(open(list).status, OpenStatus::kConverted);
  ASSERT_TRUE(open(list).opened());
  // An empty file with a copied cache must still open and clear the previous card's entries.
  cards.write("empty.lst", "");
  std::filesystem::copy_file(cards.file("x.QDX"), cards.file("empty.QDX"));
  EXPECT_TRUE(open(cards.file("empty.lst")).opened());
  EXPECT_TRUE(card.listEntries.empty()) << "no entries of the previous card remain";
  EXPECT_EQ(card.name, "");
  ASSERT_EQ(card.devices.size(), 2u);
  EXPECT_EQ(card.devices[0].notAssembled, 0) << "no entry 0 to take a flag from";
}

TEST_F(OpenCard, ARelativePathNamesTheSameCard) {
  ASSERT_EQ(open(list).status, OpenStatus::kConverted);
  const std::filesystem::path before = std::filesystem::current_path();
  // The working directory is restored before any check runs.
  std::filesystem::current_path(cards.folder());
  const OpenOutcome outcome = open("x.lst");
  std::filesystem::current_path(before);
  EXPECT_TRUE(outcome.opened());
  // outcome.path is the absolute path, the same as list.
  EXPECT_EQ(outcome.path, list);
  EXPECT_EQ(links.filePath, cards.file("x.PDL"));
}

TEST_F(OpenCard, ThePartsListIsNeverWritten) {
  // The write time and bytes are taken before converting and opening, and both must be unchanged
  // afterwards.
  const auto before = std::filesystem::last_write_time(list);
  const std::string bytes = [&] {
    std::string b;
    EXPECT_TRUE(readWholeFile(list, b));
    return b;
  }();
  ASSERT_EQ(open(list).status, OpenStatus::kConverted);
  ASSERT_TRUE(open(list).opened());
  std::string after;
  ASSERT_TRUE(readWholeFile(list, after));
  EXPECT_EQ(after, bytes);
  EXPECT_EQ(std::filesystem::last_write_time(list), before);
}

}  // namespace
}  // namespace dravon
