/*
 * Shows the splash picture as a borderless label centred on the primary screen, and feeds the
 * application's input to the splash logic while it is shown. The label deletes itself when closed,
 * and destroySplashWindow clears the guarded pointer to it. Its one-shot timer asks the splash to
 * hide itself. The event filter turns key and button presses into SplashInput values and lets the
 * splash decide whether to take them.
 */
#include "dravon/platform/qt/qt_splash.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace dravon {

bool QtSplashWindow::createSplashWindow() {
  const QPixmap picture(QStringLiteral(":/dravon/splash.png"));
  // Without the resource picture no window is made and false is returned.
  if (picture.isNull()) return false;
  auto* label = new QLabel(mainWindow_,
                           Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  label->setAttribute(Qt::WA_DeleteOnClose);
  label->setPixmap(picture);
  // The size is in device-independent pixels: a 1138 x 682 picture with a pixel ratio of 2 gives a
  // 569 x 341 label.
  label->setFixedSize(picture.size() / picture.devicePixelRatio());
  label->setCursor(Qt::ArrowCursor);
  // Centred over the screen: the main window is not shown yet.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    label->move(screen->availableGeometry().center() - label->rect().center());
  }
  // The timer is the label's child, so closing the label also deletes the timer before it can
  // fire.
  auto* timer = new QTimer(label);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, label, [this] {
    if (splash_ != nullptr) splash_->hideSplash();
  });
  timer->start(kSplashMilliseconds);
  label->show();
  // Paints at once, before the event loop runs.
  label->repaint();
  window_ = label;
  return true;
}

void QtSplashWindow::destroySplashWindow() {
  if (window_ != nullptr) window_->close();
  window_ = nullptr;
}

void QtSplashWindow::repaintMainWindow() {
  if (mainWindow_ != nullptr) mainWindow_->update();
}

namespace {

SplashInput inputOf(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      // A press with Alt held counts as a system key.
      return key->modifiers() & Qt::AltModifier ? SplashInput::kSystemKeyDown
                                                : SplashInput::kKeyDown;
    }
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      switch (static_cast<const QMouseEvent*>(event)->button()) {
        case Qt::LeftButton:
          return SplashInput::kLeftButtonDown;
        case Qt::RightButton:
          return SplashInput::kRightButtonDown;
        case Qt::MiddleButton:
          return SplashInput::kMiddleButtonDown;
        default:
          return SplashInput::kOther;
      }
    default:
      return SplashInput::kOther;
  }
}

}  // namespace

bool SplashInputFilter::eventFilter(QObject* watched, QEvent* event) {
  // Once the splash is gone, every event passes through unchanged.
  if (!splash_.isShown()) return QObject::eventFilter(watched, event);
  // A key that is a shortcut would run its command before the key press arrives: while the
  // splash is up no shortcut runs, and the key press that follows closes it.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  // An input the splash takes never reaches its receiver.
  return splash_.splashFilter(inputOf(event)) || QObject::eventFilter(watched, event);
}

}  // namespace dravon
