// Scripted sessions through the built program, compared with their whole transcripts.
#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>

#include <algorithm>
#include <cstdlib>

#include "dravon/card/card_settings.h"
#include "dravon/card/text_fields.h"
#include "dravon/platform/qt/window_main.h"
#include "dravon/tests/card_test_support.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/dravon_app.h"
#include "dravon/ui/recent_file_list.h"
#include "dravon/ui/view_commands.h"

namespace dravon {
namespace {

using testing::CadFixture;
using testing::partLine;
using testing::partsList;
using testing::TempFolder;

// Outcome of one program run. status is the exit code, or -1 when the shell reports no normal
// exit, such as death by a signal. out and err hold the whole of standard output and standard
// error, read back from the files the run wrote.
struct SessionResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The program runs as a user starts it: no display, no runtime folder, no platform chosen, so
// any warning Qt would give about them shows on standard error.
const char* const kBareEnvironment =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM ";

// Runs `command` (the program and its arguments, perhaps behind `env`) in `folder`.
SessionResult runIn(const TempFolder& folder, const std::string& command) {
  // The shell changes into the folder first, so relative script paths such as cards/x.lst and the
  // out.txt and err.txt redirections resolve there. Both streams go to files rather than pipes, so
  // each can be compared whole once the program has ended. kBareEnvironment is itself an env call,
  // so run() gives a line of the form "env -u DISPLAY ... env XDG_CONFIG_HOME=... program --script
  // file".
  const std::string line =
      "cd '" + folder.folder() + "' && " + kBareEnvironment + command + " > out.txt 2> err.txt";
  SessionResult r;
  // std::system returns a wait status, not the exit code. WIFEXITED and WEXITSTATUS unpack it, so
  // a crash reads as -1 and fails every status check, whether against 0, 1 or 2.
  const int raw = std::system(line.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // A failed read is recorded without stopping the test, so the exit status is still returned and
  // checked by the caller.
  EXPECT_TRUE(readWholeFile(folder.file("out.txt"), r.out));
  EXPECT_TRUE(readWholeFile(folder.file("err.txt"), r.err));
  return r;
}

std::string program() {
  // The path is single-quoted so the shell keeps it as one word even if it holds blanks.
  return std::string("'") + DRAVON_BINARY + "'";
}

// Each test gets a fresh TempFolder as its home. SetUp puts a card under cards/ in it, run()
// points the program's settings into config/ there, and any output files land in it too.
class ScriptSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two parts, U1 and R1, under the header fields CARD A, PN-B and EC-C. These give
    // listEntries=2 and the opened title "CARD A  P/N:PN-B  EC:EC-C" that the tests expect.
    list = home.write("cards/x.lst", partsList({partLine(' ', "U1", "3310-08", "IC", 124),
                                                partLine(' ', "R1", "1001-47", "RES", 124)},
                                               "CARD A", "PN-B", "EC-C"));
    // The default CadFixture drawing supplies the counts seen in kConverted, such as devices=2 and
    // pads=3.
    home.write("cards/x.DCA", CadFixture{}.text());
  }

  // Runs `script` with settings and card folders of this test's own. `folders` unset leaves
  // DRAVON_CARD_FOLDERS out, so the program's default folders apply.
  SessionResult run(const std::string& script, const char* folders, const std::string& input = "") {
    // The script file is rewritten on every call, so one test may call run several times, each
    // call being a separate program session.
    const std::string file = home.write("script.txt", script);
    // XDG_CONFIG_HOME keeps the settings inside home/config. That is why the tests later find the
    // INI file at config/<organization>/<application>.conf.
    std::string arguments = "XDG_CONFIG_HOME='" + home.file("config") + "' ";
    // With folders null, "-u DRAVON_CARD_FOLDERS" goes before the assignment. Otherwise the
    // variable is set. For example, "/tmp/elsewhere/" gives "XDG_CONFIG_HOME='…/config'
    // DRAVON_CARD_FOLDERS='/tmp/elsewhere/' ".
    arguments = folders == nullptr ? "-u DRAVON_CARD_FOLDERS " + arguments
                                   : arguments + "DRAVON_CARD_FOLDERS='" + folders + "' ";
    arguments = "env " + arguments + program() + " --script ";
    // With input given, the script path is "-" and standard input is redirected from in.txt. The
    // script.txt written above is then left unused.
    arguments += input.empty() ? "'" + file + "'" : "- < '" + home.write("in.txt", input) + "'";
    return runIn(home, arguments);
  }

