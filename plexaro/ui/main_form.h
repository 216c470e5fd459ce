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
#include "plexaro/platform/board_area.h"
#include "plexaro/platform/keys.h"
#include "plexaro/platform/main_window.h"
#include "plexaro/platform/report_host.h"
#include "plexaro/ui/board_pointer.h"
#include "plexaro/ui/board_searches.h"
#include "plexaro/ui/fault_list.h"
#include "plexaro/ui/search_dialog.h"

namespace plexaro {

class MessageArea;
class StatusBar;

inline constexpr std::string_view kMainCaption = "NORVALE ZR800";
inline constexpr std::string_view kBlankPanel = " ";
inline constexpr std::string_view kSelectViewCenter = "Select view center";
inline constexpr std::string_view kClearAllSelected = "Clear all selected.";
inline constexpr std::string_view kInitialDefaultSizeText = "2";
// Where the file-open dialog starts: the board folder of a shared Windows drive C:.
inline constexpr std::string_view kBoardFolder = "/mnt/c/Plexaro/brd";
inline constexpr int kPointerPanel = 3;
inline constexpr int kMinDefaultSize = 2;
inline constexpr int kMaxDefaultSize = 100;
inline constexpr int32_t kNoBand = -32000;
// The ask point's lines in status panel 3: a nail (number, net, net name) and a pin (part
// name, pin number in the part, net, net name, first nail of the net).
inline constexpr char kAskNailFormat[] = " $%d , Net #%d  %s ";
inline constexpr char kAskPinFormat[] = " %s.%d , #%d %s , $%d";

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
class TForm1 : private BoardArea,
               private BoardOpenHost,
               private PointerHandlers,
               private SearchHost {
 public:
  explicit TForm1(FormPlatform platform);
  ~TForm1() override;

  // Start-up: no board, every board command disabled.
  void FormCreate();

  // Menu commands.
  void Open1Click();
  void Close1Click();
  void Exit1Click();
  void Pan2Click();
  void Redraw1Click();
  void ShowAllPartsName1Click();
  void ShowAllNailNumber1Click();
  void SetDefaultSize1Click();
  void Open2Click();
  void Short1Click();
  void Comp1Click();
  void Net1Click();
  void Part1Click();
  void Content1Click();
  void About1Click();
  // The board named on the command line, opened as if chosen in Open; the lines saying that it
  // cannot be read go to `errors` as well.
  void openFromCommandLine(const std::string& path, std::ostream& errors);
  // A file dropped on the window: a board that is open is closed, then the file is opened as
  // if chosen in Open.
  void FormDropFile(const std::string& path);
  // The click of a menu item by name, as the menu bar would send it; a disabled item does
  // nothing.
  void clickMenu(MenuItem item);

  // A key-down in the main window or the message area, as a virtual-key code.
  void onKeyDown(int key);

  // The board area's pointer: the hosts feed it their raw pointer events, and it calls the
  // handlers below in the order they expect.
  [[nodiscard]] BoardPointer& boardPointer() { return pointer_; }
  [[nodiscard]] const BoardPointer& boardPointer() const { return pointer_; }

  // Pointer over the board area, in board-area pixels.
  void PaintBox1MouseMove(int x, int y) override;
  void PaintBox1MouseDown(MouseButton button, int x, int y) override;
  void PaintBox1Click() override;
  void PaintBox1DblClick() override;
  void PaintBox1StartDrag() override;
  void PaintBox1DragOver(int x, int y) override;
  void PaintBox1EndDrag(int x, int y) override;
  // One step of the mouse wheel over the board area at (x, y): the pointer movement there,
  // then the zoom step of + (In, the wheel turned away from the user) or - (Out). Ignored while
  // a band is dragged.
  void PaintBox1MouseWheel(ZoomDirection direction, int x, int y);
  // The board area needs repainting (shown, uncovered, resized).
  void PaintBox1Paint();

  // Shows search `kind`'s dialog and, once it is confirmed, runs the search with its inputs.
  // Enter repeats the search shown last.
  void searchFromDialog(SearchKind kind);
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
  [[nodiscard]] const std::string& defaultSizeText() const { return defaultSizeText_; }
  [[nodiscard]] const TFormSignal& signalForm() const { return signalForm_; }
  [[nodiscard]] const TFormDevice& deviceForm() const { return deviceForm_; }
  // Whether the item can be clicked: its own state and, under View, the View menu's.
  [[nodiscard]] bool menuEnabled(MenuItem item) const;
  [[nodiscard]] bool menuChecked(MenuItem item) const;

 private:
  // BoardArea, for the view operations.
  [[nodiscard]] int width() const override;
  [[nodiscard]] int height() const override;
  void movePointer(int x, int y) override;
  void redraw() override;

  // BoardOpenHost, for the loader.
  void addMessageLine(std::string_view line) override;
  void setCaption(std::string_view caption) override;
  void enableBoardCommands() override;
  void setDefaultSizeText(std::string_view text) override;
  void showLoadedBoard() override;
  void addFileErrorLine(std::string_view line) override;

  // SearchHost, for the searches.
  void clearMessages() override;
  void showMessageBox(std::string_view text) override;
  void clearAllSelected() override;
  void showWholeBoard() override;

  // Open from its first step; the dialog asks for the file unless one is `chosen`.
  void openBoard(const std::optional<std::string>& chosen);
  void setEnabled(MenuItem item, bool enabled);
  void setChecked(MenuItem item, bool checked);
  void setBoardCommandsEnabled(bool enabled);
  void fillBoardAreaBlack();
  void setAllPanels(std::string_view text);
  void toggleShowAllPartNames();
  void toggleShowAllNailNumbers();
  void cancelViewCenterPick();
  void setReportCommandsEnabled();
  void closeReport();

  void askPoint();
  void pickViewCenter();
  void bandStart();
  void bandMove(int x, int y);
  void zoomToBand(int x, int y);
  void drawBand();

  FormPlatform platform_;
  std::unique_ptr<BoardTables> tables_;
  ViewTransform view_{};
  ViewerState state_{};
  BoardFileLoader loader_;
  BoardRenderer renderer_;
  BoardPointer pointer_{*this, *this};
  BoardSearches searches_;
  std::optional<SearchKind> repeatedSearch_;
  FaultList faults_;
  std::optional<std::string> waitingReport_;
  TFormSignal signalForm_;
  TFormDevice deviceForm_;
  std::string defaultSizeText_{kInitialDefaultSizeText};
  std::string openDialogFileName_;
  std::ostream* fileErrorEcho_ = nullptr;
  std::array<bool, kMenuItemCount> enabled_{};
  std::array<bool, kMenuItemCount> checked_{};
  int32_t bandOriginX_ = 0;
  int32_t bandOriginY_ = 0;
  int32_t bandCornerX_ = 0;
  int32_t bandCornerY_ = 0;
};

}  // namespace plexaro
