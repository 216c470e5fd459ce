// The script host's parts: script lines, the command table, PNG files and the settings store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSettings>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "dravon/card/card_settings.h"
#include "dravon/card/text_fields.h"
#include "dravon/platform/qt/qt_settings_store.h"
#include "dravon/platform/script/png_file.h"
#include "dravon/platform/script/script_host.h"
#include "dravon/platform/script/script_line.h"
#include "dravon/tests/card_test_support.h"
#include "dravon/ui/recent_file_list.h"

namespace dravon {
namespace {

// QSettings finds the user's configuration folder once per process, so every test of this
// program shares one folder of its own, set before the first store is made.
class ConfigFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<testing::TempFolder>();
    setenv("XDG_CONFIG_HOME", folder_->file("config").c_str(), 1);
    static int argc = 1;
    static char name[] = "dravon_script_support_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override {
    app_.reset();
    folder_.reset();
  }
  static std::string settingsFile() {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/" + std::string(kSettingsOrganization) +
           "/" + std::string(kSettingsApplication) + ".conf";
  }

 private:
  std::unique_ptr<testing::TempFolder> folder_;
  std::unique_ptr<QCoreApplication> app_;
};
const auto* const kConfigFolder = ::testing::AddGlobalTestEnvironment(new ConfigFolder);

TEST(ScriptLine, WordsAndQuotes) {
  struct Case {
    const char* why;
    std::string line;
    std::vector<std::string> words;
  };
  for (const Case& c : {
           Case{"blanks separate", "  open   /a/b.lst ", {"open", "/a/b.lst"}},
           Case{"quotes keep blanks", "open \"/my cards/x.lst\"", {"open", "/my cards/x.lst"}},
           Case{"an empty quoted word", "type net \"\"", {"type", "net", ""}},
           Case{"escapes inside quotes", R"(type net "a\"b\\c\d")", {"type", "net", R"(a"b\c\d)"}},
           Case{"backslashes outside quotes stay", R"(open a\b)", {"open", R"(a\b)"}},
       }) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(splitScriptLine(c.line, words, error));
    EXPECT_EQ(words, c.words);
  }
  std::vector<std::string> words;
  std::string error;
  EXPECT_FALSE(splitScriptLine("open \"unclosed", words, error));
  EXPECT_TRUE(isSkippedScriptLine("   # comment"));
  EXPECT_TRUE(isSkippedScriptLine(" \t "));
  EXPECT_FALSE(isSkippedScriptLine(" print title # not a comment"));
  int value = 0;
  EXPECT_TRUE(parseScriptInt("32789", value));
  EXPECT_EQ(value, 32789);
  EXPECT_FALSE(parseScriptInt("12x", value));
  EXPECT_FALSE(parseScriptInt("", value));
}

TEST(ScriptLine, DragStepsCoverAnyTwoInts) {
  struct Case {
    const char* why;
    int from, to, step, steps, at;
  };
  for (const Case& c : {
           Case{"the first step of an ordinary drag", 10, 50, 1, 8, 15},
           Case{"the last step ends on the release point", 10, 50, 8, 8, 50},
           Case{"a drag to the smallest int goes left all the way", 5, INT32_MIN, 8, 8, INT32_MIN},
           Case{"and its first step is an eighth of the way", 5, INT32_MIN, 1, 8, -268435451},
           Case{"from the largest int to the smallest", INT32_MAX, INT32_MIN, 4, 8, 0},
       }) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(dragStep(c.from, c.to, c.step, c.steps), c.at);
  }
}

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The settings file read by QSettings itself, as the window will read it.
QSettings fileSettings() {
  return QSettings(QString::fromStdString(ConfigFolder::settingsFile()), QSettings::IniFormat);
}

