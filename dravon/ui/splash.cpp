/*
 * Shows the splash once when it is enabled, and hides it when its timer ends or at the first key
 * or button press.
 */
#include "dravon/ui/splash.h"

namespace dravon {

void Splash::showSplash() {
  if (!splashEnabled_ || shown_) return;
  // If no window opens, shown_ stays false and no input is swallowed.
  shown_ = window_.createSplashWindow();
}

bool Splash::splashFilter(SplashInput input) {
  if (!shown_ || input == SplashInput::kOther) return false;
  hideSplash();
  return true;
}

void Splash::hideSplash() {
  if (!shown_) return;
  shown_ = false;
  window_.destroySplashWindow();
  window_.repaintMainWindow();
}

}  // namespace dravon
