#pragma once

namespace dravon {

// The window that shows the card view's picture: the scroll bars and the screen. The view's
// logic keeps the scroll state; the window follows it.
class ViewWindow {
 public:
  virtual ~ViewWindow() = default;
  // The scroll extent or the scroll position changed: the scroll bars show the view's state.
  virtual void scrollStateChanged() = 0;
  // Repaints the whole client area without erasing the background.
  virtual void repaint() = 0;
};

}  // namespace dravon
