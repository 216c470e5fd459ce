#include "plexaro/platform/qt/qt_board_area.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "plexaro/ui/main_form.h"

namespace plexaro {

namespace {

std::optional<MouseButton> formButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Qt delivers a press only over the widget, but rounds a fractional position (scaled screens)
// to the nearest pixel, which may be one past the last: the press stays on the area.
QPoint pressPoint(const QMouseEvent* event, const QRect& area) {
  const QPoint at = event->position().toPoint();
  if (area.isEmpty()) return at;
  return {std::clamp(at.x(), area.left(), area.right()),
          std::clamp(at.y(), area.top(), area.bottom())};
}

}  // namespace

QtBoardArea::QtBoardArea(FormRunner run, QWidget* parent)
    : QWidget(parent), run_(std::move(run)), canvas_(1, 1) {
  // Every pixel comes from the canvas, so nothing needs erasing before a paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void QtBoardArea::Surface::movePointer(int x, int y) {
  area_.movedPointer_ = QPoint(x, y);
  QCursor::setPos(area_.mapToGlobal(QPoint(x, y)));
}

void QtBoardArea::repaintFromTables() {
  stale_ = true;
  update();
}

void QtBoardArea::paintEvent(QPaintEvent* event) {
  // A drag's band lives on the screen only; it is not wiped while the drag goes on (the cross
  // cursor shows exactly while the board pointer drags).
  if (stale_ && !crossShown_) {
    stale_ = false;
    run_([](MainForm& form) { form.paintBoard(); });
  }
  QPainter painter(this);
  const QRect exposed = event->rect();
  painter.drawImage(exposed, canvas_.image(), exposed);
  // Beyond the image (only while a resize is on its way) the area is black.
  const QRegion rest = QRegion(exposed) - QRegion(canvas_.image().rect());
  for (const QRect& r : rest) painter.fillRect(r, Qt::black);
}

void QtBoardArea::resizeEvent(QResizeEvent*) {
  canvas_.resize(width(), height());
  repaintFromTables();
}

void QtBoardArea::feed(const std::function<void(BoardPointer&)>& event) {
  run_([&](MainForm& form) { event(form.boardPointer()); });
  // Read apart from the event, so that a handler that failed half way leaves no stale cross.
  bool dragging = false;
  run_([&](MainForm& form) { dragging = form.boardPointer().dragging(); });
  if (dragging == crossShown_) return;
  crossShown_ = dragging;
  if (dragging) {
    setCursor(Qt::CrossCursor);
  } else {
    unsetCursor();
  }
}

void QtBoardArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  feed([at](BoardPointer& pointer) { pointer.move(at.x(), at.y()); });
}

void QtBoardArea::mousePressEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = formButton(event->button());
  if (!button) return;
  const QPoint at = pressPoint(event, rect());
  feed([&](BoardPointer& pointer) { pointer.press(*button, at.x(), at.y()); });
}

void QtBoardArea::mouseDoubleClickEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = formButton(event->button());
  if (!button) return;
  const QPoint at = pressPoint(event, rect());
  feed([&](BoardPointer& pointer) { pointer.doubleClick(*button, at.x(), at.y()); });
}

void QtBoardArea::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = formButton(event->button());
  if (!button) return;
  const QPoint at = event->position().toPoint();
  feed([&](BoardPointer& pointer) { pointer.release(*button, at.x(), at.y()); });
}

void QtBoardArea::cancelDrag() {
  feed([](BoardPointer& pointer) { pointer.cancel(); });
}

// Each notch of the wheel (finer wheels add up to one) is one zoom step about the pointer.
void QtBoardArea::wheelEvent(QWheelEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  wheelTurn_ += event->angleDelta().y();
  while (std::abs(wheelTurn_) >= QWheelEvent::DefaultDeltasPerStep) {
    const bool away = wheelTurn_ > 0;
    wheelTurn_ -= away ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
    const ZoomDirection direction = away ? ZoomDirection::In : ZoomDirection::Out;
    run_([direction, at](MainForm& form) { form.boardWheelTurned(direction, at.x(), at.y()); });
  }
}

}  // namespace plexaro
