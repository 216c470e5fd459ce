// The PDF link file: lines read into links, links written back with paths in the card folder
// shortened, the selection of a part's link and the linking of every part of one description.
#include "dravon/card/pdf_link_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dravon/card/card_open.h"
#include "dravon/card/text_fields.h"
#include "dravon/tests/card_test_support.h"

namespace dravon {
namespace {

using testing::CadFixture;
using testing::partLine;
using testing::partsList;
using testing::ProgressLog;
using testing::SmallFileSystem;
using testing::TempFolder;

// The card folder ends in "/". pdfLinkFromLine puts it in front of any path that does not start
// with "/".
constexpr std::string_view kFolder = "/mnt/c/cards/";

// The part is the text before the first comma, cut or padded to five characters. With no comma,
// the part is four blanks and the whole line is the path.
TEST(PdfLinkLine, PartAndPath) {
  struct Case {
    const char* why;
    std::string_view line;
    std::string part;
    std::string path;
  };
  const Case cases[] = {
      {"a file name gets the card folder", "U3,U3.pdf", "U3   ", "/mnt/c/cards/U3.pdf"},
      {"a full path stays", "R12,/data/sheets/res.pdf", "R12  ", "/data/sheets/res.pdf"},
      {"a path relative to the card folder gets it too", "J1,sheets/conn.pdf", "J1   ",
       "/mnt/c/cards/sheets/conn.pdf"},
      {"no comma: empty part padded to four blanks, the line is the path", "U3.pdf", "    ",
       "/mnt/c/cards/U3.pdf"},
      {"no comma and a full path", "/data/x.pdf", "    ", "/data/x.pdf"},
      {"the second comma belongs to the path", "U3,a,b.pdf", "U3   ", "/mnt/c/cards/a,b.pdf"},
      {"a long reference is cut to 5", "U123456,u.pdf", "U1234", "/mnt/c/cards/u.pdf"},
      {"one letter fills to 5", "R,r.pdf", "R    ", "/mnt/c/cards/r.pdf"},
      {"an empty path is the card folder", "C1,", "C1   ", "/mnt/c/cards/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PdfLink link = pdfLinkFromLine(c.line, kFolder);
    EXPECT_EQ(link.part, c.part);
    EXPECT_EQ(link.pdfFile, c.path);
  }
}

// A path is written relative only when it starts with the card folder exactly, in the same case,
// and what follows does not start with "/". Otherwise it would read back from the root.
TEST(PdfLinkLine, PathsWrittenBack) {
  struct Case {
    const char* why;
    std::string path;
    std::string written;
  };
  const Case cases[] = {
      {"inside the card folder: relative", "/mnt/c/cards/U3.pdf", "U3.pdf"},
      {"in a subfolder: relative with the subfolder", "/mnt/c/cards/sheets/U3.pdf",
       "sheets/U3.pdf"},
      {"another folder: in full", "/data/U3.pdf", "/data/U3.pdf"},
      {"the folder in another case: in full", "/mnt/C/Cards/U3.pdf", "/mnt/C/Cards/U3.pdf"},
      {"the folder further in: in full, not cut", "/backup/mnt/c/cards/U3.pdf",
       "/backup/mnt/c/cards/U3.pdf"},
      {"a second slash after the folder: in full, not read back from the root",
       "/mnt/c/cards//U3.pdf", "/mnt/c/cards//U3.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(pdfLinkFileText({PdfLink{"U3   ", c.path}}, kFolder), "U3   ," + c.written + "\n");
    // What is written reads back as the same link.
    const PdfLink back = pdfLinkFromLine("U3   ," + c.written, kFolder);
    EXPECT_EQ(back.pdfFile, c.path);
  }
  EXPECT_EQ(pdfLinkFileText({{"U3   ", "a.pdf"}, {"     ", "/x/b.pdf"}}, ""),
            "U3   ,a.pdf\n     ,/x/b.pdf\n")
      << "no card folder: nothing is shortened; LF only, in order";
}

// A line with nothing before its comma, or without one, gives the part of four blanks; written
// back it must read as four blanks again, not five.
TEST(PdfLinkLine, AnEmptyPartIsWrittenEmpty) {
  // Each of these lines yields the four-blank part. Written back, it must start with "," so that
  // reading it again gives four blanks, not five.
  for (std::string_view line : {"U3.pdf", ",U3.pdf", "/data/x.pdf"}) {
    SCOPED_TRACE(line);
    const PdfLink link = pdfLinkFromLine(line, kFolder);
    ASSERT_EQ(link.part, "    ");
    const std::string text = pdfLinkFileText({link}, kFolder);
    EXPECT_EQ(text.substr(0, 1), ",");
    const PdfLink back = pdfLinkFromLine(splitListLines(text).at(0), kFolder);
    EXPECT_EQ(back.part, link.part);
    EXPECT_EQ(back.pdfFile, link.pdfFile);
  }
  EXPECT_EQ(pdfLinkFromLine("     ,U3.pdf", kFolder).part, "     ") << "five blanks stay five";
  EXPECT_EQ(pdfLinkFileText({{"     ", "/x.pdf"}}, kFolder), "     ,/x.pdf\n");
}

// A converted card with four resistors, three of one description, in a card folder of its own.
class PdfLinkFile : public ::testing::Test {
 protected:
  // In the parts list, R12, R13, R40 and R50 share description "RES 10K 1% 0603", while R20 has
  // another. readPartsList fills card.listEntries, which linkPart uses to find parts of one
  // description. The link file is not created here.
  void SetUp() override {
    readPartsList(card, partsList({partLine(' ', "R12", "1001-47", "RES 10K 1% 0603"),
                                   partLine(' ', "R13", "1001-47", "RES 10K 1% 0603"),
                                   partLine(' ', "R20", "1001-12", "RES 120R 1% 0603"),
                                   partLine(' ', "R40", "1001-47", "RES 10K 1% 0603"),
                                   partLine(' ', "R50", "1001-47", "RES 10K 1% 0603")}));
    links.cardFolder = cards.folder();
    links.filePath = cards.file("x.PDL");
  }
  // A file that cannot be read fails the test here and returns empty text.
  [[nodiscard]] std::string fileText() const {
    std::string text;
    EXPECT_TRUE(readWholeFile(links.filePath, text));
    return text;
  }
  [[nodiscard]] std::vector<std::string> parts() const {
    std::vector<std::string> out;
    for (const PdfLink& l : links.links) out.push_back(l.part);
    return out;
  }

  TempFolder cards;
  Card card;
  PdfLinks links;
  ProgressLog frame;
};

// The file mixes CRLF, LF and a bare CR. After the bare CR the next character is dropped, so "XR2"
// reads as part R2. Reading appends after the existing C1 link, and one reading status is shown.
TEST_F(PdfLinkFile, ReadsEveryLineEndAndAppends) {
  cards.write("x.PDL", "U3,U3.pdf\r\nR12,/data/r.pdf\nJ1,j1.pdf\rXR2,r2.pdf");
  links.links.push_back({"C1   ", "/old.pdf"});
  EXPECT_TRUE(readPdfLinks(links, links.filePath, &frame));
  EXPECT_EQ(parts(), (std::vector<std::string>{"C1   ", "U3   ", "R12  ", "J1   ", "R2   "}))
      << "a CR drops the character after it";
  EXPECT_EQ(links.links[1].pdfFile, cards.file("U3.pdf"));
  EXPECT_EQ(links.links[2].pdfFile, "/data/r.pdf");
  EXPECT_EQ(frame.statusTexts, std::vector<std::string>{std::string(kReadingPdfLinks)});

  // Written back: LF only, the card folder's paths relative again.
  links.links.erase(links.links.begin());
  EXPECT_TRUE(writePdfLinks(links, links.filePath, &frame));
  // Written back, each line ends in LF alone, parts keep their five characters, and card-folder
  // paths become relative again.
  EXPECT_EQ(fileText(), "U3   ,U3.pdf\nR12  ,/data/r.pdf\nJ1   ,j1.pdf\nR2   ,r2.pdf\n");
  EXPECT_EQ(frame.statusTexts.back(), kWritingPdfLinks);
}

// A missing file fails silently. A folder at the file's path also fails, and leaves no links.
TEST_F(PdfLinkFile, AMissingOrUnreadableFileIsACardWithoutLinks) {
  EXPECT_FALSE(readPdfLinks(links, links.filePath, &frame));
  EXPECT_TRUE(frame.statusTexts.empty()) << "a missing file is not reported";
  std::filesystem::create_directory(links.filePath);
  EXPECT_FALSE(readPdfLinks(links, links.filePath, &frame));
  EXPECT_TRUE(links.links.empty());
}

// Parts must match exactly, blanks included; the first match wins, and no match gives an empty
// path.
TEST_F(PdfLinkFile, SelectFindsTheFirstLinkOfExactlyThatPart) {
  links.links = {{"R12  ", "/a.pdf"}, {"R13  ", "/b.pdf"}, {"R12  ", "/c.pdf"}};
  struct Case {
    const char* why;
    std::string part;
    std::string pdf;
  };
  for (const Case& c :
       {Case{"the first of two", "R12  ", "/a.pdf"}, Case{"another part", "R13  ", "/b.pdf"},
        Case{"no link: empty", "R40  ", ""}, Case{"no blanks are added", "R13", ""}}) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(linkedPdf(links, c.part), c.pdf);
  }
}

// Linking R12 links all four parts of its description, in parts list order, and writes the file.
// Linking R12 again changes only R12's link. A part with no list entry adds nothing but still
// succeeds.
TEST_F(PdfLinkFile, LinkingAPartLinksItsDescriptionThenChangesOnlyIt) {
  EXPECT_TRUE(linkPart(links, card.listEntries, "R12  ", cards.file("res.pdf")));
  EXPECT_EQ(parts(), (std::vector<std::string>{"R12  ", "R13  ", "R40  ", "R50  "}))
      << "every part of the same description, in parts list order";
  EXPECT_EQ(fileText(), "R12  ,res.pdf\nR13  ,res.pdf\nR40  ,res.pdf\nR50  ,res.pdf\n");

  EXPECT_TRUE(linkPart(links, card.listEntries, "R12  ", "/data/other.pdf"));
  EXPECT_EQ(fileText(), "R12  ,/data/other.pdf\nR13  ,res.pdf\nR40  ,res.pdf\nR50  ,res.pdf\n");

  EXPECT_TRUE(linkPart(links, card.listEntries, "R99  ", "/data/none.pdf"))
      << "a part of no entry links nothing";
  EXPECT_EQ(links.links.size(), 4u);
}

// The new links are appended after the existing R12 link, so R12 then has two links and linkedPdf
// still returns the older one.
TEST_F(PdfLinkFile, LinkingAnUnlinkedPartOfALinkedDescriptionLinksThemAllAgain) {
  links.links = {{"R12  ", "/old/r12.pdf"}};
  EXPECT_TRUE(linkPart(links, card.listEntries, "R50  ", "/new/res.pdf"));
  EXPECT_EQ(parts(), (std::vector<std::string>{"R12  ", "R12  ", "R13  ", "R40  ", "R50  "}));
  EXPECT_EQ(linkedPdf(links, "R12  "), "/old/r12.pdf") << "the older link stays first";
  EXPECT_EQ(linkedPdf(links, "R50  "), "/new/res.pdf");
}

// A folder at the temporary's path makes the write fail. The old file stays, but the new R20 link
// stays in memory. A missing parent folder also fails and creates no file.
TEST_F(PdfLinkFile, AFailedWriteKeepsTheOldFileAndTheLinksInMemory) {
  cards.write("x.PDL", "U3,U3.pdf\n");
  std::filesystem::create_directory(links.filePath + ".tmp");  // the temporary cannot be made
  EXPECT_FALSE(linkPart(links, card.listEntries, "R20  ", "/data/r20.pdf"));
  EXPECT_EQ(fileText(), "U3,U3.pdf\n");
  EXPECT_EQ(parts(), std::vector<std::string>{"R20  "});

  links.filePath = cards.file("missing/x.PDL");
  EXPECT_FALSE(writePdfLinks(links, links.filePath, &frame));
  EXPECT_FALSE(std::filesystem::exists(links.filePath));
}

// Each link line is 6 + 6 + 200 + 4 + 1 = 217 bytes, so 100 lines make 21,700 bytes, more than the
// 16,384 the tmpfs holds.
TEST_F(PdfLinkFile, AWriteThatFillsTheDiskKeepsTheOldFile) {
  const std::string mountPoint = cards.file("small");
  std::filesystem::create_directory(mountPoint);
  SmallFileSystem disk(mountPoint);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  links.filePath = cards.write("small/x.PDL", "U3,U3.pdf\n");
  // More links than the 16 KiB file system holds.
  links.links.assign(100, PdfLink{"R12  ", "/data/" + std::string(200, 'p') + ".pdf"});
  EXPECT_FALSE(linkPart(links, card.listEntries, "R20  ", "/data/r20.pdf"));
  EXPECT_EQ(fileText(), "U3,U3.pdf\n");
  EXPECT_FALSE(std::filesystem::exists(links.filePath + ".tmp")) << "the partial file is removed";
  EXPECT_EQ(links.links.size(), 101u) << "the links in memory stay";
}

// With no file path, linkPart refuses before adding any link or showing any status.
TEST_F(PdfLinkFile, WithoutALinkFileNothingIsLinkedOrWritten) {
  links.filePath.clear();  // no card open
  EXPECT_FALSE(links.hasFile());
  EXPECT_FALSE(linkPart(links, card.listEntries, "R12  ", "/data/r12.pdf", &frame));
  EXPECT_TRUE(links.links.empty());
  EXPECT_TRUE(frame.statusTexts.empty()) << "no write was begun";
}

// The first open converts the CAD export and reads no links. Later opens read x.PDL beside the
// list. A second open leaves two links, not four, so opening does not append to the old ones.
TEST(PdfLinksOnOpen, TheOpenReadsTheCardsLinks) {
  TempFolder cards;
  const std::string list =
      cards.write("x.lst", partsList({partLine(' ', "U1", "3310-08", "IC", 124)}));
  cards.write("x.DCA", CadFixture{}.text());
  cards.write("x.PDL", "U1,u1.pdf\nR1,/data/r1.pdf\n");
  Card card;
  PdfLinks links;
  EXPECT_FALSE(openCard(card, links, list, {cards.folder()}).opened()) << "the first open converts";
  EXPECT_TRUE(links.links.empty()) << "converting reads no links";
  ASSERT_TRUE(openCard(card, links, list, {cards.folder()}).opened());
  ASSERT_EQ(links.links.size(), 2u);
  EXPECT_EQ(links.links[0].part, "U1   ");
  EXPECT_EQ(links.links[0].pdfFile, cards.file("u1.pdf"));
  EXPECT_EQ(links.links[1].pdfFile, "/data/r1.pdf");

  ASSERT_TRUE(openCard(card, links, list, {cards.folder()}).opened());
  EXPECT_EQ(links.links.size(), 2u) << "opening again replaces the links";
}

// The demo card's links name data sheets beside it: small but whole PDF files.
TEST(PdfLinksOnOpen, TheDemoCardsDataSheetsExist) {
  PdfLinks links;
  links.cardFolder = std::string(TEST_SOURCE_DIR) + "/../../samples/";
  ASSERT_TRUE(readPdfLinks(links, links.cardFolder + "demo.PDL"));
  ASSERT_GE(links.links.size(), 4u);
  for (const PdfLink& link : links.links) {
    SCOPED_TRACE(link.pdfFile);
    std::string pdf;
    ASSERT_TRUE(readWholeFile(link.pdfFile, pdf));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::size_t start = pdf.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    // The offset after "startxref\n" (10 characters) must point at the "xref" table for each demo
    // PDF to be whole.
    const std::size_t table = static_cast<std::size_t>(parseDecimal(pdf.substr(start + 10)));
    EXPECT_EQ(pdf.substr(table, 4), "xref") << "the cross-reference offset is right";
  }
  // R3's link is expected to resolve relative to the samples folder.
  EXPECT_EQ(linkedPdf(links, "R3   "), links.cardFolder + "DS_1001-10_RES.pdf");
}

}  // namespace
}  // namespace dravon
