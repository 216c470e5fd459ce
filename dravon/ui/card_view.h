#pragma once

#include <functional>
#include <string_view>

#include "dravon/raster/surface.h"
#include "dravon/render/scroll_container.h"
#include "dravon/render/view_geometry.h"
#include "dravon/render/view_picture.h"
#include "dravon/ui/card_document.h"
#include "dravon/ui/feedback.h"
#include "dravon/ui/view_window.h"

namespace dravon {

// A side of the client area larger than any screen holds is refused: the view's pictures are
// client-sized surfaces.
inline constexpr int kLargestClientSide = 16384;
// And a client area of more pixels than a square of 8192 is refused: the view's picture, a copy
// of it and the clipboard's take 4 bytes a pixel each, 768 MiB at most beside the side images'
// budget.
inline constexpr int64_t kLargestClientArea = int64_t{1} << 26;
// The Zoom % box's first entry, fit to window, which the update for a new card selects.
inline constexpr std::string_view kFitZoomEntry = "Wind";

// The card view's logic: the view state and its arithmetic (ViewGeometry), the client size, the
// scroll state the scroll bars show, the update for a new card, size changes and the picture of
// the client area. A host hands it the size and scroll changes of its window and shows the
// picture; the view is its own scroll container, clamping as the platform's scroll bars do.
class CardView final : public ScrollContainer {
 public:
  // `feedback` (the wait cursor and the beep around composite refreshes) may be null.
  CardView(CardDocument& doc, ViewWindow& window, Feedback* feedback);
  CardView(const CardView&) = delete;
  CardView& operator=(const CardView&) = delete;
  ~CardView() override = default;

  // Whether a client size can be had: each side from 0 to kLargestClientSide, and at most
  // kLargestClientArea pixels in all.
  [[nodiscard]] static bool isClientSize(int width, int height);

  // The view state of the shown card.
  [[nodiscard]] ViewGeometry& geometry() { return geometry_; }
  [[nodiscard]] const ViewGeometry& geometry() const { return geometry_; }

  [[nodiscard]] int clientWidth() const { return clientWidth_; }
  [[nodiscard]] int clientHeight() const { return clientHeight_; }
  // A view without a client area shows nothing, so no images are built for it.
  [[nodiscard]] bool isVisible() const { return clientWidth_ > 0 && clientHeight_ > 0; }

  // The size change of the client area (a size isClientSize refuses is cut to one it takes,
  // the height giving way first): in fit mode the picture is fitted anew, in zoom mode the scroll
  // position is clamped again.
  void sizeChanged(int width, int height);
  // The update for a new card: fit to the client area, front side, fit mode with the Zoom % box
  // on its fit entry, then the composite is refreshed and the view repainted.
  void update();
  // Rebuilds the composite for the shown side under the wait cursor, with a beep when it is
  // done, and makes the found item's net the current net.
  void refreshComposite();
  // The client area as shown: the composite copied, stretched or fitted, scrolled, on the window
  // colour. `client` becomes client-sized; false when there is no client area.
  bool draw(Surface& client);

  // The client area as the screen shows it: drawn again after every repaint, scroll, size
  // change or composite change, and otherwise kept, so that the rubber band drawn into it stays
  // until it is erased. Picking reads its pixels. Empty when there is no client area.
  [[nodiscard]] const Surface& screen();
  // The same picture for drawing over it (the rubber band).
  [[nodiscard]] Surface& screenForOverlay();
  // Counts the times the screen picture was drawn anew: what was drawn over it is gone then.
  [[nodiscard]] uint64_t screenGeneration() const { return screenGeneration_; }
  // Shows what was drawn over the screen picture, without drawing the picture again.
  void showOverlay() { window_.repaint(); }

  // Called when the update selects fit, so that the frame's Zoom % box shows kFitZoomEntry.
  std::function<void()> fitSelected;

  // The scroll container: the position, the extent and the clamp of the scroll bars.
  [[nodiscard]] int scrollX() const override { return scrollX_; }
  [[nodiscard]] int scrollY() const override { return scrollY_; }
  void setDisplaySize(int width, int height) override;
  void scrollTo(int x, int y) override;
  void repaint() override;

  // The scroll extent: the size of the picture as drawn.
  [[nodiscard]] int displayWidth() const { return displayWidth_; }
  [[nodiscard]] int displayHeight() const { return displayHeight_; }

 private:
  CardDocument& doc_;
  ViewWindow& window_;
  Feedback* feedback_;
  ViewGeometry geometry_;
  ViewPicture picture_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int scrollX_ = 0;
  int scrollY_ = 0;
  int displayWidth_ = 0;
  int displayHeight_ = 0;
  Surface screen_;
  bool screenValid_ = false;
  uint64_t screenVersion_ = 0;
  uint64_t screenGeneration_ = 0;
};

}  // namespace dravon