TEST(Settings, ResolutionDefaultsAndIsWrittenBack) {
  int age = 0;
  struct Case {
    const char* why;
    const char* stored;  // null: no value at all
    int32_t expected;
    int after;
  };
  for (const Case& c : {
           Case{"first start: 3, written at once", nullptr, 3, 3},
           Case{"a stored 0 is replaced by 3", "0", 3, 3},
           Case{"a negative value too", "-6", 3, 3},
           Case{"a value that is no number", "fine", 3, 3},
           Case{"5 is used unchanged", "5", 5, 5},
       }) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(ConfigFolder::settingsFile());
    if (c.stored != nullptr) {
      writeFile(ConfigFolder::settingsFile(),
                std::string("[config]\nresolution=") + c.stored + "\n");
      // QSettings keeps a file it has read while its size and time stay the same; a file of
      // the same size written within the same millisecond would be taken for the old one.
      std::filesystem::last_write_time(
          ConfigFolder::settingsFile(),
          std::filesystem::file_time_type::clock::now() - std::chrono::hours(++age));
    }
    QtSettingsStore store;
    EXPECT_EQ(loadResolution(store), c.expected);
    EXPECT_EQ(fileSettings().value("config/resolution").toInt(), c.after);
  }
  {
    QtSettingsStore store;
    storeResolution(store, 12);
  }
  EXPECT_EQ(QtSettingsStore().readInt(kConfigSection, kResolutionValue), 12);
}

TEST(Settings, TheRecentFileListIsTheWindowsGroupWithBlanks) {
  std::filesystem::remove(ConfigFolder::settingsFile());
  {
    QtSettingsStore store;
    storeResolution(store, 6);
    RecentFileList list;
    list.add("/cards/a b.lst");
    list.add("/cards/c.lst");
    list.store(store);
  }
  QSettings read = fileSettings();
  EXPECT_EQ(read.value("Recent File List/File1").toString(), "/cards/c.lst");
  EXPECT_EQ(read.value("Recent File List/File2").toString(), "/cards/a b.lst");
  EXPECT_FALSE(read.contains("Recent File List/File3"));
  EXPECT_EQ(read.value("config/resolution").toInt(), 6);
  std::string text;
  ASSERT_TRUE(readWholeFile(ConfigFolder::settingsFile(), text));
  EXPECT_NE(text.find("[Recent%20File%20List]"), std::string::npos) << text;

  QtSettingsStore store;
  RecentFileList again;
  again.load(store);
  EXPECT_EQ(again.paths(), (std::vector<std::string>{"/cards/c.lst", "/cards/a b.lst"}));
}

// A settings file as an earlier run left it, dated well before any write of the test, so that
// QSettings cannot take a later file of the same size for it.
constexpr const char* kOldSettings = "[config]\nresolution=9\n";
void writeOldSettings(const std::string& file) {
  writeFile(file, kOldSettings);
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(100));
}
std::string settingsFileBytes(const std::string& file) {
  std::string bytes;
  return readWholeFile(file, bytes) ? bytes : std::string("(unreadable)");
}

// A settings write that fails leaves the old file whole, the store says so, and the values stay
// in memory; once the write can succeed again they reach the file. A lock file that cannot be
// taken does not make the program wait for ever.
TEST(Settings, ALockFileThatCannotBeTakenKeepsTheOldFileAndDoesNotHang) {
  const std::string file = ConfigFolder::settingsFile();
  const std::string old = kOldSettings;
  const auto contents = [&file] { return settingsFileBytes(file); };
  const auto writeOld = [&file] { writeOldSettings(file); };
  {
    SCOPED_TRACE("a folder stands where the lock file would go");
    writeOld();
    std::filesystem::create_directory(file + ".lock");
    {
      QtSettingsStore store;
      EXPECT_EQ(loadResolution(store), 9);
      storeResolution(store, 6);
      EXPECT_FALSE(store.allWritesSucceeded());
      EXPECT_EQ(contents(), old);
      EXPECT_EQ(store.readInt(kConfigSection, kResolutionValue), 6) << "kept in memory";
      std::filesystem::remove(file + ".lock");
    }
    EXPECT_EQ(fileSettings().value("config/resolution").toInt(), 6) << "written once it can be";
  }
}

