#pragma once

namespace dravon {

// The splash picture's window: borderless, centred, closed by its own timer.
class SplashWindow {
 public:
  virtual ~SplashWindow() = default;
  // Shows the picture centred and starts the timer that hides it; false when no window could be
  // made, and then there is no splash.
  virtual bool createSplashWindow() = 0;
  virtual void destroySplashWindow() = 0;
  // Repaints the main window at once, where the splash covered it.
  virtual void repaintMainWindow() = 0;
};

}  // namespace dravon
