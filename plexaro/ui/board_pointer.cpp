/*
 * Turns raw pointer events into the calls the board handlers expect. press and doubleClick share
 * buttonDown, and release and cancel finish drags through endDrag. All methods share the drag
 * mode, drag and pending-click flags and the last reported points.
 */
#include "plexaro/ui/board_pointer.h"

#include "plexaro/ui/main_window.h"

namespace plexaro {

BoardPointer::BoardPointer(PointerHandlers& handlers, const BoardSurface& area)
    : handlers_(handlers), area_(area) {}

// The range is half-open: with a width of 800, x = 799 is inside and x = 800 is not.
bool BoardPointer::inside(Pixel at) const {
  return at.x >= 0 && at.y >= 0 && at.x < area_.width() && at.y < area_.height();
}

void BoardPointer::move(int x, int y) {
  const Pixel at{x, y};
  if (dragging_) {
    // The band follows the pointer only over the board area, where the drag is accepted.
    if (!inside(at)) return;
    lastDragPoint_ = at;
    handlers_.bandDraggedOver(x, y);
    return;
  }
  // Outside a drag, moves are reported even when they leave the area.
  lastMove_ = at;
  handlers_.boardPointerMoved(x, y);
}

void BoardPointer::press(MouseButton button, int x, int y) {
  buttonDown(button, {x, y}, false);
}

void BoardPointer::doubleClick(MouseButton button, int x, int y) {
  buttonDown(button, {x, y}, true);
}

void BoardPointer::buttonDown(MouseButton button, Pixel at, bool secondOfDouble) {
  if (dragging_ || !inside(at)) return;
  // lastMove_ starts empty, so the first press always reports a move first.
  if (lastMove_ != at) {
    lastMove_ = at;
    handlers_.boardPointerMoved(at.x, at.y);
  }
  if (button == MouseButton::Left && dragMode_) {
    dragging_ = true;
    clickPending_ = false;
    lastDragPoint_ = at;
    handlers_.bandDragStarted();
    return;
  }
  if (button == MouseButton::Left) {
    // A plain left press arms the click, and the second press of a double disarms it, so that
    // release gives no click.
    clickPending_ = !secondOfDouble;
    if (secondOfDouble) handlers_.boardDoubleClicked();
  }
  handlers_.boardButtonPressed(button, at.x, at.y);
}

void BoardPointer::release(MouseButton button, int x, int y) {
  // Right and middle releases never produce a click or end a drag.
  if (button != MouseButton::Left) return;
  const Pixel at{x, y};
  if (dragging_) {
    // With no accepted move since the press, lastDragPoint_ is still the press point, so the band
    // ends where it began.
    endDrag(inside(at) ? at : lastDragPoint_);
    return;
  }
  if (!clickPending_) return;
  clickPending_ = false;
  // A press that leaves the area before its release is no click.
  if (inside(at)) handlers_.boardClicked();
}

void BoardPointer::endDrag(Pixel at) {
  dragging_ = false;
  handlers_.bandDragEnded(at.x, at.y);
}

// Without a drag, only the pending click is dropped; lastMove_ is kept.
void BoardPointer::cancel() {
  clickPending_ = false;
  if (dragging_) endDrag(lastDragPoint_);
}

}  // namespace plexaro