  // The trailing slash lets cards() + "x.lst" form a path, and it is the exact string handed to
  // DRAVON_CARD_FOLDERS.
  [[nodiscard]] std::string cards() const { return home.folder() + "cards/"; }

  TempFolder home;
  std::string list;
};

// The model after the converting open, when the title is still Untitled. The next open reports
// imageRect 336x266. That is this 1010x800 divided by resolution 3 with the remainder dropped,
// just as 1010/12 and 800/12 give the 84x66 expected at resolution 12.
const char* const kConverted =
    "model: cardName=\"CARD A\" devices=2 pads=3 testPoints=1 vias=1 lines=1 outlineLines=3 "
    "shapes=3 nets=2 listEntries=2 pdfLinks=0 imageRect=0,0,1010,800 origin=30,40 layerCount=2 "
    "resolution=3\n";

// Two sessions' worth of steps in one. The first open only converts: the title stays Untitled and
// status1 reports kCardConverted. The second open loads the card: the title is set and status1
// moves on to the back side image.
TEST_F(ScriptSession, ConversionThenOpen) {
  const SessionResult r =
      run("print title\nopen " + list + "\nprint title\nprint model\nprint status\n" + "open " +
              list + "\nprint title\nprint model\nprint status\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  // An empty standard error shows that the bare environment drew no Qt warning.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string("title: Untitled\n") + "title: Untitled\n" + kConverted +
                       "status0: f5:zoom In  f6:zoom Out F9:Multi line mark up\n"
                       "status1: " +
                       std::string(kCardConverted) +
                       "\n"
                       "status2: CAP\n"
                       "status3: \n"
                       "status4: \n"
                       "title: CARD A  P/N:PN-B  EC:EC-C\n"
                       "model: cardName=\"CARD A\" devices=2 pads=3 testPoints=1 vias=1 lines=1 "
                       "outlineLines=3 shapes=3 nets=2 listEntries=2 pdfLinks=0 "
                       "imageRect=0,0,336,266 origin=30,40 layerCount=2 resolution=3\n"
                       "status0: f5:zoom In  f6:zoom Out F9:Multi line mark up\n"
                       "status1: creating back side image\n"
                       "status2: CAP\n"
                       "status3: \n"
                       "status4: \n");
}

TEST_F(ScriptSession, NewAndSaveLeaveTheCardAndItsFiles) {
  std::string before;
  ASSERT_TRUE(readWholeFile(list, before));
  // Open twice (convert, then load), save with Ctrl+S, then Ctrl+N. A final open followed by
  // command 57600 prints Untitled while the model still holds the whole card.
  const SessionResult r =
      run("open " + list + "\nopen " + list + "\nkey Ctrl+S\nprint title\nkey Ctrl+N\n" +
              "print title\nopen " + list + "\ncommand 57600\nprint title\nprint model\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "title: CARD A  P/N:PN-B  EC:EC-C\n"
            "title: Untitled\n"
            "title: Untitled\n"
            "model: cardName=\"CARD A\" devices=2 pads=3 testPoints=1 vias=1 lines=1 "
            "outlineLines=3 shapes=3 nets=2 listEntries=2 pdfLinks=0 imageRect=0,0,336,266 "
            "origin=30,40 layerCount=2 resolution=3\n");
  std::string after;
  ASSERT_TRUE(readWholeFile(list, after));
  // The list must match byte for byte, after both the save key and the new document.
  EXPECT_EQ(after, before) << "the parts list is never written";
}

// Opening from outside the card folders reads the parts list (listEntries=2) but converts nothing:
// the drawing counts are zero and no x.QDX appears.
TEST_F(ScriptSession, OutsideTheCardFoldersNothingIsConverted) {
  const std::string script = "open " + list + "\nprint title\nprint model\n";
  const std::string expected =
      "title: Untitled\n"
      "model: cardName=\"CARD A\" devices=0 pads=0 testPoints=0 vias=0 lines=0 outlineLines=0 "
      "shapes=0 nets=0 listEntries=2 pdfLinks=0 imageRect=0,0,0,0 origin=0,0 layerCount=0 "
      "resolution=3\n";
  struct Case {
    const char* why;
    const char* folders;
  };
  std::string upper = cards();
  // The whole path is upper-cased, temporary folder included, so it differs from the real folder
  // only in case. The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Case& c :
       {Case{"the default folders", nullptr}, Case{"another folder", "/tmp/elsewhere/"},
        Case{"the card folder written in another case", upper.c_str()}}) {
    SCOPED_TRACE(c.why);
    const SessionResult r = run(script, c.folders);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    // The check runs after each case. Because no case converts, a QDX left by an earlier case
    // cannot hide a later one.
    EXPECT_FALSE(std::filesystem::exists(cards() + "x.QDX"));
  }
}

