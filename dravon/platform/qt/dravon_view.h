#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "dravon/platform/view_window.h"
#include "dravon/raster/surface.h"
#include "dravon/ui/card_view.h"

namespace dravon {

// The card view's window: a scroll area whose viewport shows the picture CardView draws. The
// client size handed to the logic is in device pixels and the picture is shown at the screen's
// device pixel ratio, so on a high-density screen the card is drawn pixel for pixel, not scaled
// up; what is shown is exactly the picture a pick reads.
class CDravonView final : public QAbstractScrollArea, public ViewWindow {
  Q_OBJECT

 public:
  explicit CDravonView(QWidget* parent = nullptr);

  // The logic this window shows; set once, before the window is shown.
  void attach(CardView* view);

  void scrollStateChanged() override;
  void repaint() override;

  // The client area's picture as last painted, in device pixels.
  [[nodiscard]] const Surface& shownPicture() const { return picture_; }
  [[nodiscard]] int paintCount() const { return paints_; }
  // Called after every paint of the viewport.
  std::function<void()> painted;

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  [[nodiscard]] qreal ratio() const;
  // Hands the viewport's size in device pixels to the logic when it changed.
  void clientResized();

  CardView* view_ = nullptr;
  Surface picture_;
  bool stale_ = true;
  bool syncing_ = false;
  bool resync_ = false;
  int paints_ = 0;
};

}  // namespace dravon
