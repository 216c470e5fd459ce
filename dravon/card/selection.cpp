/*
 * Answers marking questions from the marked-net list and clears per-card state when a card closes.
 */
#include "dravon/card/selection.h"

namespace dravon {

std::size_t Selection::markedNetCount() const {
  std::size_t count = 0;
  for (const NetMark& mark : markedNets) count += mark.net >= 0 ? 1 : 0;
  return count;
}

int Selection::isNetMarked(const Card& card, int32_t net) const {
  if (net < 0) return 0;
  for (const NetMark& mark : markedNets) {
    if (mark.net != net) continue;
    // With several real nets marked, a no-connect net in the list is left unmarked; alone it shows
    // as marked.
    if (markedNetCount() > 1 && card.netName(net).find(kNoConnectMark) != std::string_view::npos) {
      return 0;
    }
    return 1;
  }
  return 0;
}

std::optional<Rgb> Selection::netMarkColor(const Card& card, int32_t net) const {
  // A single mark keeps the normal colour; a name holding both marks gets the ground colour, as it
  // is tested first.
  if (markedNetCount() <= 1) return std::nullopt;
  const std::string_view name = card.netName(net);
  if (name.find(kGroundMark) != std::string_view::npos) return kGroundColour;
  if (name.find(kSupplyMark) != std::string_view::npos) return kSupplyColour;
  return std::nullopt;
}

void Selection::forgetCard() {
  foundName.clear();
  foundIndex = -1;
  foundPin = -1;
  currentNet = -1;
  markedNets.clear();
  currentPdf.clear();
}

}  // namespace dravon
