#pragma once

#include <optional>

#include "plexaro/display/canvas.h"

namespace plexaro {

class BoardSurface;

enum class MouseButton { Left, Right, Middle };

// The board area's pointer handlers, as the main form has them.
class PointerHandlers {
 public:
  virtual ~PointerHandlers() = default;
  virtual void boardPointerMoved(int x, int y) = 0;
  virtual void boardButtonPressed(MouseButton button, int x, int y) = 0;
  virtual void boardClicked() = 0;
  virtual void boardDoubleClicked() = 0;
  virtual void bandDragStarted() = 0;
  virtual void bandDraggedOver(int x, int y) = 0;
  virtual void bandDragEnded(int x, int y) = 0;
};

// The board area's pointer events in the order the form's handlers expect them, fed with the
// raw events of whichever host runs the form (the window's mouse, a script's pointer lines):
// - a move is reported as it comes; a press at a point the last move did not report is
//   preceded by a move there;
// - a left press is a press; its release over the board area is the click;
// - a double click arrives as the second press of a left button: the double click, then the
//   press, and its release is no click;
// - in automatic drag mode a left press starts a drag at once and is neither a press nor a
//   click; moves over the board area are the drag's, and the release ends it there, or where
//   the band was drawn last when released outside;
// - the board area receives presses only over itself, and none while a drag is on.
class BoardPointer {
 public:
  BoardPointer(PointerHandlers& handlers, const BoardSurface& area);

  void move(int x, int y);
  void press(MouseButton button, int x, int y);
  // The second press of a double click, in place of its press.
  void doubleClick(MouseButton button, int x, int y);
  void release(MouseButton button, int x, int y);
  // The window lost the pointer: a pending click is forgotten and a drag ends where the band
  // was drawn last.
  void cancel();

  // Automatic drag mode: the next left press starts a drag.
  void setDragMode(bool automatic) { dragMode_ = automatic; }
  [[nodiscard]] bool dragMode() const { return dragMode_; }
  [[nodiscard]] bool dragging() const { return dragging_; }

 private:
  [[nodiscard]] bool inside(Pixel at) const;
  void buttonDown(MouseButton button, Pixel at, bool secondOfDouble);
  void endDrag(Pixel at);

  PointerHandlers& handlers_;
  const BoardSurface& area_;
  bool dragMode_ = false;
  bool dragging_ = false;
  bool clickPending_ = false;
  std::optional<Pixel> lastMove_;
  Pixel lastDragPoint_{};
};

}  // namespace plexaro
