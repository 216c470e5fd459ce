// The application without a window: settings at start and end, the command line, opens and
// their reasons, drops, the recent files, the application's own commands, and the splash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "dravon/card/card_open.h"
#include "dravon/card/card_settings.h"
#include "dravon/card/text_fields.h"
#include "dravon/tests/card_test_support.h"
#include "dravon/ui/dravon_app.h"
#include "dravon/ui/splash.h"

namespace dravon {
namespace {

using testing::CadFixture;
using testing::partLine;
using testing::partsList;
using testing::TempFolder;

// Settings in memory, with every write counted.
struct MemorySettings : SettingsStore {
  std::map<std::string, std::string> values;
  // Counts writes of both kinds; removals are not counted.
  int writes = 0;

  // Section and name joined by a slash; ints and texts share the one map.
  static std::string key(std::string_view s, std::string_view n) {
    return std::string(s) + "/" + std::string(n);
  }
  std::optional<int> readInt(std::string_view s, std::string_view n) override {
    const auto found = values.find(key(s, n));
    if (found == values.end()) return std::nullopt;
    // atoi gives 0 for text that does not start with a number.
    return std::atoi(found->second.c_str());
  }
  void writeInt(std::string_view s, std::string_view n, int v) override {
    values[key(s, n)] = std::to_string(v);
    ++writes;
  }
  std::optional<std::string> readText(std::string_view s, std::string_view n) override {
    const auto found = values.find(key(s, n));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void writeText(std::string_view s, std::string_view n, std::string_view t) override {
    values[key(s, n)] = std::string(t);
    ++writes;
  }
  void removeValue(std::string_view s, std::string_view n) override { values.erase(key(s, n)); }
  // "missing" tells an absent value apart from any stored number.
  [[nodiscard]] std::string resolution() const {
    const auto found = values.find(key(kConfigSection, kResolutionValue));
    return found == values.end() ? "missing" : found->second;
  }
};

// A host that answers its dialogs from a queue and keeps what it was asked.
struct FakeHost : MessageBoxes, Feedback, ViewWindow, FrameWindow, FileDialog {
  std::vector<std::string> messages;
  std::vector<std::optional<std::string>> fileAnswers;
  std::vector<std::string> dialogFilters;
  int abouts = 0;
  int printSetups = 0;
  int closes = 0;
  int stateChanges = 0;

  void showMessage(std::string_view text, MessageIcon) override { messages.emplace_back(text); }
  void setWaitCursor(bool) override {}
  void beep() override {}
  void scrollStateChanged() override {}
  void repaint() override {}
  void frameStateChanged() override { ++stateChanges; }
  void showAbout() override { ++abouts; }
  void showPrintSetup() override { ++printSetups; }
  void closeFrame() override { ++closes; }
  // Records the filter asked for, then answers with the front of fileAnswers; an empty queue
  // answers as a cancelled dialog.
  std::optional<std::string> openFile(const FileDialogRequest& request) override {
    dialogFilters.emplace_back(request.filter);
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.erase(fileAnswers.begin());
    return answer;
  }
};

// A card folder of the test's own, named in DRAVON_CARD_FOLDERS, holding card x (not yet
// converted) and an application started on fresh settings.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parts list names one part, U1; the CAD export beside it under the same stem is what the
    // first open converts.
    list = cards.write(
        "x.lst", partsList({partLine(' ', "U1", "3310-08", "IC", 124)}, "CARD A", "PN-B", "EC-C"));
    cards.write("x.DCA", CadFixture{}.text());
    // Pointing the card folders variable at the temporary folder makes its lists convertible;
    // TearDown removes it again so no other test sees it.
    setenv(kCardFoldersVariable.data(), cards.folder().c_str(), 1);
  }
  void TearDown() override { unsetenv(kCardFoldersVariable.data()); }

  std::unique_ptr<DravonApp> start() {
    // A new app on the fixture's settings, with FakeHost in every window role and no status bar.
    // The 400 x 300 client gives the view a fit area.
    auto app =
        std::make_unique<DravonApp>(settings, AppPlatform{host, host, host, host, host, nullptr});
    app->view().sizeChanged(400, 300);
    return app;
  }
  // The app keeps the pane texts even without a status bar.
  std::string pane1(DravonApp& app) { return app.panes().texts()[kStatusPane]; }

