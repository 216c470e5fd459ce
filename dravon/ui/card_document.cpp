/*
 * Opens a card into a document, with three outcomes. An unreadable parts list leaves the document
 * untouched. Any other failed open drops the images and what was found. A card that opens gets a
 * new selection, side images, path and title.
 */
#include "dravon/ui/card_document.h"

namespace dravon {

OpenOutcome openDocument(CardDocument& doc, std::string_view path,
                         const std::vector<std::string>& folders, bool viewVisible,
                         ProgressReport* progress, BackImage back) {
  OpenOutcome outcome = openCard(doc.card, doc.pdfLinks, path, folders, progress);
  if (outcome.status == OpenStatus::kPartsListUnreadable) return outcome;
  doc.images.release();
  if (!outcome.opened()) {
    doc.selection.forgetCard();
  } else {
    doc.selection = Selection();
    buildSideImages(doc.images, doc.card, viewVisible, progress, back);
    doc.path = outcome.path;
    doc.title = cardTitle(doc.card, outcome.path);
  }
  return outcome;
}

}  // namespace dravon
