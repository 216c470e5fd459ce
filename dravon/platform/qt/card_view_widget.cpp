/*
 * Connects a Qt scroll area to a CardView that works in device pixels: it passes the client size
 * on, keeps the scroll bars, which count logical pixels, in step with the view's picture size and
 * scroll position, forwards bar moves, mouse input and menu requests, and paints the view's
 * surface. Until attach is called, input is ignored or left to the scroll area's defaults, and
 * paints show the background.
 */
#include "dravon/platform/qt/card_view_widget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace dravon {
namespace {

constexpr int kScrollLineStep = 16;
// Scroll bars that appear or vanish change the client size, which may move them again; a few
// rounds always settle.
constexpr int kMostScrollSyncRounds = 4;

}  // namespace

CardViewWidget::CardViewWidget(QWidget* parent) : QAbstractScrollArea(parent) {
  // An opaque paint event without auto-fill keeps Qt from clearing the viewport before each paint.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);  // the readout follows the pointer without a button
  setFrameShape(QFrame::NoFrame);
}

void CardViewWidget::attach(CardView* view, ViewPointer* pointer) {
  view_ = view;
  pointer_ = pointer;
  clientResized();
}

qreal CardViewWidget::ratio() const {
  return viewport()->devicePixelRatioF();
}

void CardViewWidget::clientResized() {
  if (view_ == nullptr) return;
  const qreal r = ratio();
  // Sizes go to the view in device pixels: an 800-pixel-wide viewport at ratio 1.5 reports 1200.
  const int width = static_cast<int>(std::lround(viewport()->width() * r));
  const int height = static_cast<int>(std::lround(viewport()->height() * r));
  if (width == view_->clientWidth() && height == view_->clientHeight()) return;
  view_->sizeChanged(std::min(width, kLargestClientSide), std::min(height, kLargestClientSide));
  repaint();
}

bool CardViewWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) clientResized();
  return QAbstractScrollArea::viewportEvent(event);
}

void CardViewWidget::scrollStateChanged() {
  if (view_ == nullptr) return;
  // A call made while the loop below runs only asks for one more round, so the bars are set from
  // one place at a time.
  if (syncing_) {
    resync_ = true;
    return;
  }
  syncing_ = true;
  for (int round = 0; round < kMostScrollSyncRounds; ++round) {
    resync_ = false;
    const qreal r = ratio();
    const auto logical = [r](int devicePixels) {
      // Rounded up so no device pixel of range or offset is lost: 3 device pixels at ratio 2 give
      // 2.
      return static_cast<int>(std::ceil(devicePixels / r));
    };
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    int hRange = std::max(view_->displayWidth() - view_->clientWidth(), 0);
    int vRange = std::max(view_->displayHeight() - view_->clientHeight(), 0);
    // As the scroll view does: a picture that fits the client area without the bars gets none,
    // though it may not fit beside the bars still shown (fit mode after a zoom).
    const QSize whole = maximumViewportSize();
    if (view_->displayWidth() <= std::lround(whole.width() * r) &&
        view_->displayHeight() <= std::lround(whole.height() * r)) {
      hRange = 0;
      vRange = 0;
    }
    h->setRange(0, logical(hRange));
    v->setRange(0, logical(vRange));
    h->setPageStep(std::max(viewport()->width(), 1));
    v->setPageStep(std::max(viewport()->height(), 1));
    h->setSingleStep(kScrollLineStep);
    v->setSingleStep(kScrollLineStep);
    h->setValue(logical(view_->scrollX()));
    v->setValue(logical(view_->scrollY()));
    // Setting the bars may show or hide them and so change the viewport; the new size is passed
    // on, and any call back into this method meanwhile sets resync_ for another round.
    clientResized();
    if (!resync_) break;
  }
  syncing_ = false;
  repaint();
}

void CardViewWidget::scrollContentsBy(int, int) {
  // Bar moves made by the sync loop only echo the view's own position, so they are ignored.
  if (view_ == nullptr || syncing_) return;
  const qreal r = ratio();
  const int x = static_cast<int>(std::lround(horizontalScrollBar()->value() * r));
  const int y = static_cast<int>(std::lround(verticalScrollBar()->value() * r));
  // With a pointer handler the scroll goes through it as a user action; without one the view is
  // scrolled directly.
  if (pointer_ != nullptr) {
    pointer_->userScroll(x, y);
  } else {
    view_->scrollTo(x, y);
  }
}

const Surface& CardViewWidget::shownPicture() const {
  return view_ != nullptr && view_->isVisible() ? view_->screen() : empty_;
}

QPoint CardViewWidget::devicePoint(QPointF logical) const {
  const qreal r = ratio();
  // Flooring gives the device pixel a logical point lies in: 10.7 at ratio 1.5 gives 16.
  return {static_cast<int>(std::floor(logical.x() * r)),
          static_cast<int>(std::floor(logical.y() * r))};
}

void CardViewWidget::mousePressEvent(QMouseEvent* event) {
  if (pointer_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  // Qt keeps sending the moves to this widget while the button is down: the capture of a drag.
  const QPoint p = devicePoint(event->position());
  pointer_->leftButtonDown(p.x(), p.y());
}

void CardViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (pointer_ == nullptr) return;
  const QPoint p = devicePoint(event->position());
  pointer_->pointerMove(p.x(), p.y());
}

void CardViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (pointer_ == nullptr || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  const QPoint p = devicePoint(event->position());
  pointer_->leftButtonUp(p.x(), p.y());
  // Runs after the pointer handler has taken the release, so the listener sees the state the click
  // left.
  if (interacted) interacted();
}

void CardViewWidget::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 is the keyboard's other request for the context menu, besides the Menu key.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              viewport()->mapToGlobal(QPoint(0, 0)));
    contextMenuEvent(&request);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CardViewWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (contextMenu_ == nullptr) return;
  const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
  const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
  const ScreenPoint at = contextMenuPoint(
      keyboard ? ScreenPoint{-1, -1} : ScreenPoint{event->globalPos().x(), event->globalPos().y()},
      ScreenPoint{origin.x(), origin.y()});
  contextMenu_->exec(QPoint(at.x, at.y));
  if (interacted) interacted();
}

void CardViewWidget::repaint() {
  viewport()->update();
}

void CardViewWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  if (view_ == nullptr || !view_->isVisible()) {
    painter.fillRect(exposed,
                     QColor(kViewBackground.red, kViewBackground.green, kViewBackground.blue));
    return;
  }
  const Surface& picture = view_->screen();
  if (!picture.isEmpty()) {
    // The surface's pixels are Format_RGB32; the image only borrows them.
    QImage image(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(),
                 QImage::Format_RGB32);
    const qreal r = ratio();
    image.setDevicePixelRatio(r);
    // The exposed rectangle is in logical pixels: scaled by the ratio and clipped to the image it
    // picks the device pixels to copy, and divided back it gives the logical target.
    const QRectF source =
        QRectF(exposed.x() * r, exposed.y() * r, exposed.width() * r, exposed.height() * r)
            .intersected(QRectF(image.rect()));
    painter.drawImage(
        QRectF(source.x() / r, source.y() / r, source.width() / r, source.height() / r), image,
        source);
  }
  // Counted before the painted callback runs, so a listener already sees this paint in the count.
  ++paints_;
  if (painted) painted();
}

}  // namespace dravon
