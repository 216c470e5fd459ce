#pragma once

#include "dravon/ui/splash_window.h"

namespace dravon {

inline constexpr int kSplashWidth = 569;
inline constexpr int kSplashHeight = 341;
inline constexpr int kSplashMilliseconds = 1500;

// The input the splash looks at before anything else handles it.
enum class SplashInput {
  kKeyDown,
  kSystemKeyDown,
  kLeftButtonDown,
  kRightButtonDown,
  kMiddleButtonDown,
  kOther,
};

// The splash at start-up: shown once over the frame being created, gone after its timer or at
// the first key or button press, which it swallows so that the press does nothing else.
class Splash {
 public:
  explicit Splash(SplashWindow& window) : window_(window) {}

  // The command line's verdict: off for an embedded or automation start.
  void enableSplash(bool enabled) { splashEnabled_ = enabled; }
  // At the end of the frame's creation.
  void showSplash();
  // Every input before its normal handling: true when the splash took it.
  [[nodiscard]] bool splashFilter(SplashInput input);
  // The timer ran out, or a press came.
  void hideSplash();

  [[nodiscard]] bool isEnabled() const { return splashEnabled_; }
  [[nodiscard]] bool isShown() const { return shown_; }

 private:
  SplashWindow& window_;
  bool splashEnabled_ = false;
  bool shown_ = false;
};

}  // namespace dravon
