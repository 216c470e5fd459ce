#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "dravon/ui/splash.h"
#include "dravon/ui/splash_window.h"

namespace dravon {

// The splash picture's window: borderless, centred on the screen, hidden by its timer.
class QtSplashWindow final : public SplashWindow {
 public:
  // The window the splash is shown for; repainted when the splash goes.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  // Set before the window is created: the logic the timer reports to.
  void setSplash(Splash* splash) { splash_ = splash; }
  [[nodiscard]] QWidget* window() const { return window_; }

  bool createSplashWindow() override;
  void destroySplashWindow() override;
  void repaintMainWindow() override;

 private:
  QPointer<QWidget> mainWindow_;
  QPointer<QWidget> window_;
  Splash* splash_ = nullptr;
};

// Sees every input of the application before its receiver does and lets the splash take the
// first key or button press.
class SplashInputFilter final : public QObject {
 public:
  explicit SplashInputFilter(Splash& splash) : splash_(splash) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Splash& splash_;
};

}  // namespace dravon
