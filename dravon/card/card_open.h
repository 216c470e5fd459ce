#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card.h"
#include "dravon/card/pdf_link_file.h"
#include "dravon/card/progress.h"

namespace dravon {

inline constexpr std::string_view kCardCacheExtension = "QDX";
inline constexpr std::string_view kCadExportExtension = "DCA";
inline constexpr std::string_view kPdfLinkExtension = "PDL";
inline constexpr std::string_view kPartsListFilter = "Dravon Files (*.lst)";
inline constexpr std::string_view kPartNumberLabel = "  P/N:";
inline constexpr std::string_view kEcLevelLabel = "  EC:";
// The messages of a parts list that cannot be read; %1 is the path.
inline constexpr std::string_view kFileNotFound =
    "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
inline constexpr std::string_view kFileAccessDenied = "Access to %1 was denied.";

// Cards are converted only in these folders; DRAVON_CARD_FOLDERS (":"-separated) replaces them.
inline constexpr std::string_view kDefaultCardFolders[] = {"/mnt/d/Ulvane/dravon/",
                                                           "/mnt/c/Ulvane/dravon/"};
inline constexpr std::string_view kCardFoldersVariable = "DRAVON_CARD_FOLDERS";

// Parts list layout: lines counted from 1, columns from 1.
inline constexpr std::size_t kFirstPartLine = 9;
inline constexpr std::size_t kShortestPartLine = 124;
inline constexpr std::size_t kPNumberLine = 144;
inline constexpr std::string_view kNotAssembledMark = "$";
inline constexpr std::string_view kNoAssembly = "NO_ASM";
inline constexpr std::string_view kPadOnly = "PADONLY";

// The folders where a card may be converted: DRAVON_CARD_FOLDERS when it is set, else the
// defaults. An entry without a final "/" gets one; empty entries are dropped.
[[nodiscard]] std::vector<std::string> cardFolders();

// The path up to and including its last "." followed by `extension` (a path without any "."
// gets one, so the sibling never lands in the current folder).
[[nodiscard]] std::string siblingPath(std::string_view partsList, std::string_view extension);
// The path up to and including its last "/".
[[nodiscard]] std::string folderOf(std::string_view path);

// Reads the parts list's text into the card: card name, part number, EC level, the entries;
// clears the rest of the model.
void readPartsList(Card& card, std::string_view text);

// How an open ended. Only kOpened opens the card; after any other failure but the first the card
// keeps the new parts list and, after kConverted, the converted geometry in card units.
enum class OpenStatus {
  kOpened,
  kPartsListUnreadable,  // the parts list cannot be read: the previous card stays open
  kCacheUnreadable,      // the card cache cannot be read
  kConverted,            // the CAD export was converted and its cache written: open it again
  kNotConvertible,       // no card cache, and the card lies outside the card folders
  kConversionFailed,     // the CAD export is missing, unreadable, too large, or not written
};

struct [[nodiscard]] OpenOutcome {
  OpenStatus status = OpenStatus::kPartsListUnreadable;
  std::string path;     // the parts list as the open worked with it: absolute and normalized
  std::string message;  // what the failure has to tell the user, when it has a message
  [[nodiscard]] bool opened() const { return status == OpenStatus::kOpened; }
};

// Opens the card whose parts list is at `path` into `card` and `links`: reads its card cache, or
// converts its CAD export once when the card lies in one of `folders` (that open still fails;
// the next one reads the new cache). A failed open past the parts list empties `links`, so that
// nothing can be written for a card that is not open.
OpenOutcome openCard(Card& card, PdfLinks& links, std::string_view path,
                     const std::vector<std::string>& folders, ProgressReport* progress = nullptr);

// The caption's title for an open card: its name, part number and EC level; the file's name
// when the card has no name.
[[nodiscard]] std::string cardTitle(const Card& card, std::string_view path);

}  // namespace dravon