TEST_F(ScriptSession, ResolutionIsKeptBetweenSessions) {
  // The first session changes the resolution and opens by a relative path, which resolves in home
  // because runIn changes into it. This open only converts. The second session prints the model
  // before any open, so resolution=12 there must have come from the stored settings.
  SessionResult r = run("command 32793\nopen cards/x.lst\n", cards().c_str());
  EXPECT_EQ(r.status, 0);
  // The last command runs after both prints, so it leaves the transcript alone. It changes only
  // the stored resolution, which is why the file below reads 1 rather than 12.
  r = run("print model\nopen cards/x.lst\nprint model\ncommand 32789\n", cards().c_str());
  EXPECT_EQ(r.out,
            "model: cardName=\"\" devices=0 pads=0 testPoints=0 vias=0 lines=0 outlineLines=0 "
            "shapes=0 nets=0 listEntries=0 pdfLinks=0 imageRect=0,0,0,0 origin=0,0 layerCount=0 "
            "resolution=12\n"
            "model: cardName=\"CARD A\" devices=2 pads=3 testPoints=1 vias=1 lines=1 "
            "outlineLines=3 shapes=3 nets=2 listEntries=2 pdfLinks=0 imageRect=0,0,84,66 "
            "origin=30,40 layerCount=2 resolution=12\n");

  // The window reads the same file through QSettings: the resolution, and the parts list that
  // opened in the recent file list, whose group name has blanks.
  const std::string file = home.file("config/") + std::string(kSettingsOrganization) + "/" +
                           std::string(kSettingsApplication) + ".conf";
  // IniFormat with an explicit path reads exactly the file the program wrote, not the platform
  // default location.
  QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
  EXPECT_EQ(settings.value("config/resolution").toInt(), 1);
  // File1 holds the full path even though the script opened cards/x.lst relatively.
  EXPECT_EQ(settings.value(QString::fromUtf8(kRecentFileSection.data()) + "/File1").toString(),
            QString::fromStdString(cards() + "x.lst"))
      << "the full path of the card that opened; the converting open did not";
  // There is no second entry, although the list was opened twice across the sessions.
  EXPECT_FALSE(settings.contains(QString::fromUtf8(kRecentFileSection.data()) + "/File2"));
  std::string text;
  ASSERT_TRUE(readWholeFile(file, text));
  // Qt percent-encodes blanks in group names in INI files. The raw text therefore holds the
  // section name with %20 in place of each blank.
  EXPECT_NE(text.find("[Recent%20File%20List]"), std::string::npos) << text;
}

// A settings file Qt cannot read whole (one NUL byte, a lone "[") does not stop the settings
// being saved: the next session finds the resolution chosen, and nothing is said about it.
TEST_F(ScriptSession, ADamagedSettingsFileIsWrittenWholeByTheNextChange) {
  const std::string file = home.file("config/") + std::string(kSettingsOrganization) + "/" +
                           std::string(kSettingsApplication) + ".conf";
  // std::string(1, '\0') builds the one NUL byte. A "\0" literal would convert to an empty string.
  for (const std::string& damaged : {std::string(1, '\0'), std::string("[")}) {
    SCOPED_TRACE(damaged == "[" ? "a lone bracket" : "one NUL byte");
    home.write("config/" + std::string(kSettingsOrganization) + "/" +
                   std::string(kSettingsApplication) + ".conf",
               damaged);
    // The first session must change the setting without any complaint on stderr. The second
    // session must see the change, and the rewritten file must then parse with NoError.
    SessionResult r = run("command 32793\n", cards().c_str());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    r = run("print model\n", cards().c_str());
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(" resolution=12\n"), std::string::npos) << r.out;
    EXPECT_EQ(QSettings(QString::fromStdString(file), QSettings::IniFormat).status(),
              QSettings::NoError);
  }
}

