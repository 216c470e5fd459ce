// Dravon picks its host: `--script FILE` runs a scripted session without a display, anything
// else starts the card window.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "dravon/platform/qt/window_main.h"
#include "dravon/platform/script/script_host.h"

namespace {

constexpr const char* kOptionErrorFormat = "dravon: %s\n";
constexpr int kExitUsage = 2;

// Qt's own options, which QApplication takes out of the command line: accepted, not shown.
constexpr const char* kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display",
    "style",           "stylesheet",         "session",       "qmljsdebugger"};
constexpr const char* kQtFlagOptions[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

}  // namespace

int main(int argc, char** argv) {
  // The embedding and automation switches are taken out first: the parser would read
  // "-Embedding" as a row of one-letter options.
  const dravon::StartupArguments startup =
      dravon::takeStartupSwitches(std::vector<std::string>(argv + 1, argv + argc));
  dravon::StartupArguments window;
  {
    // QSettings and QImage's PNG writer need no GUI application, so neither --help nor a
    // scripted session opens a connection to a display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromUtf8(dravon::kProgramVersion.data()));
    QCommandLineParser parser;
    // Qt's options are single words after one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("Dravon, the card viewer.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption script(
        "script", "Runs a scripted session from FILE (- reads standard input).", "FILE");
    parser.addOption(script);
    for (const char* name : kQtValueOptions) {
      QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
      QCommandLineOption option(QString::fromLatin1(name));
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
    parser.addPositionalArgument("card", "The parts list (*.lst) to open.", "[card.lst]");
    QStringList arguments{QCoreApplication::arguments().value(0)};
    for (const std::string& a : startup.arguments) arguments << QString::fromLocal8Bit(a.c_str());
    if (!parser.parse(arguments)) {
      std::fprintf(stderr, kOptionErrorFormat, qPrintable(parser.errorText()));
      return kExitUsage;
    }
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    if (parser.isSet(script)) {
      // Whatever might still ask for a platform later finds one that needs no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      return dravon::runScriptFile(parser.value(script).toStdString());
    }
    window.showSplash = startup.showSplash;
    for (const QString& card : parser.positionalArguments()) {
      window.arguments.push_back(card.toLocal8Bit().toStdString());
    }
  }
  return dravon::runWindow(argc, argv, window);
}