// Qt 6.4's QSettings, on a disk too full for the new file, replaces the old file with an empty
// one and reports no error; the store puts the old file back.
TEST(Settings, AWriteOnAFullDiskKeepsTheOldFile) {
  const std::string file = ConfigFolder::settingsFile();
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const std::string old = kOldSettings;
  const auto contents = [&file] { return settingsFileBytes(file); };
  const auto writeOld = [&file] { writeOldSettings(file); };
  {
    std::filesystem::create_directories(folder);
    testing::SmallFileSystem disk(folder);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
    writeOld();
    {
      // The old file and the filler leave less room than the new file needs.
      std::ofstream filler(folder + "/filler", std::ios::binary);
      filler << std::string(8 * 1024, 'f');
    }
    {
      QtSettingsStore store;
      EXPECT_EQ(loadResolution(store), 9);
      store.writeText("fault", "long", std::string(8 * 1024, 'v'));
      EXPECT_FALSE(store.allWritesSucceeded());
      EXPECT_EQ(contents(), old);
      std::filesystem::remove(folder + "/filler");
      store.removeValue("fault", "long");
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{std::string(kSettingsApplication) + ".conf"})
        << "no temporary file is left behind";
  }
}

// Counts Qt's own messages while it lives.
class QtMessageCounter {
 public:
  QtMessageCounter() : previous_(qInstallMessageHandler(&count)) { counted = 0; }
  ~QtMessageCounter() { qInstallMessageHandler(previous_); }
  QtMessageCounter(const QtMessageCounter&) = delete;
  QtMessageCounter& operator=(const QtMessageCounter&) = delete;
  static inline int counted = 0;

 private:
  static void count(QtMsgType, const QMessageLogContext&, const QString&) { ++counted; }
  QtMessageHandler previous_;
};

// A settings file that QSettings cannot parse whole is read for what it holds, and the first
// write replaces it with a whole, correct file; nothing is printed about it. (QSettings keeps
// the first error it met, so a check of its status after the write used to judge every write
// failed and put the damaged file back: the user's settings were lost at every start.)
TEST(Settings, ADamagedFileIsReadForWhatItHoldsAndWrittenWholeByTheFirstWrite) {
  const std::string file = ConfigFolder::settingsFile();
  struct Case {
    const char* why;
    std::string damaged;
    int resolutionRead;  // what the damaged file gives the program
  };
  for (const Case& c : {
           Case{"one NUL byte", std::string(1, '\0'), kDefaultResolution},
           Case{"a lone bracket", "[", kDefaultResolution},
           Case{"a value Qt cannot decode", "[config]\nresolution=@Variant(garbage)\n",
                kDefaultResolution},
           // Found by the settings harness: bytes that are no text read back as 3-byte
           // replacement characters, and QSettings lists the key twice (with and without a
           // leading "/") though the file holds it once; the check that the file holds every
           // value took the write for cut short and put the damaged file back.
           Case{"a key and value of bytes that are no text, in two sections",
                "r\x9c"
                "eFile1=3[\xff\xffi\xff\xff\xff\n[\nr\x9c"
                "eFile1=",
                kDefaultResolution},
           Case{"good lines before the damage are kept",
                "[config]\nresolution=7\n[Recent%20File%20List]\nFile1=/cards/a.lst\n[\n", 7},
       }) {
    SCOPED_TRACE(c.why);
    writeFile(file, c.damaged);
    int failures = 0;
    {
      const QtMessageCounter messages;
      QtSettingsStore store([&failures](const std::string&) { ++failures; });
      EXPECT_EQ(loadResolution(store), c.resolutionRead);
      storeResolution(store, 5);
      store.writeText("Recent File List", "File2", "/cards/b.lst");
      EXPECT_TRUE(store.allWritesSucceeded());
      EXPECT_EQ(QtMessageCounter::counted, 0) << "Qt's own warnings reached the user";
    }
    EXPECT_EQ(failures, 0);
    const QSettings settings = fileSettings();
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(settings.value("config/resolution").toInt(), 5);
    EXPECT_EQ(settings.value("Recent File List/File2").toString(), "/cards/b.lst");
    if (c.resolutionRead == 7) {
      EXPECT_EQ(settings.value("Recent File List/File1").toString(), "/cards/a.lst");
    }
  }
  std::filesystem::remove(file);
}

