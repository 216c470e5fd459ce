#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card.h"
#include "dravon/raster/surface.h"

namespace dravon {

// Net names holding these marks: a no-connect net, and ground and supply nets, which get colours
// of their own when several nets are marked.
inline constexpr std::string_view kNoConnectMark = ".NC.";
inline constexpr std::string_view kGroundMark = "GND";
inline constexpr std::string_view kSupplyMark = "VCC";

inline constexpr Rgb kGroundColour{0, 128, 255};
inline constexpr Rgb kSupplyColour{255, 128, 0};

// What the user has picked on the open card: the found component, pin, test point or net, the
// current net, the marked nets, the highlighted layer and the found part's PDF file. Indices
// refer to the card's arrays.
struct Selection {
  std::string foundName;
  int32_t foundIndex = -1;
  int32_t foundPin = -1;
  int32_t currentNet = -1;
  int32_t highlightLayer = -1;
  bool multiNetMarkup = false;
  // When set, a component choice scrolls the view to the found item; a pick clears it while it
  // runs, so a clicked component does not move the view.
  bool scrollToFound = true;
  std::vector<NetMark> markedNets;
  // The PDF file linked to the chosen part; empty when it has none.
  std::string currentPdf;

  // Marks of no net (-1, left by a pin search that found no pad) mark nothing and do not count:
  // such a mark would otherwise mark every via and line without a net.
  [[nodiscard]] int isNetMarked(const Card& card, int32_t net) const;
  // The marks of real nets; more than one is "several nets" (duplicates count).
  [[nodiscard]] std::size_t markedNetCount() const;
  // The colour of a marked net; nothing means the normal markup colour.
  [[nodiscard]] std::optional<Rgb> netMarkColor(const Card& card, int32_t net) const;
  void clearMarkedNets() { markedNets.clear(); }
  // Forgets what was found and marked on a card that is gone: the found item, the current net,
  // the marked nets and the PDF file. The view's switches (the highlighted layer, multi-net
  // markup) stay.
  void forgetCard();
};

}  // namespace dravon
