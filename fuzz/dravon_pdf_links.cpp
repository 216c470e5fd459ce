// Dravon's PDF link file as the card's open and the link commands use it: the file read for a
// card in its card folder, Select part for a few references, then Link part for a linked part
// and for a part of the parts list, each writing the file again. What is written must read back
// as the links in memory, and the write must leave no temporary file behind.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/pdf_link_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace dravon;

// Not the scratch folder, so that the fuzzer can spell it (it is in the dictionary): the card
// folder is the card cache's, which need not be where the link file lies.
constexpr std::string_view kCardFolder = "/cards/demo/";

// A part's reference in a link: 5 characters, or the four blanks of a line whose part is empty.
void checkParts(const CDravonDoc& doc) {
  for (const CPdfTable& link : doc.pdfLinks) {
    fuzz::check(link.part.size() == kPartWidth || link.part == kPartFill,
                "a link's part is not 5 characters");
    fuzz::check(link.part.find_first_of(",\r\n") == std::string::npos,
                "a link's part holds a separator");
    fuzz::check(link.pdfFile.find_first_of("\r\n") == std::string::npos,
                "a link's path holds a line end");
  }
}

void checkSelect(CDravonDoc& doc, std::string_view part) {
  selectPart(doc, part);
  for (const CPdfTable& link : doc.pdfLinks) {
    if (link.part == part) {
      fuzz::check(doc.currentPdf == link.pdfFile, "Select part did not find the first link");
      return;
    }
  }
  fuzz::check(doc.currentPdf.empty(), "Select part found a part without a link");
}

// Link part, then the file read back for the same card folder gives the links in memory.
void checkLink(CDravonDoc& doc, std::string_view part, const std::string& pdf) {
  const std::vector<CPdfTable> before = doc.pdfLinks;
  const std::string current = doc.currentPdf;
  fuzz::check(linkPart(doc, part, pdf), "the link file could not be written");
  fuzz::check(doc.currentPdf == current, "Link part changed the selection");
  fuzz::check(doc.pdfLinks.size() >= before.size(), "Link part dropped links");
  std::error_code error;
  fuzz::check(!std::filesystem::exists(doc.pdlPath + ".tmp", error),
              "the temporary file was left behind");

  CDravonDoc back;
  back.cardFolder = doc.cardFolder;
  fuzz::check(readPdfLinks(back, doc.pdlPath), "the written link file could not be read");
  fuzz::check(back.pdfLinks.size() == doc.pdfLinks.size(), "the links changed in number");
  for (std::size_t i = 0; i < back.pdfLinks.size(); ++i) {
    fuzz::check(back.pdfLinks[i].part == doc.pdfLinks[i].part, "a link's part changed");
    fuzz::check(back.pdfLinks[i].pdfFile == doc.pdfLinks[i].pdfFile, "a link's path changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string pdl = fuzz::scratchFolder() + "card.PDL";
  fuzz::writeFile(pdl, std::string_view(reinterpret_cast<const char*>(data), size));

  CDravonDoc doc;
  doc.cardFolder = std::string(kCardFolder);
  doc.pdlPath = pdl;
  // The demo card's parts: the resistors share one description, as its link file assumes.
  doc.listEntries = {CListEntry{0, "U1   ", "3310-24", "MCU", 0},
                     CListEntry{0, "R1   ", "1001-10", "RES 10K", 0},
                     CListEntry{0, "R2   ", "1001-10", "RES 10K", 0},
                     CListEntry{0, "R9   ", "1001-10", "RES 10K", 0},
                     CListEntry{1, "C1   ", "NO_ASM ", "CAP 100N", 0}};
  fuzz::check(readPdfLinks(doc, pdl), "an existing link file was not read");
  checkParts(doc);

  const std::string first = doc.pdfLinks.empty() ? std::string("U1   ") : doc.pdfLinks[0].part;
  for (std::string_view part : {std::string_view(first), std::string_view("R1   "),
                                std::string_view("    "), std::string_view("R1")}) {
    checkSelect(doc, part);
  }

  // A path in the card folder is written relative to it, one elsewhere in full. The linked part
  // is the last of several links, so that the first link's path, as read, is written too.
  const std::string linked =
      doc.pdfLinks.size() < 2 ? std::string("C1   ") : doc.pdfLinks.back().part;
  checkLink(doc, linked, std::string(kCardFolder) + "DS_new.pdf");
  checkLink(doc, "R9   ", "/data/sheets/res.pdf");
  checkParts(doc);
  checkSelect(doc, "R9   ");
  return 0;
}
