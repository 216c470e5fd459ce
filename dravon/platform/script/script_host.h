#pragma once

#include <array>
#include <cstdio>
#include <deque>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/settings_store.h"
#include "dravon/raster/surface.h"
#include "dravon/ui/clipboard.h"
#include "dravon/ui/desktop_opener.h"
#include "dravon/ui/dravon_app.h"
#include "dravon/ui/feedback.h"
#include "dravon/ui/file_dialog.h"
#include "dravon/ui/frame_window.h"
#include "dravon/ui/message_box.h"
#include "dravon/ui/printer.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/view_commands.h"
#include "dravon/ui/view_window.h"

namespace dravon {

inline constexpr int kScriptExitOk = 0;
inline constexpr int kScriptExitBadLine = 2;
inline constexpr int kDefaultClientWidth = 800;
inline constexpr int kDefaultClientHeight = 600;

// How a `dialog` line closes the next modal dialog.
inline constexpr std::string_view kDialogOk = "ok";
inline constexpr std::string_view kDialogEnter = "enter";
inline constexpr std::string_view kDialogCancel = "cancel";
// `print commands`: one line per command id of the menus; `print layers`: one per layer.
inline constexpr std::string_view kCommandLineFormat = "command %d %s%s";
inline constexpr std::string_view kLayerLineFormat = "layer %d %s%s";
inline constexpr std::string_view kEnabled = "enabled";
inline constexpr std::string_view kDisabled = "disabled";
inline constexpr std::string_view kChecked = " checked";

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
inline constexpr std::string_view kNulInPathFormat = "save %s: a path cannot hold a NUL byte\n";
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

// The answer a `dialog` line queues for the next modal dialog.
struct DialogAnswer {
  bool ok = false;
  bool enter = false;  // closed with Enter in the last input
  std::vector<std::string> texts;
};

// A scripted session without a display: the application of dravon/ui (document, card view with
// its pointer, search toolbar, status panes, recent files, the application's commands and the
// view commands plugged into it), driven line by line. The session only feeds it and prints what
// it holds: message boxes, the clipboard and printed pages are written out, modal dialogs take
// their answers from the dialog queue, nothing is shown.
class ScriptSession final : public MessageBoxes,
                            public Feedback,
                            public ViewWindow,
                            public FrameWindow,
                            public FileDialog,
                            public Clipboard,
                            public DesktopOpener,
                            public Printer {
 public:
  ScriptSession(std::FILE* out, std::FILE* err, SettingsStore& settings);
  ~ScriptSession() override;
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Runs the script; returns the exit status.
  int run(std::istream& script);

  // The commands a script line may name, with their usage.
  static const std::vector<ScriptCommand>& commands();

  void showMessage(std::string_view text, MessageIcon icon) override;

  void setWaitCursor(bool) override {}
  void beep() override {}

  void scrollStateChanged() override {}
  void repaint() override {}

  // The frame: no caption to show; About and Print Setup are simply closed; Exit ends the script.
  void frameStateChanged() override {}
  void showAbout() override {}
  void showPrintSetup() override {}
  void closeFrame() override { exitRequested_ = true; }

  // A file dialog takes the next queued answer; an empty queue cancels it.
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  bool setImage(const ClipboardImage& image) override;
  bool openFile(std::string_view path) override;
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
  bool print(std::span<const std::string> args, std::string& error);
  bool save(std::span<const std::string> args, std::string& error);
  bool dialog(std::span<const std::string> args, std::string& error);
  bool drop(std::span<const std::string> args, std::string& error);
  // Runs a command id as a menu or key would; false for an id nothing in this build carries out.
  bool sendCommand(int id, std::string& error, std::string_view what);

  void printView();
  void printCommands();
  void printLayers();
  void printBox(SearchBox which, std::string_view name);
  void printSelection();
  void printModel();
  void printLine(std::string_view text);

  std::FILE* out_;
  std::FILE* err_;
  DravonApp app_;
  ViewCommands viewCommands_;
  Surface clipboard_;
  Surface page_;
  std::deque<DialogAnswer> dialogs_;
  bool exitRequested_ = false;
};

// `dravon --script FILE`: FILE "-" reads standard input. Settings come from the program's
// settings store. Returns the exit status.
int runScriptFile(const std::string& file);

}  // namespace dravon
