#pragma once

#include <array>
#include <cstdio>
#include <deque>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card_doc.h"
#include "dravon/card/card_host.h"
#include "dravon/platform/clipboard.h"
#include "dravon/platform/desktop_opener.h"
#include "dravon/platform/feedback.h"
#include "dravon/platform/file_dialog.h"
#include "dravon/platform/message_box.h"
#include "dravon/platform/printer.h"
#include "dravon/platform/settings_store.h"
#include "dravon/platform/view_window.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/commands.h"
#include "dravon/ui/recent_file_list.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/status_panes.h"
#include "dravon/ui/view_commands.h"
#include "dravon/ui/view_pointer.h"

namespace dravon {

inline constexpr int kScriptExitOk = 0;
inline constexpr int kScriptExitBadLine = 2;
inline constexpr int kDefaultClientWidth = 800;
inline constexpr int kDefaultClientHeight = 600;

// The framework's Save (Ctrl+S) is left unbound so that the parts list can never be written.
inline constexpr std::string_view kSaveKey = "Ctrl+S";

// The images `save` writes.
inline constexpr std::string_view kSaveFront = "front";
inline constexpr std::string_view kSaveBack = "back";
inline constexpr std::string_view kSaveComposite = "composite";
inline constexpr std::string_view kSaveView = "view";
inline constexpr std::string_view kSaveClipboard = "clipboard";
inline constexpr std::string_view kSavePage = "page";  // the last page printed or previewed

// The page a session prints on: A4 at 300 dots per inch.
inline constexpr int kScriptPageWidth = 2480;
inline constexpr int kScriptPageHeight = 3508;
// Pointer moves of a `drag` line between its press and its release.
inline constexpr int kDragSteps = 4;

// View PDF File in a session names the file instead of opening it.
inline constexpr std::string_view kOpenLine = "open: ";

// What the session writes: a line per message box on standard output; on standard error the
// reason of a bad line, and the program's own failures of `save`, after which the session goes on.
inline constexpr std::string_view kMessageBoxLine = "messagebox: ";
inline constexpr std::string_view kBadLineFormat = "line %d: %s\n";
inline constexpr std::string_view kUnknownCommand = "unknown or unavailable command: ";
inline constexpr std::string_view kNotInThisBuild = " is not available in this build";
inline constexpr std::string_view kNoImageFormat = "save %s: there is no %s image\n";
inline constexpr std::string_view kCannotWriteFormat = "save %s: cannot write %s\n";
inline constexpr std::string_view kCannotReadScriptFormat = "dravon: cannot read script %s\n";

class ScriptSession;

// One script command: its name, its arguments as the usage shows them, how many it takes, the
// handler, and the reason given for a line whose arguments do not fit. A handler that fails
// without a reason of its own gives the usage too.
struct ScriptCommand {
  using Handler = bool (ScriptSession::*)(std::span<const std::string> args, std::string& error);
  std::string_view name;
  std::string_view arguments;
  std::size_t fewestArgs;
  std::size_t mostArgs;
  Handler handler;
  std::string usage;
};

// A scripted session without a display: the document, the card view and the frame's status
// panes of dravon/ui, driven line by line. The session only feeds them and prints what they hold:
// message boxes and the view's picture are written out, nothing is shown.
class ScriptSession final : public MessageBoxes,
                            public CardHost,
                            public Feedback,
                            public ViewWindow,
                            public Clipboard,
                            public DesktopOpener,
                            public FileDialog,
                            public Printer {
 public:
  ScriptSession(std::FILE* out, std::FILE* err, SettingsStore& settings);
  ~ScriptSession() override;
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Runs every line of `script`; the exit status of the program.
  int run(std::istream& script);

  // Every command a script may use.
  [[nodiscard]] static const std::vector<ScriptCommand>& commands();

  void showMessage(std::string_view text, MessageIcon icon) override;

  void refillComponentList(const std::vector<std::string>& lines) override;
  void buildSideImages(CDravonDoc& doc) override;
  void cardOpened(CDravonDoc& doc) override;
  void setWaitCursor(bool) override {}
  void beep() override {}

  void scrollStateChanged() override {}
  void repaint() override {}

  bool setImage(const ClipboardImage& image) override;
  void openFile(std::string_view path) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  void print(PrintKind kind, PageSource& source) override;

 private:
  // False with the reason for a line that is not a valid command.
  bool runCommand(const std::vector<std::string>& words, std::string& error);

  bool size(std::span<const std::string> args, std::string& error);
  bool scroll(std::span<const std::string> args, std::string& error);
  bool open(std::span<const std::string> args, std::string& error);
  bool command(std::span<const std::string> args, std::string& error);
  bool key(std::span<const std::string> args, std::string& error);
  bool type(std::span<const std::string> args, std::string& error);
  bool choose(std::span<const std::string> args, std::string& error);
  bool move(std::span<const std::string> args, std::string& error);
  bool click(std::span<const std::string> args, std::string& error);
  bool drag(std::span<const std::string> args, std::string& error);
  bool dialog(std::span<const std::string> args, std::string& error);
  // Sends a command as a menu, button or key would; false for an id this build lacks.
  bool sendCommand(int id);
  bool print(std::span<const std::string> args, std::string& error);
  bool save(std::span<const std::string> args, std::string& error);

  void printView();
  void printBox(SearchBox which, std::string_view name);
  void printSelection();
  void printModel();
  void printLine(std::string_view text);

  std::FILE* out_;
  std::FILE* err_;
  SettingsStore& settings_;
  CDravonDoc doc_;
  StatusPanes panes_;
  CardView view_;
  SearchToolbar toolbar_;
  ViewPointer pointer_;
  ViewCommands commands_;
  RecentFileList recentFiles_;
  Surface clipboard_;
  Surface page_;
  // The answers of `dialog` lines, first in, first out: OK with its texts, or Cancel.
  struct DialogAnswer {
    bool ok = false;
    std::vector<std::string> texts;
  };
  std::deque<DialogAnswer> dialogs_;
};

// `dravon --script FILE`: FILE "-" reads standard input. Settings come from the program's
// settings store. Needs a QCoreApplication.
int runScriptFile(const std::string& file);

}  // namespace dravon
