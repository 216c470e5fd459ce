#include "dravon/card/card_open.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/card/pdf_link_file.h"
#include "dravon/card/text_fields.h"

namespace dravon {
namespace {

PartsListEntry partEntry(std::string_view line) {
  PartsListEntry e;
  e.refDes = std::string(columns(line, 2, 6));
  e.partNumber = std::string(columns(line, 8, 14));
  e.description =
      columns(line, 16, 16) == " " ? std::string(7, ' ') : std::string(columns(line, 16, 40));
  e.pNumber = line.size() >= kPNumberLine
                  ? static_cast<int8_t>(parseDecimal(columns(line, 145, 146)))
                  : int8_t{0};
  e.notAssembled = columns(line, 1, 1) == kNotAssembledMark ||
                   columns(line, 8, 13) == kNoAssembly || columns(line, 8, 14) == kPadOnly;
  return e;
}

std::string fileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::vector<std::string> cardFolders() {
  std::vector<std::string> folders;
  const char* list = std::getenv(std::string(kCardFoldersVariable).c_str());
  if (list == nullptr) {
    for (std::string_view folder : kDefaultCardFolders) folders.emplace_back(folder);
    return folders;
  }
  std::string_view rest(list);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    folders.push_back(std::move(folder));
  }
  return folders;
}

std::string siblingPath(std::string_view partsList, std::string_view extension) {
  const std::size_t dot = partsList.rfind('.');
  std::string path(dot == std::string_view::npos ? std::string(partsList) + '.'
                                                 : std::string(partsList.substr(0, dot + 1)));
  return path.append(extension);
}

std::string folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

void readPartsList(Card& card, std::string_view text) {
  const std::vector<std::string_view> lines = splitListLines(text);
  const auto line = [&lines](std::size_t n) {
    return n <= lines.size() ? lines[n - 1] : std::string_view{};
  };
  card.partNumber = std::string(columns(line(2), 8, 14));
  card.ecLevel = std::string(columns(line(3), 8, 14));
  card.name = std::string(columns(line(5), 16, 115));

  card.clearModel();
  for (std::size_t n = kFirstPartLine; n <= lines.size(); ++n) {
    if (line(n).size() >= kShortestPartLine) card.listEntries.push_back(partEntry(line(n)));
  }
}

std::string cardTitle(const Card& card, std::string_view path) {
  if (card.name.empty()) return fileNameOf(path);
  return card.name + std::string(kPartNumberLabel) + card.partNumber + std::string(kEcLevelLabel) +
         card.ecLevel;
}

namespace {

OpenStatus convert(Card& card, const std::string& path, const std::string& cache,
                   ProgressReport* progress, std::string& message) {
  const std::string cadExport = siblingPath(path, kCadExportExtension);
  FileResult converted = readCadExport(card, cadExport, progress);
  // A card too large for its side images at this resolution is refused before its cache is
  // written, as its cache would be refused when read.
  if (converted && !sideImagesFit(card.imageRect, card.resolution)) {
    converted = FileResult::failure(fillIn(kCardTooLarge, cadExport));
  }
  if (converted) converted = writeCardCache(card, cache);
  message = std::move(converted.message);
  if (!converted) {
    card.clearModel();
    return OpenStatus::kConversionFailed;
  }
  return OpenStatus::kConverted;
}

}  // namespace

OpenOutcome openCard(Card& card, PdfLinks& links, std::string_view givenPath,
                     const std::vector<std::string>& folders, ProgressReport* progress) {
  // A relative path names the same sibling files and folder rules as the full one.
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(givenPath), error);
  OpenOutcome outcome;
  outcome.path = error ? std::string(givenPath) : full.lexically_normal().string();
  const std::string& path = outcome.path;

  // A parts list that cannot be read ends the open with a file error; the previous card stays.
  // A file of length 0 is read as a list without entries, so that it never mixes the previous
  // card's entries into this one.
  std::string text;
  if (!readWholeFile(path, text)) {
    const bool exists = std::filesystem::exists(path, error);
    outcome.status = OpenStatus::kPartsListUnreadable;
    outcome.message = fillIn(exists ? kFileAccessDenied : kFileNotFound, path);
    return outcome;
  }
  readPartsList(card, text);
  links = PdfLinks{};

  const std::string cache = siblingPath(path, kCardCacheExtension);
  const std::string folder = folderOf(cache);
  if (std::filesystem::exists(cache, error)) {
    FileResult read = readCardCache(card, cache, progress);
    if (read) {
      links.filePath = siblingPath(path, kPdfLinkExtension);
      links.cardFolder = folder;
      readPdfLinks(links, links.filePath, progress);  // a missing link file: a card without links
      outcome.status = OpenStatus::kOpened;
      return outcome;
    }
    card.clearModel();
    outcome.status = OpenStatus::kCacheUnreadable;
    outcome.message = std::move(read.message);
  } else if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
    // Not converted yet: only a card in one of the card folders is converted, and that open
    // still fails; the next open finds the new cache.
    outcome.status = OpenStatus::kNotConvertible;
  } else {
    outcome.status = convert(card, path, cache, progress, outcome.message);
  }
  return outcome;
}

}  // namespace dravon
