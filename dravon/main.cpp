// Dravon picks its host: `--script FILE` runs a scripted session without a display. The card
// window does not exist yet.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "dravon/platform/script/script_host.h"

namespace {

constexpr const char* kVersion = "3.30";
constexpr const char* kNoWindow =
    "dravon: the card window is not available yet; use --script FILE\n";
constexpr const char* kOptionErrorFormat = "dravon: %s\n";
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  // QSettings and QImage's PNG writer need no GUI application, so neither --help nor a scripted
  // session opens a connection to a display or warns about one.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(kVersion);

  QCommandLineParser parser;
  parser.setApplicationDescription("Dravon, the card viewer.");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption script(
      "script", "Runs a scripted session from FILE (- reads standard input).", "FILE");
  parser.addOption(script);
  parser.addPositionalArgument("card", "The parts list (*.lst) to open.", "[card.lst]");
  if (!parser.parse(QCoreApplication::arguments())) {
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
  std::fputs(kNoWindow, stderr);
  return 0;
}
