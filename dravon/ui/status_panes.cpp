/*
 * Keeps each pane's text, then passes it on to the attached status bar if there is one.
 */
#include "dravon/ui/status_panes.h"

namespace dravon {

void StatusPanes::setPaneText(int pane, std::string_view text) {
  if (pane < 0 || pane >= kStatusPaneCount) return;
  texts_[static_cast<std::size_t>(pane)] = std::string(text);
  if (shown_ != nullptr) shown_->setPaneText(pane, text);
}

}  // namespace dravon
