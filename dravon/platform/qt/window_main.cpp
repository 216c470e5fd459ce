#include "dravon/platform/qt/window_main.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "dravon/card/card_settings.h"
#include "dravon/platform/qt/card_view_widget.h"
#include "dravon/platform/qt/main_frame.h"
#include "dravon/platform/qt/qt_settings_store.h"
#include "dravon/platform/qt/qt_splash.h"
#include "dravon/ui/dravon_app.h"

namespace dravon {
namespace {

constexpr QSize kDefaultFrameSize(1024, 768);
constexpr double kLargestScreenShare = 0.9;

// While the application connects to the display, a failure is told in one line and ends the
// program, instead of the platform's own abort.
bool connecting = false;
QtMessageHandler previousHandler = nullptr;

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (connecting) {
    if (type == QtFatalMsg) {
      std::fputs(kNoDisplayMessage, stderr);
      std::_Exit(kExitNoDisplay);
    }
    return;  // the platform's warnings before the failure say the same at length
  }
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

int runWindow(int& argc, char** argv, const StartupArguments& startup) {
  previousHandler = qInstallMessageHandler(startupMessages);
  connecting = true;
  QApplication application(argc, argv);
  connecting = false;
  qInstallMessageHandler(previousHandler);
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopFileName.data()));
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kProgramTitle.data()));

  QtSplashWindow splashWindow;
  Splash splash(splashWindow);
  splashWindow.setSplash(&splash);
  splash.enableSplash(startup.showSplash);
  SplashInputFilter filter(splash);
  application.installEventFilter(&filter);

  QtSettingsStore settings([](const std::string& file) {
    QMessageBox::warning(nullptr, QString::fromUtf8(kProgramTitle.data()),
                         QString::fromStdString(settingsNotSavedText(file)));
  });
  MainFrame frame(settings, &splash);
  splashWindow.setMainWindow(&frame);
  QSize size = kDefaultFrameSize;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize() * kLargestScreenShare);
  }
  frame.resize(size);

  const bool quitAfterFirstPaint = std::getenv(kQuitAfterFirstPaintVariable) != nullptr;
  if (quitAfterFirstPaint) {
    frame.view()->painted = [&frame] {
      if (!frame.app().doc().images.composite.isEmpty()) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      }
    };
  }

  // The frame is shown before the command line's card opens, so that the view has its size
  // and the card is fitted to it at once.
  frame.show();
  std::string reason;
  if (!frame.app().processCommandLine(startup.arguments, reason)) {
    std::fprintf(stderr, kCommandLineErrorFormat.data(), startup.arguments.front().c_str(),
                 reason.c_str());
    return kExitCardNotOpened;
  }
  return QApplication::exec();
}

}  // namespace dravon