  TempFolder cards;
  std::string list;
  MemorySettings settings;
  FakeHost host;
};

// Records, in order, the wait cursor, the window's paints and the texts of status pane 1.
struct OrderedHost : FakeHost, StatusBar {
  // Passing this host as the status bar as well puts pane texts, cursor changes and paints into
  // one list.
  std::vector<std::string> events;
  void setWaitCursor(bool wait) override { events.emplace_back(wait ? "wait" : "arrow"); }
  void paintNow() override { events.emplace_back("paint"); }
  void setPaneText(int pane, std::string_view text) override {
    if (pane == kStatusPane) events.emplace_back(text);
  }
};

TEST_F(AppTest, AnOpenPaintsTheWindowAndShowsTheWaitCursorBeforeItReads) {
  OrderedHost ordered;
  DravonApp app(settings, AppPlatform{ordered, ordered, ordered, ordered, ordered, &ordered});
  app.view().sizeChanged(400, 300);
  // The first open converts and writes the cache, the second reads it; both must show the same
  // order.
  for (int open = 0; open < 2; ++open) {  // the conversion, then the read of the card cache
    ordered.events.clear();
    (void)app.openFile(list);
    ASSERT_GE(ordered.events.size(), 3U);
    EXPECT_EQ(ordered.events[0], "wait");
    EXPECT_EQ(ordered.events[1], "paint");
    EXPECT_EQ(std::count(ordered.events.begin(), ordered.events.end(), "wait"),
              std::count(ordered.events.begin(), ordered.events.end(), "arrow"));
    const auto firstRead = std::find_if(
        ordered.events.begin(), ordered.events.end(),
        [](const std::string& e) { return e.starts_with("read") || e.starts_with("Read"); });
    ASSERT_NE(firstRead, ordered.events.end());
    EXPECT_GT(firstRead - ordered.events.begin(), 1);
    const auto lastArrow = std::find(ordered.events.rbegin(), ordered.events.rend(), "arrow");
    ASSERT_NE(lastArrow, ordered.events.rend());
    // rend() - lastArrow - 1 turns the reverse iterator into a forward index, comparable with the
    // first read's.
    EXPECT_GT(ordered.events.rend() - lastArrow - 1, firstRead - ordered.events.begin())
        << "the arrow comes back once the card is read";
  }
}

TEST_F(AppTest, TheResolutionSettingAtStartAndEnd) {
  struct Case {
    const char* why;
    const char* stored;  // nullptr: no value
    int used;
    std::string storedAfterStart;
  };
  for (const Case& c : {
           Case{"first start: the default, written back at once", nullptr, 3, "3"},
           Case{"0 is replaced by the default", "0", 3, "3"},
           Case{"a value outside the menu's is used unchanged", "5", 5, "5"},
           Case{"a negative value would mirror the images: the default", "-6", 3, "3"},
       }) {
    SCOPED_TRACE(c.why);
    // Each case clears the map, so each start sees only its own stored value or none.
    settings.values.clear();
    if (c.stored != nullptr) {
      settings.values[MemorySettings::key(kConfigSection, kResolutionValue)] = c.stored;
    }
    auto app = start();
    EXPECT_EQ(app->doc().card.resolution, c.used);
    // Start already writes the value it uses, so the default never stays missing.
    EXPECT_EQ(settings.resolution(), c.storedAfterStart);
  }
}

TEST_F(AppTest, ANewResolutionIsStoredAtTheEndAndUsedByTheNextStart) {
  {
    auto app = start();
    // 32790 is checked at start with the default 3, and loses its check when 32792 is chosen.
    EXPECT_TRUE(app->commandState(32790).checked);
    app->runCommand(32792);  // Resolution 9
    EXPECT_TRUE(app->commandState(32792).checked);
    EXPECT_FALSE(app->commandState(32790).checked);
    EXPECT_EQ(settings.resolution(), "3") << "stored when the program ends, not before";
  }
  EXPECT_EQ(settings.resolution(), "9");
  auto app = start();
  EXPECT_EQ(app->doc().card.resolution, 9);
  // This fixture's folder has no cache yet, so the first open converts and the second opens.
  EXPECT_FALSE(app->openFile(list).opened);  // converts
  ASSERT_TRUE(app->openFile(list).opened);
  // The fixture outline spans 1010 units, so at resolution 9 the image is 1010 / 9 = 112 pixels
  // wide.
  EXPECT_EQ(app->doc().card.imageRect.right, 1010 / 9) << "the card is divided by the new value";
}

TEST_F(AppTest, TheCommandLine) {
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    bool started;
    std::string reason;   // also in status pane 1 unless the open showed a message
    std::string message;  // the one message box, or empty
  };
  auto missing = cards.file("gone.lst");
  auto notFound = fillIn(kFileNotFound, missing);
  // A list in a subfolder of the card folder does not count as inside the card folders.
  std::filesystem::create_directories(cards.folder() + "elsewhere");
  const std::string elsewhere = cards.write("elsewhere/x.lst", partsList({}, "CARD E"));
  // The cases run in order on the same folder: the last one opens the cache that the one before it
  // converted.
  for (const Case& c : {
           Case{"no card: an empty document", {}, true, "", ""},
           Case{"a parts list that is not there", {missing}, false, notFound, notFound},
           Case{"outside the card folders",
                {elsewhere},
                false,
                std::string(kCardNotConvertible),
                elsewhere + "\n" + std::string(kCardNotConvertible)},
           Case{"the first open only converts",
                {list},
                false,
                std::string(kCardConverted),
                list + "\n" + std::string(kCardConverted)},
           Case{"started again, the card opens", {list}, true, "", ""},
       }) {
    SCOPED_TRACE(c.why);
    host.messages.clear();
    auto app = start();
    std::string reason;
    EXPECT_EQ(app->processCommandLine(c.arguments, reason), c.started);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(host.messages,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // Pane 1 is checked for every failed start but the missing file.
    if (!c.started && c.reason != notFound) {
      EXPECT_EQ(pane1(*app), c.reason);
    }
  }
}

TEST_F(AppTest, AFailedConversionAndABadCacheSayWhy) {
  auto app = start();
  cards.write("bad.lst", partsList({}, "CARD B"));
  EXPECT_EQ(app->openFile(cards.file("bad.lst")).reason, kCardConversionFailed)
      << "no CAD export beside it";
  EXPECT_EQ(pane1(*app), kCardConversionFailed);
  EXPECT_TRUE(host.messages.empty()) << "the status bar says it; no message box";
  // A cache the reader refuses: its own message is the reason.
  cards.write("bad.QDX", "not a card cache");
  const OpenResult r = app->openFile(cards.file("bad.lst"));
  EXPECT_FALSE(r.opened);
  ASSERT_EQ(host.messages.size(), 1U);
  // The reason returned and the one message box carry the same text.
  EXPECT_EQ(r.reason, host.messages[0]);
}

TEST_F(AppTest, OpenDropAndTheRecentFileList) {
  const std::string second = cards.file("Y.LST");
  {
    auto app = start();
    // Open: a cancelled dialog does nothing; the dialog asks for parts lists.
    app->runCommand(command::kOpen);
    // The cancelled dialog was still shown once, with the parts-list filter, and no document was
    // opened.
    EXPECT_EQ(host.dialogFilters, std::vector<std::string>{std::string(kPartsListFilter)});
    EXPECT_EQ(app->doc().title, kUntitled);
    // Two answers for two opens: the first converts, the second opens.
    host.fileAnswers = {list, list};
    app->runCommand(command::kOpen);
    EXPECT_TRUE(app->recentFiles().paths().empty()) << "the converting open did not open";
    app->runCommand(command::kOpen);
    EXPECT_EQ(app->caption(), "CARD A  P/N:PN-B  EC:EC-C - Dravon");
    EXPECT_EQ(app->recentFiles().paths(), std::vector<std::string>{list});

    // Drops: parts lists open in any case of the extension, other files are left alone.
    cards.write("Y.LST", partsList({}, "CARD Y"));
    std::filesystem::copy_file(cards.file("x.DCA"), cards.file("Y.DCA"));
    // The CAD export is not a parts list and is skipped; Y.LST, with an upper-case extension, is
    // converted.
    app->dropFiles(std::vector<std::string>{cards.file("x.DCA"), second});  // converts Y
    app->dropFiles(std::vector<std::string>{second});
    EXPECT_EQ(app->doc().title, "CARD Y  P/N:PN-0001  EC:EC7");
    // Newest first.
    EXPECT_EQ(app->recentFiles().paths(), (std::vector<std::string>{second, list}));

    // The second recent file opens and moves to the top; empty slots are disabled.
    EXPECT_TRUE(app->commandState(command::kRecentFile1 + 1).enabled);
    EXPECT_FALSE(app->commandState(command::kRecentFile1 + 2).enabled);
    app->runCommand(command::kRecentFile1 + 1);
    EXPECT_EQ(app->recentFiles().paths(), (std::vector<std::string>{list, second}));
    app->runCommand(command::kRecentFile1 + 3);  // disabled: nothing
    EXPECT_EQ(app->doc().title, "CARD A  P/N:PN-B  EC:EC-C");
  }
  // A new start reads the list the ended app stored.
  auto app = start();
  EXPECT_EQ(app->recentFiles().paths(), (std::vector<std::string>{list, second}));
}

TEST_F(AppTest, TheApplicationsCommandsAndTheViewCommandsBehindThem) {
  auto app = start();
  for (int id :
       {command::kNew, command::kOpen, command::kPrintSetup, command::kAbout, command::kExit}) {
    // Enabled at start, with no card open.
    EXPECT_TRUE(app->commandState(id).enabled) << id;
  }
  app->runCommand(command::kAbout);
  app->runCommand(command::kPrintSetup);
  app->runCommand(command::kExit);
  // Each application command reached the host exactly once.
  EXPECT_EQ(host.abouts, 1);
  EXPECT_EQ(host.printSetups, 1);
  EXPECT_EQ(host.closes, 1);

  // The view's commands are disabled until someone carries them out, then go there.
  EXPECT_FALSE(app->hasCommand(command::kZoomIn));
  EXPECT_FALSE(app->commandState(command::kZoomIn).enabled);
  struct Target : CommandTarget {
    std::vector<int> run;
    // The first field of CommandState is enabled: only kZoomIn is enabled here.
    CommandState commandState(int id) const override { return {id == command::kZoomIn, false}; }
    void runCommand(int id) override { run.push_back(id); }
  } target;
  // From here the app asks the target for state and hands it the commands it enables.
  app->setViewCommands(&target);
  EXPECT_TRUE(app->hasCommand(command::kZoomIn));
  EXPECT_TRUE(app->commandState(command::kZoomIn).enabled);
  app->runCommand(command::kZoomIn);
  app->runCommand(command::kZoomOut);  // disabled by the target: not sent
  EXPECT_EQ(target.run, std::vector<int>{command::kZoomIn});
}

TEST_F(AppTest, PromptsTakeTheMessagePaneAndGiveItBack) {
  auto app = start();
  app->showPrompt("Open an existing document");
  EXPECT_EQ(app->panes().texts()[0], "Open an existing document");
  app->showPrompt("");
  EXPECT_EQ(app->panes().texts()[0], kIdlePrompt);
}

TEST(StartupSwitches, EmbeddingAndAutomationSwitchTheSplashOff) {
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    bool splash;
    std::vector<std::string> rest;
  };
  for (const Case& c : {
           // Switches are taken out wherever they stand, with a dash or a slash, and match in
           // their exact case only; anything else stays as an argument.
           Case{"a plain start", {"card.lst"}, true, {"card.lst"}},
           Case{"-Embedding", {"-Embedding"}, false, {}},
           Case{"/Embedding before a card", {"/Embedding", "card.lst"}, false, {"card.lst"}},
           Case{"-Automation", {"-Automation"}, false, {}},
           Case{"/Automation", {"card.lst", "/Automation"}, false, {"card.lst"}},
           Case{"another case is a file name", {"-embedding"}, true, {"-embedding"}},
       }) {
    SCOPED_TRACE(c.why);
    const StartupArguments s = takeStartupSwitches(c.arguments);
    EXPECT_EQ(s.showSplash, c.splash);
    EXPECT_EQ(s.arguments, c.rest);
  }
}

