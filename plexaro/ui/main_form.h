#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "plexaro/board/board_file.h"
#include "plexaro/board/board_tables.h"
#include "plexaro/display/board_renderer.h"
#include "plexaro/display/view_transform.h"
#include "plexaro/ui/board_pointer.h"
#include "plexaro/ui/board_searches.h"
#include "plexaro/ui/fault_list.h"
#include "plexaro/ui/keys.h"
#include "plexaro/ui/main_window.h"
#include "plexaro/ui/menu_states.h"
#include "plexaro/ui/report_host.h"
#include "plexaro/ui/search_dialog.h"

namespace plexaro {

class MessageArea;
class StatusBar;

inline constexpr std::string_view kMainCaption = "NORVALE ZR800";
// The caption with a board open: this, then the board file's path.
inline constexpr std::string_view kCaptionPrefix = "NORVALE ZR800            ";
inline constexpr std::string_view kBoardFileFilter = "BoardFile[*.brd]|*.brd";
inline constexpr std::string_view kBlankPanel = " ";
inline constexpr std::string_view kSelectViewCenter = "Select view center";
inline constexpr std::string_view kClearAllSelected = "Clear all selected.";
inline constexpr std::string_view kInitialDefaultSizeText = "2";
// Where the file-open dialog starts: the board folder of a shared Windows drive C:.
inline constexpr std::string_view kBoardFolder = "/mnt/c/Plexaro/brd";
inline constexpr int kSidePanel = 0;     // the viewed side
inline constexpr int kPointerPanel = 3;  // what the pointer found
inline constexpr int kMinDefaultSize = 2;
inline constexpr int kMaxDefaultSize = 100;
inline constexpr int32_t kNoBand = -32000;
// The ask point's lines in status panel 3: a nail (number, net, net name) and a pin (part
// name, pin number in the part, net, net name, first nail of the net).
inline constexpr char kAskNailFormat[] = " $%d , Net #%d  %s ";
inline constexpr char kAskPinFormat[] = " %s.%d , #%d %s , $%d";

// The pointer over the board area: where it is, where the left button went down last, and the
// two modes a command sets for the next click or drag.
struct PointerState {
  Pixel at{};                      // the last move
  Pixel press{};                   // the last left press, or where the band started
  bool pickingViewCentre = false;  // Pan: the next click picks the view's centre
  bool bandZoomArmed = false;      // W: the next drag draws a band to zoom to
};

// The platform pieces the main form works through.
struct FormPlatform {
  MainWindow& window;
  MessageArea& messages;
  StatusBar& status;
  BoardSurface& board;
  Dialogs& dialogs;
  ReportHost& reports;
};

// A report dropped or named while no board is open waits for the next board: "Report ",
// its path, then kReportWaitsSuffix.
inline constexpr std::string_view kReportWaitsPrefix = "Report ";
inline constexpr std::string_view kReportWaitsSuffix = " opens with the next board.";
// The message box of a fault sheet that could not be written or printed: path, then reason.
inline constexpr std::string_view kSheetNotWritten = "Can not write fault sheet ";

// The main window's logic: start-up, the menu commands, the keys and the pointer over the
// board area. The Qt window and the script host turn their events into these handler calls.
// It owns the board tables and the view and interaction state for the program's life.
class MainForm : private PointerHandlers, private SearchHost {
 public:
  explicit MainForm(FormPlatform platform);
  ~MainForm() override;

  // Start-up: no board, every board command disabled.
  void start();

  // The menu commands; clickMenu dispatches the menu table's items to them.
  void openBoardFromDialog();
  void closeBoard();
  void exitProgram();
  // Pan: the next click on the board area picks the view's new centre.
  void startViewCentrePick();
  // Clear all Selected: every mark and both show-all flags off, the messages cleared.
  void clearAllSelected() override;
  void toggleShowAllPartNames();
  void toggleShowAllNailNumbers();
  void setDefaultSize();
  // Shows search `kind`'s dialog and, once it is confirmed, runs the search with its inputs.
  void searchFromDialog(SearchKind kind);
  void showHelp();
  void showAbout();
  // The board named on the command line, opened as if chosen in Open; the lines saying that it
  // cannot be read go to `errors` as well.
  void openFromCommandLine(const std::string& path, std::ostream& errors);
  // A file dropped on the window: a failure report opens as if chosen in Open Report; for any
  // other file a board that is open is closed, then the file is opened as if chosen in Open.
  void openDroppedFile(const std::string& path);
  // The click of a menu item by name, as the menu bar would send it; a disabled item does
  // nothing.
  void clickMenu(MenuItem item);

  // A key-down in the main window or the message area, as a virtual-key code.
  void onKeyDown(int key);

  // The board area's pointer: the hosts feed it their raw pointer events, and it calls the
  // handlers below in the order they expect.
  [[nodiscard]] BoardPointer& boardPointer() { return pointer_; }
  [[nodiscard]] const BoardPointer& boardPointer() const { return pointer_; }

