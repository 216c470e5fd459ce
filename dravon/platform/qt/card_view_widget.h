#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "dravon/raster/surface.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/view_pointer.h"
#include "dravon/ui/view_window.h"

class QMenu;

namespace dravon {

// The card view's window: a scroll area whose viewport shows the picture CardView draws. The
// client size handed to the logic is in device pixels and the picture is shown at the screen's
// device pixel ratio, so on a high-density screen the card is drawn pixel for pixel, not scaled
// up; what is shown is exactly the picture a pick reads (CardView::screen, with the rubber band
// drawn into it). The left button and the moves go to ViewPointer in device pixels, the scroll
// bars to its userScroll, and the context menu opens where contextMenuPoint places it.
class CardViewWidget final : public QAbstractScrollArea, public ViewWindow {
  Q_OBJECT

 public:
  explicit CardViewWidget(QWidget* parent = nullptr);

  // The logic this window shows; set once, before the window is shown.
  void attach(CardView* view, ViewPointer* pointer);
  // The menu a right click or the menu key opens.
  void setContextMenu(QMenu* menu) { contextMenu_ = menu; }

  void scrollStateChanged() override;
  void repaint() override;

  // The client area's picture as painted, in device pixels.
  [[nodiscard]] const Surface& shownPicture() const;
  [[nodiscard]] int paintCount() const { return paints_; }
  // Called after every paint of the viewport.
  std::function<void()> painted;
  // Called after a button release or a scroll: what the pointer did may change command states.
  std::function<void()> interacted;

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  [[nodiscard]] qreal ratio() const;
  // Hands the viewport's size in device pixels to the logic when it changed.
  void clientResized();
  [[nodiscard]] QPoint devicePoint(QPointF logical) const;

  CardView* view_ = nullptr;
  ViewPointer* pointer_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  Surface empty_;
  bool syncing_ = false;
  bool resync_ = false;
  int paints_ = 0;
};

}  // namespace dravon
