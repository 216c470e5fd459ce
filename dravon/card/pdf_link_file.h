#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card.h"
#include "dravon/card/progress.h"

namespace dravon {

inline constexpr std::string_view kReadingPdfLinks = "Reading PDF link file";
inline constexpr std::string_view kWritingPdfLinks = "Writing PDF link file";
// The part of a link is the text before the first "," followed by these, cut to 5 characters.
inline constexpr std::string_view kPartFill = "    ";
inline constexpr std::size_t kPartWidth = 5;

// One line of the link file as a link. A path that does not begin with "/" is relative to the
// card folder and gets it in front.
[[nodiscard]] PdfLink pdfLinkFromLine(std::string_view line, std::string_view cardFolder);
// The whole file's text for these links, one a line (the part, ",", the path, LF); paths that begin
// with the card folder are written relative to it, and a part of only the fill is written empty, so
// the text reads back as the same links.
[[nodiscard]] std::string pdfLinkFileText(const std::vector<PdfLink>& links,
                                          std::string_view cardFolder);

// The open card's PDF links and where they are kept. Without an open card `filePath` is empty,
// and then no link file is written.
struct PdfLinks {
  std::string filePath;    // the card's link file, beside its parts list
  std::string cardFolder;  // ends in "/"; relative paths in the file lie in it
  std::vector<PdfLink> links;

  // Whether links can be written: a card is open.
  [[nodiscard]] bool hasFile() const { return !filePath.empty(); }
};

// Appends one link per line of the file at `path` to `links`. A missing file is a card without
// links; returns whether the file was read.
bool readPdfLinks(PdfLinks& links, const std::string& path, ProgressReport* progress = nullptr);
// Writes every link to `path`, replacing the file whole; false when it cannot be written, and
// then the old file stays as it was.
bool writePdfLinks(const PdfLinks& links, const std::string& path,
                   ProgressReport* progress = nullptr);

// The path of the first link of exactly this part, or empty.
[[nodiscard]] std::string linkedPdf(const PdfLinks& links, std::string_view part);
// Changes the first link of the part, or links every part of `entries` (the parts list) that has
// the same description as this one; then writes the link file (`filePath`). Returns whether it
// was written; without a link file nothing changes.
bool linkPart(PdfLinks& links, const std::vector<PartsListEntry>& entries, std::string_view part,
              std::string_view pdfFile, ProgressReport* progress = nullptr);

}  // namespace dravon
