// Dravon's settings file as a run meets it: whatever the file holds is read (the resolution and
// the recent file list), then the run writes a resolution and a recent file as the program does,
// and the next run must read back exactly those values. No write may be judged failed on a
// healthy disk, and nothing may be printed: Qt's own warnings about what it cannot decode are the
// program's business, not the user's.

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dravon/card/card_settings.h"
#include "dravon/platform/qt/qt_settings_store.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace dravon;

constexpr std::string_view kRecentSection = "Recent File List";
constexpr std::string_view kFirstRecent = "File1";

void printed(QtMsgType, const QMessageLogContext&, const QString& text) {
  std::fprintf(stderr, "Qt printed: %s\n", text.toUtf8().constData());
  fuzz::broken("a settings read or write printed a message");
}

// QSettings looks the configuration folder up once per process: it is set before the first
// store is made and stays the scratch folder.
const std::string& settingsFile() {
  static const std::string file = [] {
    const std::string home = fuzz::scratchFolder() + "config";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const std::string folder = home + "/" + std::string(kSettingsOrganization);
    std::filesystem::create_directories(folder);
    qInstallMessageHandler(&printed);
    return folder + "/" + std::string(kSettingsApplication) + ".conf";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = settingsFile();
  fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  // A resolution and a path of the input's own, so the values written change from run to run.
  const int resolution = 1 + static_cast<int>(size % 12);
  const std::string recent = "/cards/card " + std::to_string(size) + ".lst";
  bool told = false;
  {
    QtSettingsStore store([&told](const std::string&) { told = true; });
    (void)loadResolution(store);
    (void)store.readText(kRecentSection, kFirstRecent);
    storeResolution(store, resolution);
    store.writeText(kRecentSection, kFirstRecent, recent);
    fuzz::check(store.allWritesSucceeded(), "a write to a healthy disk was judged failed");
  }
  fuzz::check(!told, "the user was told of a failed write");
  QtSettingsStore next;
  fuzz::check(next.readInt(kConfigSection, kResolutionValue) == resolution,
              "the resolution written did not read back");
  fuzz::check(next.readText(kRecentSection, kFirstRecent) == recent,
              "the recent file written did not read back");
  return 0;
}
