#include "plexaro/platform/qt/window_main.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "plexaro/platform/qt/qt_main_window.h"

namespace plexaro {
namespace {

constexpr std::string_view kNoDisplay =
    "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "--script FILE runs without one";
constexpr std::string_view kWindowFailed = "cannot open a window: ";
constexpr std::string_view kWindowFailedReason = "the window system did not start";

void printError(std::string_view what, std::string_view detail = {}) {
  std::cerr << kErrorPrefix << what << detail << '\n';
}

// The names of the platforms Qt would try, in order: -platform, else QT_QPA_PLATFORM, else
// the desktop's own (X11 or Wayland).
QStringList platformNames(const QString& platformOption) {
  QString names = platformOption;
  if (names.isEmpty()) names = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (names.isEmpty()) names = QStringLiteral("xcb;wayland");
  QStringList result;
  for (const QString& entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    result.append(entry.section(QLatin1Char(':'), 0, 0));
  }
  return result;
}

// Whether every platform Qt would try needs a display server that nothing names.
bool noDisplay(const QString& platformOption, bool displayOption) {
  const bool x11 = displayOption || !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  for (const QString& name : platformNames(platformOption)) {
    if (name == QLatin1String("xcb")) {
      if (x11) return false;
    } else if (name.startsWith(QLatin1String("wayland"))) {
      if (wayland) return false;
    } else {
      return false;  // offscreen, vnc, framebuffer...: no display server needed
    }
  }
  return true;
}

// While the window's application starts, Qt's messages are held back: when the window system
// cannot start, Qt ends the program with several lines of advice; the user gets one line with
// the first message (the cause) and exit status 1 instead. Otherwise the messages held are
// shown as they would have been.
class StartupMessages {
 public:
  StartupMessages() { previous_ = qInstallMessageHandler(&StartupMessages::handle); }
  ~StartupMessages() {
    qInstallMessageHandler(previous_);
    for (const Held& held : held_) previous_(held.type, QMessageLogContext{}, held.text);
    held_.clear();
  }

 private:
  struct Held {
    QtMsgType type;
    QString text;
  };
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
      const std::string reason =
          held_.empty() ? std::string{kWindowFailedReason} : held_.front().text.toStdString();
      printError(kWindowFailed, reason);
      std::fflush(stderr);
      std::_Exit(1);
    }
    held_.push_back({type, text});
  }

  static inline QtMessageHandler previous_ = nullptr;
  static inline std::vector<Held> held_;
};

}  // namespace

int runWindow(const std::optional<std::string>& board, const std::optional<std::string>& report,
              const QString& platformOption, bool displayOption, int argc, char** argv) {
  if (noDisplay(platformOption, displayOption)) {
    printError(kNoDisplay);
    return 1;
  }
  std::optional<StartupMessages> startup{std::in_place};
  QApplication app{argc, argv};
  startup.reset();
  plexaro::QtMainWindow window;
  window.start(board, report);
  return QApplication::exec();
}

}  // namespace plexaro