  // Pointer over the board area, in board-area pixels. After W, a drag draws a band (dashed,
  // red, drawn and erased in NotXor) and its end zooms to it.
  void boardPointerMoved(int x, int y) override;
  void boardButtonPressed(MouseButton button, int x, int y) override;
  void boardClicked() override;
  void boardDoubleClicked() override;
  void bandDragStarted() override;
  void bandDraggedOver(int x, int y) override;
  void bandDragEnded(int x, int y) override;
  // One step of the mouse wheel over the board area at (x, y): the pointer movement there,
  // then the zoom step of + (In, the wheel turned away from the user) or - (Out). Ignored while
  // a band is dragged.
  void boardWheelTurned(ZoomDirection direction, int x, int y);
  // The board area needs repainting (shown, uncovered, resized).
  void paintBoard();

  // The searches, to run with inputs given in place of a dialog's.
  [[nodiscard]] BoardSearches& searches() { return searches_; }

  // The tester's failure report, shown as a list beside the board. Opening a report, or
  // another board, closes the one open.
  void openReportFromMenu();
  // Opens the report at `path` as if chosen in Open Report; without a board it opens once the
  // next board has loaded.
  void openReport(const std::string& path);
  // Runs fault `index` (from 0) of the open report as its search's dialog would, had it been
  // filled in with the fault's inputs and confirmed.
  void chooseFault(int index);
  void nextFault();
  void previousFault();
  // Sets or clears the done mark of fault `index`; the done file beside the report follows.
  void setFaultDone(int index, bool done);
  void printFaultSheet();
  void exportFaultSheet();
  [[nodiscard]] const FaultList& faultList() const { return faults_; }
  // What a fault sheet of the open report is made from.
  [[nodiscard]] FaultSheetRequest faultSheetRequest() const;
  // The search Enter repeats: none before the first board opens.
  [[nodiscard]] std::optional<SearchKind> repeatedSearch() const { return repeatedSearch_; }

  // State the hosts show.
  [[nodiscard]] const BoardTables& tables() const { return *tables_; }
  [[nodiscard]] const ViewTransform& view() const { return view_; }
  [[nodiscard]] const ViewerState& state() const { return state_; }
  [[nodiscard]] const PointerState& pointerState() const { return pointerState_; }
  [[nodiscard]] const std::string& defaultSizeText() const { return defaultSizeText_; }
  [[nodiscard]] const SignalSearchDialog& signalDialog() const { return signalDialog_; }
  [[nodiscard]] const DeviceSearchDialog& deviceDialog() const { return deviceDialog_; }
  // Whether the item can be clicked: its own state and, under View, the View menu's.
  [[nodiscard]] bool menuEnabled(MenuItem item) const { return menus_.enabled(item); }
  [[nodiscard]] bool menuChecked(MenuItem item) const { return menus_.checked(item); }

 private:
  [[nodiscard]] AreaSize areaSize() const;
  // Applies the label font size of the current scale and redraws the whole board.
  void redraw();
  // Moves the pointer to the middle of the board area, as every zoom and view all does.
  void centrePointer();
  // One zoom step about the pointer; redraws and centres the pointer when it is allowed.
  void zoomAboutPointer(ZoomDirection direction);

  // SearchHost, for the searches.
  void addMessageLine(std::string_view line) override;
  void clearMessages() override;
  void showMessageBox(std::string_view text) override;
  void showWholeBoard() override;

  // The dialog of search `kind`, its caption set for the search.
  SearchDialog& dialogFor(SearchKind kind);
  // Open from its first step; the dialog asks for the file unless one is `chosen`.
  void openBoard(const std::optional<std::string>& chosen);
  // Both show-all flags off, their check marks with them.
  void showAllFlagsOff();
  void fillBoardAreaBlack();
  void setAllPanels(std::string_view text);
  void cancelViewCentrePick();
  // Open Report with a board open; the fault items with a report open.
  void setReportCommandsEnabled();
  void closeReport();

  void askPoint();
  void pickViewCentre();
  void drawBand();

  FormPlatform platform_;
  std::unique_ptr<BoardTables> tables_;
  ViewTransform view_{};
  ViewerState state_{};
  BoardFileLoader loader_;
  BoardRenderer renderer_;
  PointerState pointerState_;
  BoardPointer pointer_{*this, platform_.board};
  BoardSearches searches_;
  std::optional<SearchKind> repeatedSearch_;
  FaultList faults_;
  std::optional<std::string> waitingReport_;
  SignalSearchDialog signalDialog_;
  DeviceSearchDialog deviceDialog_;
  std::string defaultSizeText_{kInitialDefaultSizeText};
  std::string boardPath_;
  std::ostream* fileErrorEcho_ = nullptr;
  MenuStates menus_;
  Pixel bandOrigin_{};
  Pixel bandCorner_{};
};

}  // namespace plexaro
