#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card_doc.h"

namespace dravon {

inline constexpr std::string_view kReadingPdfLinks = "Reading PDF link file";
inline constexpr std::string_view kWritingPdfLinks = "Writing PDF link file";
// One link per line: the part, ",", the path, LF (no CR).
inline constexpr std::string_view kPdfLinkFormat = "%s,%s\n";
// The part of a link is the text before the first "," followed by these, cut to 5 characters.
inline constexpr std::string_view kPartFill = "    ";
inline constexpr std::size_t kPartWidth = 5;

// One line of the link file as a link. A path that does not begin with "/" is relative to the
// card folder and gets it in front.
[[nodiscard]] CPdfTable pdfLinkFromLine(std::string_view line, std::string_view cardFolder);
// The whole file's text for these links; paths that begin with the card folder are written
// relative to it, and a part of only the fill is written empty, so the text reads back as the
// same links.
[[nodiscard]] std::string pdfLinkFileText(const std::vector<CPdfTable>& links,
                                          std::string_view cardFolder);

// Appends one link per line of the file at `path` to `pdfLinks`. A missing file is a card
// without links; returns whether the file was read.
bool readPdfLinks(CDravonDoc& doc, const std::string& path);
// Writes every link to `path`, replacing the file whole; false when it cannot be written, and
// then the old file stays as it was.
bool writePdfLinks(const CDravonDoc& doc, const std::string& path);

// `currentPdf` = the path of the first link of exactly this part, or empty.
void selectPart(CDravonDoc& doc, std::string_view part);
// Changes the first link of the part, or links every part of the parts list that has the same
// description as this one; then writes the link file (`pdlPath`). Returns whether it was
// written. `currentPdf` stays.
bool linkPart(CDravonDoc& doc, std::string_view part, std::string_view pdfFile);

}  // namespace dravon
