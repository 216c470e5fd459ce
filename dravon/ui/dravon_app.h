#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card_open.h"
#include "dravon/card/progress.h"
#include "dravon/card/settings_store.h"
#include "dravon/ui/card_document.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/commands.h"
#include "dravon/ui/feedback.h"
#include "dravon/ui/file_dialog.h"
#include "dravon/ui/frame_window.h"
#include "dravon/ui/message_box.h"
#include "dravon/ui/recent_file_list.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/status_bar.h"
#include "dravon/ui/status_panes.h"
#include "dravon/ui/view_pointer.h"
#include "dravon/ui/view_window.h"

namespace dravon {

// The program's strings.
inline constexpr std::string_view kProgramTitle = "Dravon";
inline constexpr std::string_view kProgramVersion = "3.30";
inline constexpr std::string_view kCaptionSeparator = " - ";
inline constexpr std::string_view kDesktopFileName = "dravon";
inline constexpr std::string_view kAboutCaption = "About Dravon";
inline constexpr std::string_view kAboutText = "Dravon version 3.30";
inline constexpr std::string_view kAboutButton = "OK";
inline constexpr std::string_view kOpenDialogCaption = "Open";
inline constexpr std::string_view kPartsListSuffix = ".lst";
inline constexpr std::string_view kPartsListExtension = "lst";

// The switches of an embedded or automation start; either switches the splash off.
inline constexpr std::string_view kStartupSwitches[] = {"-Embedding", "/Embedding", "-Automation",
                                                        "/Automation"};

// Why a card did not open, where the open sequence itself tells the user nothing: status pane 1
// shows it, and a card named on the command line ends the program with it. Each is short enough
// to read whole in the 300-pixel pane.
inline constexpr std::string_view kCardConverted = "Card converted: open it again";
inline constexpr std::string_view kCardNotConvertible = "Not converted: outside card folders";
inline constexpr std::string_view kCardCacheUnreadable = "Card cache cannot be read";
inline constexpr std::string_view kCardConversionFailed = "Not converted: no readable CAD export";
// A card named on the command line that does not open: the path and the reason, in the message
// box and on standard error.
inline constexpr std::string_view kCommandLineFailureFormat = "%s\n%s";
inline constexpr std::string_view kCommandLineErrorFormat = "dravon: %s: %s\n";
inline constexpr int kExitCardNotOpened = 1;

// The command line with the embedding and automation switches taken out.
struct StartupArguments {
  bool showSplash = true;
  std::vector<std::string> arguments;
};
[[nodiscard]] StartupArguments takeStartupSwitches(std::span<const std::string> arguments);

// Whether a dropped file is a parts list: its name ends in ".lst", in any case.
[[nodiscard]] bool isPartsListPath(std::string_view path);

// What the application needs of its host.
struct AppPlatform {
  MessageBoxes& messageBoxes;
  Feedback& feedback;
  ViewWindow& viewWindow;
  FrameWindow& frame;
  FileDialog& fileDialog;
  StatusBar* statusBar = nullptr;  // the panes on screen; the logic keeps the texts either way
};

// The result of an open: whether the card opened and, when not, why.
struct [[nodiscard]] OpenResult {
  bool opened = false;
  std::string reason;
};

// Why a card did not open, as status pane 1 and the command line's failure tell it: the open's
// own message when it has one, else the text for its status.
[[nodiscard]] std::string openFailureReason(const OpenOutcome& outcome);

// The application: settings, the document, its view with the pointer over it, the search
// toolbar, the frame's status panes and recent file list, and the application's own commands (New,
// Open, the recent files, Print Setup, About, Exit, the resolutions). The window and scripted
// sessions both drive this one object, so a menu choice and a script line cannot disagree. The view
// commands of the card come from a CommandTarget that is plugged in with setViewCommands; until
// then they are disabled.
class DravonApp final : public CommandTarget, private ProgressReport {
 public:
  // Loads the settings: the resolution (written back at once when missing or 0) and the recent
  // file list. The client area is empty until the host reports its size.
  DravonApp(SettingsStore& settings, AppPlatform platform);
  // Stores the resolution and the recent file list, as the program's end does.
  ~DravonApp() override;
  DravonApp(const DravonApp&) = delete;
  DravonApp& operator=(const DravonApp&) = delete;

  [[nodiscard]] CardDocument& doc() { return doc_; }
  [[nodiscard]] CardView& view() { return view_; }
  [[nodiscard]] StatusPanes& panes() { return panes_; }
  [[nodiscard]] SearchToolbar& toolbar() { return toolbar_; }
  [[nodiscard]] ViewPointer& pointer() { return pointer_; }
  [[nodiscard]] const RecentFileList& recentFiles() const { return recentFiles_; }
  // The frame's caption: the document's title, " - ", the program's title.
  [[nodiscard]] std::string caption() const;

  // Processes the command line's arguments (without the program name and the switches): none
  // starts with an empty document, the first names a card to open. False, with the reason, when
  // that card does not open: the program then ends with kExitCardNotOpened.
  [[nodiscard]] bool processCommandLine(std::span<const std::string> arguments,
                                        std::string& reason);
  // Opens a parts list as File Open does; a card that opens joins the recent file list.
  OpenResult openFile(std::string_view path);
  // Files dropped on the frame: each parts list among them is opened, in order.
  void dropFiles(std::span<const std::string> paths);
  // Called after every open: the window gives the keyboard focus to the view.
  std::function<void()> viewFocusRequested;
  // A menu's or button's prompt while the pointer rests on it; empty gives the idle prompt back.
  void showPrompt(std::string_view prompt);

  // Commands this application carries out itself.
  [[nodiscard]] static bool isAppCommand(int id);
  // The commands of the view and the search toolbar; null leaves them disabled.
  void setViewCommands(CommandTarget* commands) { viewCommands_ = commands; }
  // Whether someone carries out this command (an app command, or one the view commands know).
  [[nodiscard]] bool hasCommand(int id) const;

  [[nodiscard]] CommandState commandState(int id) const override;
  void runCommand(int id) override;

 private:
  // Progress texts of the open and the image build go to status pane 1.
  void show(std::string_view text) override;
  // A card took the document's place (or a failed open left none): the Component ID box lists
  // its parts.
  void cardReplaced();
  // Opens the card and shows the outcome: the message box of a failure that has a message, else
  // its reason in status pane 1. The frame is not told.
  OpenOutcome openCardAt(std::string_view path);

  SettingsStore& settings_;
  AppPlatform platform_;
  CardDocument doc_;
  StatusPanes panes_;
  CardView view_;
  SearchToolbar toolbar_;
  ViewPointer pointer_;
  RecentFileList recentFiles_;
  CommandTarget* viewCommands_ = nullptr;
};

}  // namespace dravon