// Lines a fuzzer found: each is the session's own business, told in one line of the program's
// own or not at all, never a crash or Qt's warnings.
TEST_F(ScriptSession, ExtremeLinesGetTheProgramsOwnAnswer) {
  // The drags use the int extremes. The save path is built by appending '\0' as a character, since
  // a string literal would end at the NUL. Only the save line is answered, on stderr, and the exit
  // status stays 0: the session goes on rather than stopping the script.
  SessionResult r =
      run("size 200 100\ndrag 5 2 -2147483648 6\ndrag -2147483648 0 2147483647 9\n"
          "print view\n" +
              std::string("save view a") + '\0' + "b.png\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "save view: a path cannot hold a NUL byte\n");
  // No file named "a" appears, so the path was not cut short at the NUL and written.
  EXPECT_FALSE(std::filesystem::exists(home.file("a")));
}

TEST_F(ScriptSession, MessageBoxesAreWrittenWhenTheyAppear) {
  // An extra device line is added to the drawing. The empty parts list then opens with a "[U12  ]
  // Not Found" message box and the same text in status1.
  CadFixture broken;
  broken.devices.push_back("U12,5,5,1,0,0,0,0,0,0;");
  home.write("cards/bad.DCA", broken.text());
  home.write("cards/bad.lst", partsList({}));
  const SessionResult r =
      run("open " + cards() + "gone.lst\nprint title\nopen " + cards() + "bad.lst\nprint status\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  // Line breaks inside a message box are written as the two characters backslash and n. Each box
  // therefore stays one transcript line.
  EXPECT_EQ(r.out, "messagebox: " + cards() +
                       "gone.lst\\nCannot find this file.\\nPlease verify that the correct path "
                       "and file name are given.\n"
                       "title: Untitled\n"
                       "messagebox: [U12  ] Not Found \n"
                       "status0: f5:zoom In  f6:zoom Out F9:Multi line mark up\n"
                       "status1: [U12  ] Not Found \n"
                       "status2: CAP\n"
                       "status3: \n"
                       "status4: \n");
}

TEST_F(ScriptSession, BadLinesStopWithStatusTwo) {
  // The same usage line answers every bad size. Its limits come from kLargestClientSide and
  // kLargestClientArea, so the text follows those constants.
  const std::string kSizeUsage = "line 2: size needs a width and a height, each from 0 to " +
                                 std::to_string(kLargestClientSide) + ", of " +
                                 std::to_string(kLargestClientArea) + " pixels at most\n";
  struct Case {
    const char* why;
    std::string script;
    std::string err;
  };
  for (const Case& c : {
           Case{"an unknown command", "print title\n\n# note\nfly away\nprint title\n",
                "line 4: unknown or unavailable command: fly\n"},
           Case{"a size without numbers", "print title\nsize wide 3\n", kSizeUsage},
           Case{"a width beyond any screen", "print title\nsize 16385 600\n", kSizeUsage},
           Case{"a negative height", "print title\nsize 800 -1\n", kSizeUsage},
           Case{"more pixels than any screen", "print title\nsize 16384 16384\n", kSizeUsage},
           Case{"a key this build lacks", "print title\nkey F12\n",
                "line 2: key F12 is not available in this build\n"},
           Case{"an unclosed quote", "print title\nopen \"x\n",
                "line 2: unterminated quoted argument\n"},
       }) {
    SCOPED_TRACE(c.why);
    const SessionResult r = run(c.script, cards().c_str());
    // Status 2 stops the script at the bad line. The print before it still reaches stdout, and the
    // print after it never runs.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "title: Untitled\n") << "what was printed before stays printed";
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ScriptSession, ReadsTheScriptFromStandardInput) {
  // An empty script and non-empty input makes run() pass "-" and feed the script through standard
  // input.
  const SessionResult r = run("", cards().c_str(), "size 640 480\nprint title\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "title: Untitled\n");
}

TEST_F(ScriptSession, TheLargestClientAreaIsAccepted) {
  // Each size holds the largest side with a zero other side. A zero dimension is accepted, and so
  // is each limit taken alone, in contrast with the 16384 by 16384 case above.
  const SessionResult r = run("size 16384 0\nsize 0 16384\nprint title\n", cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// These runs bypass run(): there is no script, and DRAVON_CARD_FOLDERS is not touched. runIn still
// strips the display variables, which is why a plain start exits 1 with kNoDisplayMessage.
TEST_F(ScriptSession, TheCommandLine) {
  struct Case {
    const char* why;
    std::string arguments;
    int status;
    std::string out;  // "*" when only the start matters
    std::string err;
  };
  // kNoDisplayMessage is copied into a std::string so the Case aggregates below can hold it by
  // value.
  const std::string noDisplay = kNoDisplayMessage;
  for (const Case& c : {
           Case{"help needs no display", "--help", 0, "Usage: ", ""},
           Case{"nor does the version", "--version", 0, "dravon 3.30\n", ""},
           Case{"an unknown option", "--frobnicate", 2, "",
                "dravon: Unknown option 'frobnicate'.\n"},
           Case{"a script option without its file", "--script", 2, "",
                "dravon: Missing value after '--script'.\n"},
           Case{"a script that cannot be read", "--script gone.txt", 2, "",
                "dravon: cannot read script gone.txt\n"},
           Case{"the embedding switch does not upset the options", "-Embedding --version", 0,
                "dravon 3.30\n", ""},
           Case{"nor does the automation switch", "/Automation --version", 0, "dravon 3.30\n", ""},
           Case{"Qt's own options are accepted", "-platform offscreen --version", 0,
                "dravon 3.30\n", ""},
           Case{"and its flags", "-reverse -v", 0, "dravon 3.30\n", ""},
           Case{"short options still stand alone", "-h", 0, "Usage: ", ""},
           Case{"no display: the window says so in one line", "", 1, "", noDisplay},
           Case{"with a card as well", "cards/x.lst", 1, "", noDisplay},
       }) {
    SCOPED_TRACE(c.why);
    const SessionResult r = runIn(
        home, "env XDG_CONFIG_HOME='" + home.file("config") + "' " + program() + " " + c.arguments);
    EXPECT_EQ(r.status, c.status);
    // An expected out without a final newline, such as "Usage: " or "", is checked only as a
    // prefix. The empty ones therefore leave standard output unchecked; only status and err bind
    // them.
    EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
    if (c.out.ends_with('\n')) {
      EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ScriptSession, FileOpenTakesItsAnswerFromTheDialogQueue) {
  // Each command 57601 takes the next queued dialog answer. The first finds the queue empty, then
  // cancel. Then two ok answers naming the list follow: the first converts (status1
  // kCardConverted), the second loads the card. The remaining commands leave the title alone, and
  // the script's last print never appears.
  const SessionResult r =
      run("command 57601\nprint title\ndialog cancel\ncommand 57601\n"
          "dialog ok " +
              list +
              "\ncommand 57601\nprint status\n"
              "dialog ok " +
              list +
              "\ncommand 57601\nprint title\n"
              "command 57664\ncommand 57606\nprint title\n"
              "command 57665\nprint title\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "title: Untitled\n"  // an empty queue cancels
            "status0: f5:zoom In  f6:zoom Out F9:Multi line mark up\n"
            "status1: " +
                std::string(kCardConverted) +
                "\n"
                "status2: CAP\nstatus3: \nstatus4: \n"
                "title: CARD A  P/N:PN-B  EC:EC-C\n"
                "title: CARD A  P/N:PN-B  EC:EC-C\n")  // About and Print Setup just close
      << "Exit ends the script";
}

TEST_F(ScriptSession, PrintCommandsListsEveryMenuCommand) {
  const SessionResult r = run("command 32793\nprint commands\n", cards().c_str());
  EXPECT_EQ(r.status, 0);
  // Without a card the application's commands, copying and printing are enabled; the zoom,
  // side, layer, markup, View PDF File and Link PDF File commands wait for a card or a part.
  const std::vector<int> enabledWithoutCard = {command::kCopy, command::kCopyMono, command::kPrint,
                                               command::kPrintPreview};
  // The expected transcript is built in menuCommandIds() order, so the program must print its
  // commands in that same order.
  std::string expected;
  for (int id : menuCommandIds()) {
    // A command counts as enabled without a card only if the application claims it or it is one of
    // the four listed. 32793 is also checked, as the first line set it.
    const bool enabled = DravonApp::isAppCommand(id) ||
                         std::find(enabledWithoutCard.begin(), enabledWithoutCard.end(), id) !=
                             enabledWithoutCard.end();
    expected += "command " + std::to_string(id) + (enabled ? " enabled" : " disabled") +
                (id == 32793 ? " checked" : "") + "\n";
  }
  EXPECT_EQ(r.out, expected);
  EXPECT_NE(r.out.find("command 57664 enabled\n"), std::string::npos) << "About";
  // A disabled but known command is accepted and ignored, with status 0. An id outside every menu
  // is a script error, with status 2.
  EXPECT_EQ(run("command 32794\n", cards().c_str()).status, 0) << "zoom in: disabled, no effect";
  const SessionResult bad = run("command 32802\n", cards().c_str());
  EXPECT_EQ(bad.status, 2) << "an id no menu, key or button sends";
}

TEST_F(ScriptSession, ADroppedPartsListOpensAndJoinsTheRecentFiles) {
  // The text file is dropped first and leaves no trace. The list is then dropped twice, converting
  // and then opening, just as two opens do. Only the final title is printed.
  const SessionResult r = run("drop " + home.write("notes.txt", "x") + "\ndrop " + list +
                                  "\ndrop " + list + "\nprint title\n",
                              cards().c_str());
  EXPECT_EQ(r.out, "title: CARD A  P/N:PN-B  EC:EC-C\n");
  const std::string file = home.file("config/") + std::string(kSettingsOrganization) + "/" +
                           std::string(kSettingsApplication) + ".conf";
  QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
  // File1 holds the list's full path, the same string list holds, as written by home.write.
  EXPECT_EQ(settings.value(QString::fromUtf8(kRecentFileSection.data()) + "/File1").toString(),
            QString::fromStdString(list));
}

// The demo card of samples/ in a card folder of the test's own.
class PictureSession : public ScriptSession {
 protected:
  // This SetUp replaces ScriptSession's and does not call it. x.lst and x.DCA are therefore never
  // written, and the demo files alone fill cards/.
  void SetUp() override {
    for (const char* name : {"demo.lst", "demo.DCA"}) {
      std::string bytes;
      ASSERT_TRUE(readWholeFile(std::string(DRAVON_SAMPLES_DIR) + "/" + name, bytes));
      home.write(std::string("cards/") + name, bytes);
    }
  }
  [[nodiscard]] QImage picture(const std::string& name) const {
    // A missing file gives a null QImage of size 0x0. The size assertions then fail cleanly
    // instead of the pixel reads going out of range.
    return QImage(QString::fromStdString(home.file(name)));
  }
};

TEST_F(PictureSession, SavesTheImagesAsBuilt) {
  // The default client area is 800x600. The 1020-wide picture fits at scale 1020/800 = 1.275,
  // giving a height of 686/1.275 = 538. At 400x300 the scale is 2.55 and 686/2.55 gives 269. The
  // picture fits, so scroll 50 50 still reports scrollX=0.
  const SessionResult r =
      run("open cards/demo.lst\nopen cards/demo.lst\nprint view\nsave front front.png\n"
          "save back back.png\nsave composite composite.png\nsave view view.png\nsize 400 300\n"
          "scroll 50 50\nprint view\nsave view small.png\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "view: showFront=1 zoomPercent=0 viewScale=1.275 fitWidth=800 fitHeight=538 "
            "clientWidth=800 clientHeight=600 scrollX=0 scrollY=0 displayWidth=800 "
            "displayHeight=538\n"
            "view: showFront=1 zoomPercent=0 viewScale=2.55 fitWidth=400 fitHeight=269 "
            "clientWidth=400 clientHeight=300 scrollX=0 scrollY=0 displayWidth=400 "
            "displayHeight=269\n");

  const QImage front = picture("front.png");
  const QImage back = picture("back.png");
  const QImage composite = picture("composite.png");
  ASSERT_EQ(front.size(), QSize(1020, 686)) << "the image rectangle of the demo card";
  EXPECT_EQ(back.size(), front.size());
  EXPECT_EQ(front.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(front.pixel(510, 25), qRgb(0, 128, 0));
  // QImage equality compares size, format and every pixel.
  EXPECT_TRUE(composite == front) << "nothing marked: the composite is the front";
  EXPECT_FALSE(back == front);

  const QImage view = picture("view.png");
  ASSERT_EQ(view.size(), QSize(800, 600));
  EXPECT_EQ(view.pixel(400, 20), qRgb(0, 128, 0)) << "the fitted picture";
  // Row 590 lies below the 538 rows of the fitted picture.
  EXPECT_EQ(view.pixel(400, 590), qRgb(255, 255, 255)) << "below it, the window colour";
  EXPECT_EQ(picture("small.png").size(), QSize(400, 300));
}

TEST_F(PictureSession, MissingImagesAreToldAndTheSessionGoesOn) {
  const SessionResult r =
      run("save front a.png\nsize 0 0\nopen cards/demo.lst\nopen cards/demo.lst\n"
          "save composite b.png\nsave view c.png\nprint title\nsave back " +
              cards() + "none/d.png\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("title: DEMO CONTROLLER CARD"), std::string::npos) << "the card is open";
  EXPECT_EQ(r.err,
            "save front: there is no front image\n"
            "save composite: there is no composite image\n"
            "save view: there is no view image\n"
            "save back: there is no back image\n")
      << "an invisible view builds no images";
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    EXPECT_FALSE(std::filesystem::exists(home.file(name))) << name;
  }
}

TEST_F(PictureSession, UnwritablePathsAndBadSaveLines) {
  // Here the view is visible, so the front image exists. The only failure is the missing folder,
  // and the session continues with status 0.
  SessionResult r = run("open cards/demo.lst\nopen cards/demo.lst\nsave front " + cards() +
                            "none/d.png\nprint title\n",
                        cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "save front: cannot write " + cards() + "none/d.png\n");
  struct Case {
    const char* why;
    std::string script;
    std::string err;
  };
  for (const Case& c : {Case{"no path", "save front\n", "line 1: save needs an image and a path\n"},
                        Case{"an unknown image", "save side x.png\n",
                             "line 1: save side is not available in this build\n"}}) {
    SCOPED_TRACE(c.why);
    r = run(c.script, cards().c_str());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
}

// The small card of fixtures/ at resolution 1 in a card folder of the test's own.
class SmallCardSession : public PictureSession {
 protected:
  void SetUp() override {
    // The whole fixtures tree is copied, keeping relative paths, so subfolders such as datasheets/
    // appear under cards/. Like PictureSession's, this SetUp replaces its parent's, so the demo
    // card is not copied.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DRAVON_FIXTURES_DIR)) {
      if (!entry.is_regular_file()) continue;
      std::string bytes;
      ASSERT_TRUE(readWholeFile(entry.path().string(), bytes));
      home.write("cards/" + std::filesystem::relative(entry.path(), DRAVON_FIXTURES_DIR).string(),
                 bytes);
    }
  }
  // The command sets the resolution before the two opens, so the conversion runs at that
  // resolution. The first open converts and the second loads.
  static constexpr const char* kOpen =
      "command 32789\nopen cards/small.lst\nopen cards/small.lst\n";
};

TEST_F(SmallCardSession, CopyPrintAndTheMonochromePictureTakeThePictureAsShown) {
  // The copy and the composite are taken at 200 % scrolled to (300, 100). A page is saved at each
  // of 200, 100 and 50 %, with the view also saved at 50 %. Last, command 131 puts the monochrome
  // picture on the clipboard.
  const SessionResult r = run(std::string(kOpen) +
                                  "type zoom 200\nscroll 300 100\nprint view\ncommand 57634\n"
                                  "save clipboard copy.png\nsave composite composite.png\n"
                                  "key Ctrl+P\nsave page page200.png\ntype zoom 100\n"
                                  "command 57607\nsave page page100.png\ntype zoom 50\n"
                                  "save view view50.png\ncommand 57609\nsave page page50.png\n"
                                  "command 131\nsave clipboard mono.png\n",
                              cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("scrollX=300 scrollY=100"), std::string::npos) << r.out;
  const QImage composite = picture("composite.png");
  const QImage copy = picture("copy.png");
  ASSERT_EQ(composite.size(), QSize(660, 460));
  ASSERT_EQ(copy.size(), QSize(800, 600)) << "the client area";
  // At 200 % with the view scrolled to (300, 100) the copy is the block from (150, 50) of size
  // 400 x 300, each pixel doubled.
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Integer halving maps each 2x2 block to one card pixel. For example, copy pixel (799, 599)
      // must equal composite pixel (549, 349).
      ASSERT_EQ(copy.pixel(x, y), composite.pixel(150 + x / 2, 50 + y / 2)) << x << "," << y;
    }
  }
  // The page is the whole A4 page at 300 dpi. The picture the view shows, without the scroll
  // offset, fills its width with the aspect kept (660 x 460 gives 2480 x 1728), each picture
  // pixel repeated; below it the page is white.
  const QImage page100 = picture("page100.png");
  // 2480 by 3508 is A4, 210 by 297 mm, at 300 dots per inch.
  ASSERT_EQ(page100.size(), QSize(2480, 3508));
  // 460 * 2480 / 660 = 1728 after integer division, which is the height of the picture once it
  // fills the page width.
  constexpr int kPictureHeight = 460 * 2480 / 660;
  const auto expectScaled = [](const QImage& page, const QImage& shown, int w, int h) {
    // Every 7th row and every 5th column are sampled, which keeps the check short. Page pixel x
    // maps to picture column x * w / 2480, so x = 2475 with w = 660 gives column 658.
    for (int y = 0; y < 3508; y += 7) {
      for (int x = 0; x < 2480; x += 5) {
        const QRgb expected = y < kPictureHeight ? shown.pixel(x * w / 2480, y * h / kPictureHeight)
                                                 : qRgb(255, 255, 255);
        ASSERT_EQ(page.pixel(x, y), expected) << x << "," << y;
      }
    }
  };
  expectScaled(page100, composite, 660, 460);
  EXPECT_TRUE(picture("page200.png") == page100)
      << "a zoom that enlarges the card prints the same page";
  // At 50 % the view shows the card shrunk, its pixels combined: that picture is enlarged.
  expectScaled(picture("page50.png"), picture("view50.png"), 330, 230);
  const QImage mono = picture("mono.png");
  ASSERT_EQ(mono.size(), QSize(200, 200));
  EXPECT_EQ(mono.pixel(0, 0), qRgb(255, 255, 255));
  int dark = 0;
  for (int y = 0; y < 200; ++y) {
    // A pixel with qGray below 128 counts as dark.
    for (int x = 0; x < 200; ++x) dark += qGray(mono.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 0) << "the outline is drawn";
}

TEST_F(SmallCardSession, LinkPdfFileTakesAnExistingFileForTheChosenPart) {
  // The first dialog answer waits in the queue until Link PDF File runs with a part chosen. The
  // first print shows currentPdf still empty. Only after choosing U1 and then U3 again does the
  // link show, as an absolute path. F7 then opens the U3 file, and U1's missing file raises the
  // message box.
  const SessionResult r =
      run(std::string(kOpen) +
              // No part chosen yet: nothing happens and the dialog is not shown.
              "dialog ok cards/datasheets/u3.pdf\ncommand 32801\n"
              "type component U3\nchoose component 1\n"
              // The first answer is still queued and is taken now; then cancel and a file that
              // is not there change nothing.
              "dialog cancel\ndialog ok cards/datasheets/none.pdf\nkey Ctrl+F7\nkey Ctrl+F7\n"
              "key Ctrl+F7\nprint selection\ntype component U1\nchoose component 0\n"
              "type component U3\nchoose component 1\nprint selection\n"
              // View PDF File hands a linked file that exists to the viewer; a missing one is
              // told in a message box with its path.
              "key F7\ntype component U1\nchoose component 0\nkey F7\n",
          cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "selection: foundName=\"U3   \" foundIndex=2 foundPin=-1 currentNet=-1 "
            "highlightLayer=-1 multiNetMarkup=0 currentPdf=\"\" currentPartKey=\"U3   \"\n"
            "markedNets:\n"
            "selection: foundName=\"U3   \" foundIndex=2 foundPin=-1 currentNet=-1 "
            "highlightLayer=-1 multiNetMarkup=0 currentPdf=\"" +
                cards() + "datasheets/u3.pdf\" currentPartKey=\"U3   \"\nmarkedNets:\n" +
                "open: " + cards() + "datasheets/u3.pdf\nmessagebox: /parts/lm317.pdf\\n" +
                std::string(kPdfFileMissing) + "\n")
      << "the link counts from the next choice of the part";
  std::string links;
  ASSERT_TRUE(readWholeFile(cards() + "small.PDL", links));
  // The new U3 link is stored relative to the card folder, while the selection shows it absolute.
  // Part keys are padded to five characters, as in "U3   ".
  EXPECT_EQ(links, "U1   ,/parts/lm317.pdf\nU3   ,datasheets/u3.pdf\n");
}

// A part chosen on one card, then an open that fails (the first open of a card converts it):
// Link PDF File must not write the failed card's link file, which would lose its links.
TEST_F(SmallCardSession, AFailedOpenLeavesNoLinkFileToWrite) {
  const std::string before = "U1,u1.pdf\nR1,/data/r1.pdf\n";
  // A link file for thru is written in advance. The open of cards/thru.lst converts only, which is
  // the failed open this test needs.
  home.write("cards/thru.PDL", before);
  const SessionResult r = run(std::string(kOpen) +
                                  "type component U3\nchoose component 1\nopen cards/thru.lst\n"
                                  "dialog ok cards/datasheets/u1.pdf\nkey Ctrl+F7\n"
                                  "print selection\nprint commands\n",
                              cards().c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string after;
  ASSERT_TRUE(readWholeFile(cards() + "thru.PDL", after));
  EXPECT_EQ(after, before) << "the failed card's links are kept";
  std::string small;
  std::string smallBefore;
  ASSERT_TRUE(readWholeFile(cards() + "small.PDL", small));
  // The fixture's original small.PDL is the reference. Any write to the copy under cards/ would
  // show up here.
  ASSERT_TRUE(readWholeFile(std::string(DRAVON_FIXTURES_DIR) + "/small.PDL", smallBefore));
  EXPECT_EQ(small, smallBefore) << "nor was the previous card's file written";
  EXPECT_NE(r.out.find("foundName=\"\" foundIndex=-1 foundPin=-1 currentNet=-1 "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("currentPdf=\"\" currentPartKey=\"\"\n"), std::string::npos)
      << "the chosen part is forgotten with its card";
  // With no card loaded, Link PDF File reads as disabled in the command list.
  EXPECT_NE(r.out.find("command " + std::to_string(command::kLinkPdf) + " disabled\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dravon
