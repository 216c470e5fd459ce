#pragma once

#include <cstdint>

#include "dravon/raster/surface.h"
#include "dravon/ui/card_document.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/feedback.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/status_bar.h"

namespace dravon {

// Colours that picking recognises in the pixel under the pointer, each range inclusive.
struct ColourRange {
  uint8_t low = 0;
  uint8_t high = 0;
  [[nodiscard]] constexpr bool holds(Rgb c) const {
    return c.red >= low && c.red <= high && c.green >= low && c.green <= high && c.blue >= low &&
           c.blue <= high;
  }
};
inline constexpr ColourRange kPadGrey{121, 136};
inline constexpr ColourRange kViaSilver{185, 200};
inline constexpr ColourRange kConnectorGrey{57, 72};
// A press and release this many pixels apart on either axis is a drag: a zoom to the rectangle.
inline constexpr int kDragDistance = 10;
// Pads and vias farther than this (in plane units, |dx| + |dy|) are never picked.
inline constexpr int32_t kPickDistance = 10000;
// A keyboard request for the context menu opens it this far right of and below the client
// area's top-left corner.
inline constexpr int kKeyboardMenuOffset = 5;
// Pane 1 when the pointer is over nothing.
inline constexpr std::string_view kNoItemText = " ";
inline constexpr int kReadoutPane = 2;

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(ScreenPoint, ScreenPoint) = default;
};

// Where the context menu opens: at the request's screen point, or, for a keyboard request
// (-1, -1), just inside the client area whose top-left corner is at `clientOrigin` on the screen.
[[nodiscard]] ScreenPoint contextMenuPoint(ScreenPoint request, ScreenPoint clientOrigin);

// The pointer over the card view: the readout and the item texts in the status bar, the rubber
// band of a drag, the zoom to the dragged rectangle and the click pick. A host sends the raw
// left button and move events in client coordinates; the colours are read from the client
// picture as shown (CardView::screen), the band is drawn into it.
class ViewPointer {
 public:
  // `feedback` (the wait cursor) and `statusBar` (the readout and the picked item) may be null.
  ViewPointer(CardDocument& doc, CardView& view, SearchToolbar& toolbar, Feedback* feedback,
              StatusBar* statusBar)
      : doc_(doc), view_(view), toolbar_(toolbar), feedback_(feedback), statusBar_(statusBar) {}

  void leftButtonDown(int x, int y);
  void pointerMove(int x, int y);
  void leftButtonUp(int x, int y);
  // The user scrolls the view (scroll bars or keys): the readout runs for the last pointer
  // position first, then the view scrolls.
  void userScroll(int x, int y);
  // Whether the pointer is captured: a drag is in progress.
  [[nodiscard]] bool captured() const { return captured_; }

  void showPointerInfo(int x, int y, int front, Rgb colour);
  void pickAt(int x, int y, int front, Rgb colour);

  // The colour of the client picture at (x, y); outside it the window colour.
  [[nodiscard]] Rgb colourAt(int x, int y);

 private:
  // The first device on the shown side whose bounds hold the plane point; a connector (a name
  // beginning with J) only on connector grey. -1 when there is none.
  [[nodiscard]] int deviceAt(int32_t px, int32_t py, int front, Rgb colour) const;
  [[nodiscard]] std::string deviceText(int device) const;
  void drawBand(int x, int y);
  void showBand(int x, int y);
  // Erases the band shown last, unless the picture was drawn anew since (then it is gone).
  void eraseBand();
  void setPane(int pane, std::string_view text) const;

  CardDocument& doc_;
  CardView& view_;
  SearchToolbar& toolbar_;
  Feedback* feedback_;
  StatusBar* statusBar_;
  int dragStartX_ = 0;
  int dragStartY_ = 0;
  bool captured_ = false;
  bool bandShown_ = false;
  int bandX_ = 0;
  int bandY_ = 0;
  uint64_t bandGeneration_ = 0;
};

}  // namespace dravon
