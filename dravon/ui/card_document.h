#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card.h"
#include "dravon/card/card_open.h"
#include "dravon/card/pdf_link_file.h"
#include "dravon/card/progress.h"
#include "dravon/card/selection.h"
#include "dravon/render/side_images.h"

namespace dravon {

inline constexpr std::string_view kUntitled = "Untitled";

// What the window shows and works on: the open card as read, its PDF links, what the user has
// selected on it, and its side images; with the parts list's path and the caption's title.
struct CardDocument {
  Card card;
  PdfLinks pdfLinks;
  Selection selection;
  SideImages images;
  std::string path;  // the open card's parts list
  std::string title{kUntitled};
};

// Opens the card at `path` into the document (see openCard). Once its parts list has been read
// the previous card's images and what was found on it are gone; a card that opens gets its side
// images (when the view is visible; the back now or on its first use), a fresh selection, its path
// and its title. Telling the user is the caller's.
OpenOutcome openDocument(CardDocument& doc, std::string_view path,
                         const std::vector<std::string>& folders, bool viewVisible,
                         ProgressReport* progress = nullptr, BackImage back = BackImage::kNow);

}  // namespace dravon