struct FakeSplashWindow : SplashWindow {
  // created counts only windows that could be made; canCreate false stands for a failing creation.
  bool canCreate = true;
  int created = 0;
  int destroyed = 0;
  int mainRepaints = 0;
  bool createSplashWindow() override {
    created += canCreate ? 1 : 0;
    return canCreate;
  }
  void destroySplashWindow() override { ++destroyed; }
  void repaintMainWindow() override { ++mainRepaints; }
};

TEST(SplashTest, TheFirstPressClosesItAndIsSwallowed) {
  FakeSplashWindow window;
  Splash splash(window);
  splash.showSplash();
  EXPECT_EQ(window.created, 0) << "not enabled: an embedded start shows none";
  splash.enableSplash(true);
  splash.showSplash();
  splash.showSplash();
  EXPECT_EQ(window.created, 1) << "only one";
  // kOther passes even while shown; the right press is swallowed and closes it, repainting the
  // main window once.
  EXPECT_FALSE(splash.splashFilter(SplashInput::kOther)) << "a pointer move passes";
  EXPECT_TRUE(splash.isShown());
  EXPECT_TRUE(splash.splashFilter(SplashInput::kRightButtonDown));
  EXPECT_FALSE(splash.isShown());
  EXPECT_EQ(window.destroyed, 1);
  EXPECT_EQ(window.mainRepaints, 1);
  EXPECT_FALSE(splash.splashFilter(SplashInput::kKeyDown)) << "gone: keys reach the program";
  splash.hideSplash();  // the timer after a press
  // Hiding an already closed splash destroys nothing again.
  EXPECT_EQ(window.destroyed, 1);

  // A window that cannot be created leaves the splash not shown, and then no input is swallowed.
  FakeSplashWindow failing;
  failing.canCreate = false;
  Splash none(failing);
  none.enableSplash(true);
  none.showSplash();
  EXPECT_FALSE(none.isShown());
  EXPECT_FALSE(none.splashFilter(SplashInput::kLeftButtonDown));
}

}  // namespace
}  // namespace dravon
