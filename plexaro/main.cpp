// Plexaro: the window, or with --script FILE a scripted session without a display.
#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plexaro/platform/qt/qt_dialogs.h"
#include "plexaro/platform/qt/qt_main_window.h"
#include "plexaro/platform/qt/qt_text.h"
#include "plexaro/platform/script/script_runner.h"

namespace {

constexpr std::string_view kProgramName = "plexaro";
constexpr std::string_view kErrorPrefix = "plexaro: ";
constexpr std::string_view kDescription =
    "Shows a fixture board file (*.brd): its outline, parts, pins and nails, and finds what a "
    "tester's failure report names.";
constexpr std::string_view kHelpText = "Shows this help and exits.";
constexpr std::string_view kVersionHelpText = "Shows the version and exits.";
constexpr std::string_view kScriptHelpText =
    "Runs the scripted session in FILE (- reads standard input) without a window.";
constexpr std::string_view kBoardHelpText = "A board file to open in the window.";
constexpr std::string_view kBoardSyntax = "[BOARD.brd]";
constexpr std::string_view kSeeHelp = " (see plexaro --help)";
constexpr std::string_view kBoardWithScript = "a board file cannot go with --script";
constexpr std::string_view kTooManyBoards = "one board file at most";
constexpr std::string_view kCannotRead = "cannot read ";
constexpr std::string_view kNoDisplay =
    "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "--script FILE runs without one";
constexpr std::string_view kWindowFailed = "cannot open a window: ";
constexpr std::string_view kWindowFailedReason = "the window system did not start";
// Qt warns about this whenever the variable is unset, while it looks for a Wayland socket;
// a scripted session needs no runtime folder, so the user is not told.
constexpr std::string_view kRuntimeDirWarning = "QStandardPaths: XDG_RUNTIME_DIR not set";

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void printError(std::string_view what, std::string_view detail = {}) {
  std::cerr << kErrorPrefix << what << detail << '\n';
}

// Qt's own options, which QApplication takes out of the command line: accepted, not shown.
constexpr std::string_view kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display",
    "style",           "stylesheet",         "session",       "qmljsdebugger"};
constexpr std::string_view kQtFlagOptions[] = {"reverse", "nograb", "dograb", "sync",
                                               "widgetcount"};

// The names of the platforms Qt would try, in order: -platform, else QT_QPA_PLATFORM, else
// the desktop's own (X11 or Wayland).
QStringList platformNames(const QCommandLineParser& parser) {
  QString names = parser.value(QStringLiteral("platform"));
  if (names.isEmpty()) names = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (names.isEmpty()) names = QStringLiteral("xcb;wayland");
  QStringList result;
  for (const QString& entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    result.append(entry.section(QLatin1Char(':'), 0, 0));
  }
  return result;
}

// Whether every platform Qt would try needs a display server that nothing names.
bool noDisplay(const QCommandLineParser& parser) {
  const bool x11 =
      parser.isSet(QStringLiteral("display")) || !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  for (const QString& name : platformNames(parser)) {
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

QtMessageHandler defaultHandler = nullptr;

void scriptMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(qs(kRuntimeDirWarning))) return;
  defaultHandler(type, context, text);
}

int runScriptFile(const QString& file, int argc, char** argv) {
  // Scripted sessions never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  defaultHandler = qInstallMessageHandler(&scriptMessages);
  QGuiApplication app{argc, argv};
  if (file == QLatin1String("-")) return plexaro::runScript(std::cin, std::cout, std::cerr);
  const std::string path = plexaro::toLocalPath(file);
  std::ifstream script{path};
  if (!script) {
    printError(kCannotRead, path);
    return 2;
  }
  return plexaro::runScript(script, std::cout, std::cerr);
}

// The main window; a board named on the command line is opened as if chosen in Open.
int runWindow(const std::optional<std::string>& board, int argc, char** argv) {
  std::optional<StartupMessages> startup{std::in_place};
  QApplication app{argc, argv};
  startup.reset();
  plexaro::QtMainWindow window;
  window.start(board);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));

  QCommandLineParser parser;
  // Qt's options are single words after one dash (-platform offscreen).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(qs(kDescription));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, qs(kHelpText));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   qs(kVersionHelpText));
  const QCommandLineOption script(QStringLiteral("script"), qs(kScriptHelpText),
                                  QStringLiteral("FILE"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(script);
  for (std::string_view name : kQtValueOptions) {
    QCommandLineOption option(qs(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (std::string_view name : kQtFlagOptions) {
    QCommandLineOption option(qs(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  parser.addPositionalArgument(QStringLiteral("board"), qs(kBoardHelpText), qs(kBoardSyntax));

  if (!parser.parse(arguments)) {
    printError(parser.errorText().toStdString(), kSeeHelp);
    return 2;
  }
  if (parser.isSet(help)) {
    // Without an application object Qt cannot know the program's name.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), qs(kProgramName));
    std::cout << text.toStdString();
    return 0;
  }
  if (parser.isSet(version)) {
    std::cout << kProgramName << ' ' << plexaro::kVersionNumber << '\n';
    return 0;
  }
  const QStringList boards = parser.positionalArguments();
  if (parser.isSet(script)) {
    if (!boards.isEmpty()) {
      printError(kBoardWithScript, kSeeHelp);
      return 2;
    }
    return runScriptFile(parser.value(script), argc, argv);
  }
  if (boards.size() > 1) {
    printError(kTooManyBoards, kSeeHelp);
    return 2;
  }
  if (noDisplay(parser)) {
    printError(kNoDisplay);
    return 1;
  }
  std::optional<std::string> board;
  if (!boards.isEmpty()) board = plexaro::toLocalPath(boards.front());
  return runWindow(board, argc, argv);
}
