#include "dravon/card/pdf_link_file.h"

#include <cstdio>
#include <filesystem>

#include "dravon/card/replace_file.h"
#include "dravon/card/text_fields.h"

namespace dravon {

PdfLink pdfLinkFromLine(std::string_view line, std::string_view cardFolder) {
  const std::size_t comma = line.find(',');
  // Without a comma the part is empty and the whole line is the path.
  const std::string_view part =
      comma == std::string_view::npos ? std::string_view{} : line.substr(0, comma);
  const std::string_view path = comma == std::string_view::npos ? line : line.substr(comma + 1);
  PdfLink link;
  link.part = std::string(part).append(kPartFill).substr(0, kPartWidth);
  // Any relative path, not only a bare file name, lies in the card folder: the writer shortens
  // paths in its subfolders too, and the program's current folder means nothing to a card.
  if (path.empty() || path.front() != '/') link.pdfFile = std::string(cardFolder);
  link.pdfFile.append(path);
  return link;
}

std::string pdfLinkFileText(const std::vector<PdfLink>& links, std::string_view cardFolder) {
  std::string text;
  for (const PdfLink& link : links) {
    std::string_view path = link.pdfFile;
    // Only a path that begins with the folder is shortened: cutting the folder's length off a
    // path that holds it further in would write a different path. Case counts. What is left
    // must not begin with "/", or it would read back from the root: the folder followed by
    // "/x.pdf" is not "/x.pdf".
    if (!cardFolder.empty() && path.substr(0, cardFolder.size()) == cardFolder &&
        path.substr(cardFolder.size(), 1) != "/") {
      path.remove_prefix(cardFolder.size());
    }
    // A link read from a line with nothing before its comma (or without one) has only the fill
    // as its part; written with it, the next read would add to it a fifth blank.
    const std::string_view part = link.part == kPartFill ? std::string_view{} : link.part;
    text.append(part).append(",").append(path).append("\n");
  }
  return text;
}

bool readPdfLinks(PdfLinks& links, const std::string& path, ProgressReport* progress) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return false;
  report(progress, kReadingPdfLinks);
  std::string text;
  if (!readWholeFile(path, text)) return false;
  for (std::string_view line : splitListLines(text)) {
    links.links.push_back(pdfLinkFromLine(line, links.cardFolder));
  }
  return true;
}

bool writePdfLinks(const PdfLinks& links, const std::string& path, ProgressReport* progress) {
  report(progress, kWritingPdfLinks);
  return replaceFile(path, pdfLinkFileText(links.links, links.cardFolder)) ==
         ReplaceResult::kReplaced;
}

std::string linkedPdf(const PdfLinks& links, std::string_view part) {
  for (const PdfLink& link : links.links) {
    if (link.part == part) return link.pdfFile;
  }
  return {};
}

bool linkPart(PdfLinks& links, const std::vector<PartsListEntry>& entries, std::string_view part,
              std::string_view pdfFile, ProgressReport* progress) {
  if (!links.hasFile()) return false;
  bool changed = false;
  for (PdfLink& link : links.links) {
    if (link.part == part) {
      link.pdfFile = std::string(pdfFile);
      changed = true;
      break;
    }
  }
  if (!changed) {
    // A data sheet belongs to every part of the same description.
    std::string description;
    for (const PartsListEntry& e : entries) {
      if (e.refDes == part) {
        description = e.description;
        break;
      }
    }
    for (const PartsListEntry& e : entries) {
      if (e.description == description) {
        links.links.push_back(PdfLink{e.refDes, std::string(pdfFile)});
      }
    }
  }
  return writePdfLinks(links, links.filePath, progress);
}

}  // namespace dravon
