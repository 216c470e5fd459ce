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
void checkParts(const PdfLinks& links) {
  for (const PdfLink& link : links.links) {
    fuzz::check(link.part.size() == kPartWidth || link.part == kPartFill,
                "a link's part is not 5 characters");
    fuzz::check(link.part.find_first_of(",\r\n") == std::string::npos,
                "a link's part holds a separator");
    fuzz::check(link.pdfFile.find_first_of("\r\n") == std::string::npos,
                "a link's path holds a line end");
  }
}

void checkSelect(const PdfLinks& links, std::string_view part) {
  const std::string pdf = linkedPdf(links, part);
  for (const PdfLink& link : links.links) {
    if (link.part == part) {
      fuzz::check(pdf == link.pdfFile, "Select part did not find the first link");
      return;
    }
  }
  fuzz::check(pdf.empty(), "Select part found a part without a link");
}

// Link part, then the file read back for the same card folder gives the links in memory.
void checkLink(PdfLinks& links, const std::vector<PartsListEntry>& entries, std::string_view part,
               const std::string& pdf) {
  const std::vector<PdfLink> before = links.links;
  fuzz::check(linkPart(links, entries, part, pdf), "the link file could not be written");
  fuzz::check(links.links.size() >= before.size(), "Link part dropped links");
  std::error_code error;
  fuzz::check(!std::filesystem::exists(links.filePath + ".tmp", error),
              "the temporary file was left behind");

  PdfLinks back;
  back.cardFolder = links.cardFolder;
  fuzz::check(readPdfLinks(back, links.filePath), "the written link file could not be read");
  fuzz::check(back.links.size() == links.links.size(), "the links changed in number");
  for (std::size_t i = 0; i < back.links.size(); ++i) {
    fuzz::check(back.links[i].part == links.links[i].part, "a link's part changed");
    fuzz::check(back.links[i].pdfFile == links.links[i].pdfFile, "a link's path changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string pdl = fuzz::scratchFolder() + "card.PDL";
  fuzz::writeFile(pdl, std::string_view(reinterpret_cast<const char*>(data), size));

  PdfLinks links;
  links.cardFolder = std::string(kCardFolder);
  links.filePath = pdl;
  // The demo card's parts: the resistors share one description, as its link file assumes.
  const std::vector<PartsListEntry> entries = {
      PartsListEntry{0, "U1   ", "3310-24", "MCU", 0},
      PartsListEntry{0, "R1   ", "1001-10", "RES 10K", 0},
      PartsListEntry{0, "R2   ", "1001-10", "RES 10K", 0},
      PartsListEntry{0, "R9   ", "1001-10", "RES 10K", 0},
      PartsListEntry{1, "C1   ", "NO_ASM ", "CAP 100N", 0}};
  fuzz::check(readPdfLinks(links, pdl), "an existing link file was not read");
  checkParts(links);

  const std::string first = links.links.empty() ? std::string("U1   ") : links.links[0].part;
  for (std::string_view part : {std::string_view(first), std::string_view("R1   "),
                                std::string_view("    "), std::string_view("R1")}) {
    checkSelect(links, part);
  }

  // A path in the card folder is written relative to it, one elsewhere in full. The linked part
  // is the last of several links, so that the first link's path, as read, is written too.
  const std::string linked =
      links.links.size() < 2 ? std::string("C1   ") : links.links.back().part;
  checkLink(links, entries, linked, std::string(kCardFolder) + "DS_new.pdf");
  checkLink(links, entries, "R9   ", "/data/sheets/res.pdf");
  checkParts(links);
  checkSelect(links, "R9   ");
  return 0;
}