// A lock that cannot be taken is waited for once; later writes keep their values in memory at
// once instead of freezing the program again, and the user is told once.
TEST(Settings, ALockThatCannotBeTakenIsWaitedForOnceAndToldOnce) {
  const std::string file = ConfigFolder::settingsFile();
  writeOldSettings(file);
  std::filesystem::create_directory(file + ".lock");
  std::vector<std::string> told;
  {
    QtSettingsStore store([&told](const std::string& f) { told.push_back(f); });
    storeResolution(store, 6);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) storeResolution(store, 7 + i);
    // Each of these would have waited the lock's two seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(store.readInt(kConfigSection, kResolutionValue), 9);
    EXPECT_EQ(told, std::vector<std::string>{file});
    std::filesystem::remove(file + ".lock");
  }
  EXPECT_EQ(fileSettings().value("config/resolution").toInt(), 9) << "written once it can be";
  EXPECT_EQ(settingsNotSavedText(file),
            "The settings could not be saved in " + file + ": they hold until Dravon ends.");
  std::filesystem::remove(file);
}

TEST(ScriptCommands, EveryCommandHasOneRowAndAUsage) {
  std::vector<std::string_view> names;
  for (const ScriptCommand& c : ScriptSession::commands()) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_NE(c.handler, nullptr);
    EXPECT_LE(c.fewestArgs, c.mostArgs);
    EXPECT_TRUE(c.usage.starts_with(c.name) || c.name == "print") << c.usage;
    names.push_back(c.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
}

QImage readBack(const std::string& path) {
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

TEST(PngFile, QtReadsBackEveryPixel) {
  testing::TempFolder folder;
  // Flat areas with single odd pixels, and a row pitch wider than the image.
  Surface image(301, 7, Rgb{0, 128, 0});
  ASSERT_GT(image.pitch(), image.width()) << "rows padded to the alignment";
  image.setPixel(0, 0, Rgb{1, 2, 3});
  image.setPixel(300, 6, Rgb{250, 251, 252});
  for (int x = 0; x < 301; x += 3) image.setPixel(x, 3, Rgb{192, 192, 192});
  const std::string path = folder.file("p.png");
  ASSERT_TRUE(writePng(path, image));
  const QImage back(QString::fromStdString(path));
  ASSERT_EQ(back.size(), QSize(301, 7));
  EXPECT_FALSE(back.hasAlphaChannel()) << "24-bit RGB";
  EXPECT_EQ(back.depth(), 32) << "read as RGB32";
  const QImage rgb = readBack(path);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 301; ++x) {
      const Rgb c = unpackPixel(image.row(y)[x]);
      ASSERT_EQ(rgb.pixel(x, y), qRgb(c.red, c.green, c.blue)) << x << "," << y;
    }
  }
  std::string bytes;
  ASSERT_TRUE(readWholeFile(path, bytes));
  EXPECT_EQ(bytes[25], 2) << "colour type RGB in the header";
  EXPECT_LT(bytes.size(), 301u * 7u * 3u / 4u) << "compressed";
}

TEST(PngFile, WritesReplaceWholeOrNotAtAll) {
  testing::TempFolder folder;
  const std::string path = folder.write("picture.png", "old");
  Surface image(3, 2);
  EXPECT_FALSE(writePng(path, Surface())) << "an empty image is not written";
  EXPECT_FALSE(writePng(folder.file("missing/picture.png"), image));
  std::string bytes;
  ASSERT_TRUE(readWholeFile(path, bytes));
  EXPECT_EQ(bytes, "old");
  ASSERT_TRUE(writePng(path, image));
  EXPECT_EQ(readBack(path).size(), QSize(3, 2));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.folder())) {
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file is left beside it";
}

}  // namespace
}  // namespace dravon
