// Plexaro: the window, or with --script FILE a scripted session without a display.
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
#include "plexaro/platform/qt/qt_text.h"
#include "plexaro/platform/qt/window_main.h"
#include "plexaro/platform/script/script_runner.h"
#include "plexaro/ui/fault_report.h"

namespace {

// Used as the program's name in the help text and in the version line.
constexpr std::string_view kProgramName = "plexaro";
constexpr std::string_view kDescription =
    "Shows a fixture board file (*.brd): its outline, parts, pins and nails, and finds what a "
    "tester's failure report names.";
constexpr std::string_view kHelpText = "Shows this help and exits.";
constexpr std::string_view kVersionHelpText = "Shows the version and exits.";
constexpr std::string_view kScriptHelpText =
    "Runs the scripted session in FILE (- reads standard input) without a window.";
constexpr std::string_view kBoardHelpText =
    "A board file to open in the window, or a failure report to open with the next board.";
constexpr std::string_view kReportHelpText =
    "Opens the tester's failure report REPORT (*.frp) beside the board.";
constexpr std::string_view kReportWithoutBoard = "--report needs a board file";
constexpr std::string_view kReportWithScript = "--report cannot go with --script";
constexpr std::string_view kBoardSyntax = "[BOARD.brd]";
constexpr std::string_view kSeeHelp = " (see plexaro --help)";
constexpr std::string_view kBoardWithScript = "a board file cannot go with --script";
constexpr std::string_view kTooManyBoards = "one board file at most";
constexpr std::string_view kCannotRead = "cannot read ";
// Qt warns about this whenever the variable is unset, while it looks for a Wayland socket;
// a scripted session needs no runtime folder, so the user is not told.
constexpr std::string_view kRuntimeDirWarning = "QStandardPaths: XDG_RUNTIME_DIR not set";

// The length is passed explicitly, so the view does not need a terminating NUL.
QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Writes the shared error prefix, then what and detail, on one line to standard error; detail is
// empty by default.
void printError(std::string_view what, std::string_view detail = {}) {
  std::cerr << plexaro::kErrorPrefix << what << detail << '\n';
}

// Qt's own options, which QApplication takes out of the command line: accepted, not shown.
constexpr std::string_view kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display",
    "style",           "stylesheet",         "session",       "qmljsdebugger"};
// These Qt options take no value, unlike the list above.
constexpr std::string_view kQtFlagOptions[] = {"reverse", "nograb", "dograb", "sync",
                                               "widgetcount"};

// Set by runScriptFile to the handler that was in place before scriptMessages, which forwards to
// it.
QtMessageHandler defaultHandler = nullptr;

void scriptMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(qs(kRuntimeDirWarning))) return;
  // Every message other than the runtime-folder warning goes on to the earlier handler.
  defaultHandler(type, context, text);
}

int runScriptFile(const QString& file, int argc, char** argv) {
  // Scripted sessions never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Installed before the application object exists, so messages raised while it is being built are
  // filtered too.
  defaultHandler = qInstallMessageHandler(&scriptMessages);
  QGuiApplication app{argc, argv};
  // A file name of "-" reads the script from standard input.
  if (file == QLatin1String("-")) return plexaro::runScript(std::cin, std::cout, std::cerr);
  const std::string path = plexaro::toLocalPath(file);
  std::ifstream script{path};
  if (!script) {
    printError(kCannotRead, path);
    // Exit code 2 is used for unreadable input as well as for command-line errors.
    return 2;
  }
  return plexaro::runScript(script, std::cout, std::cerr);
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
  const QCommandLineOption report(QStringLiteral("report"), qs(kReportHelpText),
                                  QStringLiteral("REPORT"));
  parser.addOption(report);
  // Registered only so the parser accepts them; argv is passed on unchanged to the application
  // object, which reads them itself.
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

  // Unknown options and missing option values end the run with exit code 2 and a pointer to the
  // help.
  if (!parser.parse(arguments)) {
    printError(parser.errorText().toStdString(), kSeeHelp);
    return 2;
  }
  if (parser.isSet(help)) {
    // Without an application object Qt cannot know the program's name.
    QString text = parser.helpText();
    // The placeholder in Qt's help text is replaced with the fixed program name.
    text.replace(QStringLiteral("<executable_name>"), qs(kProgramName));
    std::cout << text.toStdString();
    return 0;
  }
  if (parser.isSet(version)) {
    std::cout << kProgramName << ' ' << plexaro::kVersionNumber << '\n';
    return 0;
  }
  const QStringList boards = parser.positionalArguments();
  // A scripted session takes its input only from the script, so a board or a --report beside it is
  // refused.
  if (parser.isSet(script)) {
    if (!boards.isEmpty()) {
      printError(kBoardWithScript, kSeeHelp);
      return 2;
    }
    if (parser.isSet(report)) {
      printError(kReportWithScript, kSeeHelp);
      return 2;
    }
    return runScriptFile(parser.value(script), argc, argv);
  }
  if (boards.size() > 1) {
    printError(kTooManyBoards, kSeeHelp);
    return 2;
  }
  std::optional<std::string> board;
  if (!boards.isEmpty()) board = plexaro::toLocalPath(boards.front());
  std::optional<std::string> reportPath;
  if (parser.isSet(report)) reportPath = plexaro::toLocalPath(parser.value(report));
  // A report alone (the desktop opens one with the program) waits for the board the user opens.
  if (board && !reportPath && plexaro::isReportPath(*board)) reportPath = std::exchange(board, {});
  // The error applies only to an explicit --report with no board; a report named positionally
  // opens and waits for a board.
  if (reportPath && !board && parser.isSet(report)) {
    printError(kReportWithoutBoard, kSeeHelp);
    return 2;
  }
  // The platform value is empty when -platform was not given, and display is passed on only as
  // whether it was set.
  return plexaro::runWindow(board, reportPath, parser.value(QStringLiteral("platform")),
                            parser.isSet(QStringLiteral("display")), argc, argv);
}
