/*
 * Holds the main window's behaviour. The constructor wires the board tables, the view transform
 * and the viewer state into the renderer and the searches. The menu, key and pointer handlers then
 * change that shared state and repaint through paintBoard. Many handlers return early unless
 * tables_->loaded is set. openBoard resets the view and state, loads the file and, once it has
 * loaded, enables the board menus and opens any report that was waiting. Pointer events come back
 * through BoardPointer as the PointerHandlers overrides: a click either picks the view's centre or
 * asks what lies under the press, and after W a dragged band is drawn in NotXor and zoomed to.
 */
#include "plexaro/ui/main_form.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "plexaro/board/default_size_file.h"
#include "plexaro/display/canvas.h"
#include "plexaro/display/view_transform.h"
#include "plexaro/ui/integer_text.h"
#include "plexaro/ui/message_area.h"
#include "plexaro/ui/status_bar.h"

namespace plexaro {

namespace {

// Followed by the default size file's path in the message line when writing that file fails.
constexpr std::string_view kDefaultSizeNotWritten = "Can not write default size file ";

}  // namespace

// searches_ takes *tables_, view_ and state_ by reference, so those members must stay declared
// before searches_ in the header, as they are now.
MainForm::MainForm(FormPlatform platform)
    : platform_(platform),
      tables_(std::make_unique<BoardTables>()),
      renderer_(platform.board.canvas()),
      searches_(*tables_, view_, state_, *this),
      faults_(platform.reports),
      menus_(platform.window) {}

MainForm::~MainForm() = default;

// Returns the form to its no-board state: both search dialogs are reset and every board command is
// disabled; with no board loaded, Open Report and the fault items are disabled too.
void MainForm::start() {
  signalDialog_.reset();
  deviceDialog_.reset();
  tables_->loaded = false;
  menus_.setBoardCommandsEnabled(false);
  setReportCommandsEnabled();
  platform_.window.setCaption(kMainCaption);
}

// ---- the board area -------------------------------------------------------------------------

AreaSize MainForm::areaSize() const {
  return {platform_.board.width(), platform_.board.height()};
}

void MainForm::redraw() {
  // Only forwards to paintBoard, which draws nothing while no board is loaded.
  paintBoard();
}

void MainForm::centrePointer() {
  const Pixel middle = areaMiddle(areaSize());
  platform_.board.movePointer(middle.x, middle.y);
}

void MainForm::zoomAboutPointer(ZoomDirection direction) {
  // zoomStep works about the last recorded pointer position and returns false when it makes no
  // step; then neither the picture nor the pointer changes.
  if (!zoomStep(view_, pointerState_.at, direction, areaSize())) return;
  redraw();
  centrePointer();
}

// ---- SearchHost ---------------------------------------------------------------------------

void MainForm::addMessageLine(std::string_view line) {
  platform_.messages.addMessageLine(line);
}
void MainForm::clearMessages() {
  platform_.messages.clearMessages();
}
void MainForm::showMessageBox(std::string_view text) {
  platform_.dialogs.showMessageBox(text);
}
void MainForm::showWholeBoard() {
  // Used by the searches, by Home and after loading; it fits the board to the area and puts the
  // pointer in the middle before repainting.
  viewAll(view_, areaSize());
  centrePointer();
  redraw();
}

// ---- menus --------------------------------------------------------------------------------

void MainForm::showAllFlagsOff() {
  // The flags and their menu check marks are always changed together.
  state_.showAllPartNames = state_.showAllNailNumbers = false;
  menus_.setChecked(MenuItem::ShowAllPartNames, false);
  menus_.setChecked(MenuItem::ShowAllNailNumbers, false);
}

void MainForm::clickMenu(MenuItem item) {
  // A disabled item is ignored, so a script's click cannot run a command the menu bar would
  // refuse.
  if (!menus_.enabled(item)) return;
  switch (item) {
    case MenuItem::OpenBoard:
      return openBoardFromDialog();
    case MenuItem::CloseBoard:
      return closeBoard();
    case MenuItem::Exit:
      return exitProgram();
    case MenuItem::ViewMenu:  // opens its menu; no command of its own
      return;
    case MenuItem::PickViewCentre:
      return startViewCentrePick();
    case MenuItem::ClearAllSelected:
      return clearAllSelected();
    case MenuItem::ShowAllPartNames:
      return toggleShowAllPartNames();
    case MenuItem::ShowAllNailNumbers:
      return toggleShowAllNailNumbers();
    case MenuItem::SetDefaultSize:
      return setDefaultSize();
    case MenuItem::SearchOpen:
      return searchFromDialog(SearchKind::Open);
    case MenuItem::SearchShort:
      return searchFromDialog(SearchKind::Short);
    case MenuItem::SearchComponentPin:
      return searchFromDialog(SearchKind::ComponentPin);
    case MenuItem::SearchNet:
      return searchFromDialog(SearchKind::Net);
    case MenuItem::SearchDevice:
      return searchFromDialog(SearchKind::Device);
    case MenuItem::HelpContent:
      return showHelp();
    case MenuItem::About:
      return showAbout();
    case MenuItem::OpenReport:
      return openReportFromMenu();
    case MenuItem::NextFault:
      return nextFault();
    case MenuItem::PreviousFault:
      return previousFault();
    case MenuItem::PrintFaultSheet:
      return printFaultSheet();
    case MenuItem::ExportFaultSheet:
      return exportFaultSheet();
  }
}

void MainForm::fillBoardAreaBlack() {
  Canvas& canvas = platform_.board.canvas();
  // Black is the board area's empty look, used when a board is closed or about to be opened.
  canvas.setBrushColour(kBlack);
  const AreaSize area = areaSize();
  canvas.fillRect({0, 0, area.width, area.height});
}

void MainForm::setAllPanels(std::string_view text) {
  for (int panel = 0; panel < kStatusPanelCount; ++panel)
    platform_.status.setPanelText(panel, text);
}

void MainForm::openBoardFromDialog() {
  openBoard(std::nullopt);
}

void MainForm::openFromCommandLine(const std::string& path, std::ostream& errors) {
  // The stream is borrowed only for this call: openBoard echoes cannot-read lines while
  // fileErrorEcho_ is set, and clearing it afterwards keeps later opens from writing to it.
  fileErrorEcho_ = &errors;
  openBoard(path);
  fileErrorEcho_ = nullptr;
}

void MainForm::openDroppedFile(const std::string& path) {
  // A report goes to openReport, which keeps it waiting if no board is loaded; any other file
  // replaces the open board.
  if (isReportPath(path)) return openReport(path);
  if (tables_->loaded) closeBoard();
  openBoard(path);
}

void MainForm::openBoard(const std::optional<std::string>& chosen) {
  // Everything from the previous board is cleared before the file is chosen, so a cancelled or
  // failed open leaves a black area with blank panels rather than the old picture.
  closeReport();
  fillBoardAreaBlack();
  showAllFlagsOff();
  setAllPanels(kBlankPanel);
  resetForOpen(*tables_, view_, state_);
  // After any open, even a failed one, Enter repeats the Open search.
  repeatedSearch_ = SearchKind::Open;
  boardPath_.clear();
  std::error_code ignored;  // the dialog then starts wherever the current folder is
  std::filesystem::current_path(std::filesystem::path{std::string{kBoardFolder}}, ignored);
  // A path from the command line or a drop skips the dialog.
  std::optional<std::string> path =
      chosen ? chosen : platform_.dialogs.chooseBoardFile(kBoardFileFilter);
  if (!path) {
    // Cancelling leaves boardPath_ empty and the board unloaded.
    addMessageLine(kCannotOpenBoard);
    return;
  }
  boardPath_ = *path;
  const BoardLoad load = loader_.open(boardPath_, *tables_, view_);
  const std::vector<std::string> lines = loadReportLines(boardPath_, load);
  // For a file that cannot be read none of the window changes below happen: the caption and the
  // disabled menus stay as they are.
  if (load.outcome == BoardLoadOutcome::CannotRead) {
    // Said on standard error as well for a board named on the command line.
    for (const std::string& line : lines) {
      addMessageLine(line);
      if (fileErrorEcho_ != nullptr) *fileErrorEcho_ << line << '\n' << std::flush;
    }
    return;
  }
  // Relies on loadReportLines giving at least one line whenever the file could be read.
  addMessageLine(lines.front());  // "Load file ..."
  // The caption names the file even when it loaded with errors.
  platform_.window.setCaption(std::string{kCaptionPrefix}.append(boardPath_));
  if (load.loaded()) {
    menus_.setBoardCommandsEnabled(true);
    setReportCommandsEnabled();
    // Taken from view_ after loading, so the Set Default Size dialog starts from the value the
    // board opened with.
    defaultSizeText_ = std::to_string(view_.defaultSize);
    showWholeBoard();
  }
  // The remaining lines come after the first, once the board has been shown.
  for (std::size_t k = 1; k < lines.size(); ++k) addMessageLine(lines[k]);
  if (!load.loaded()) return;
  // exchange clears the waiting report before opening it, so it opens with this board only.
  if (std::optional<std::string> report = std::exchange(waitingReport_, std::nullopt)) {
    openReport(*report);
  }
}

void MainForm::closeBoard() {
  // closeReport runs while the board still counts as loaded; the second setReportCommandsEnabled,
  // after loaded is cleared, also disables Open Report.
  closeReport();
  tables_->loaded = false;
  menus_.setBoardCommandsEnabled(false);
  setReportCommandsEnabled();
  fillBoardAreaBlack();
  setAllPanels(kBlankPanel);
  platform_.window.setCaption(kMainCaption);
  platform_.messages.clearMessages();
}

void MainForm::exitProgram() {
  platform_.window.close();
}

void MainForm::startViewCentrePick() {
  // While pick mode is on, the next board click goes to pickViewCentre instead of askPoint; Escape
  // or a right press cancels it.
  if (!tables_->loaded) return;
  platform_.status.setPanelText(kPointerPanel, kSelectViewCenter);
  platform_.window.setCursor(CursorShape::Cross);
  pointerState_.pickingViewCentre = true;
}

void MainForm::clearAllSelected() {
  if (!tables_->loaded) return;
  showAllFlagsOff();
  platform_.messages.clearMessages();
  addMessageLine(kClearAllSelected);
  clearAllMarks(*tables_);
  redraw();
}

void MainForm::toggleShowAllPartNames() {
  if (!tables_->loaded) return;
  state_.showAllPartNames = !state_.showAllPartNames;
  menus_.setChecked(MenuItem::ShowAllPartNames, state_.showAllPartNames);
  redraw();
}

void MainForm::toggleShowAllNailNumbers() {
  if (!tables_->loaded) return;
  state_.showAllNailNumbers = !state_.showAllNailNumbers;
  menus_.setChecked(MenuItem::ShowAllNailNumbers, state_.showAllNailNumbers);
  redraw();
}

void MainForm::setDefaultSize() {
  // The dialog edits defaultSizeText_ in place, so text that is not an integer stays and reappears
  // the next time the dialog opens.
  platform_.dialogs.editDefaultSize(defaultSizeText_);
  std::optional<int32_t> value = convertInteger(defaultSizeText_);
  if (!value) {
    platform_.dialogs.showMessageBox(notAnIntegerMessage(defaultSizeText_));
    return;
  }
  // Values above the range as well as below it become kMinDefaultSize: 150 and 1 both give 2, and
  // the text is rewritten to match.
  if (*value > kMaxDefaultSize || *value < kMinDefaultSize) {
    value = kMinDefaultSize;
    defaultSizeText_ = std::to_string(kMinDefaultSize);
  }
  view_.defaultSize = *value;
  if (!writeDefaultSize(boardPath_, *value)) {
    // The size still applies now; the user learns it will not be there next time.
    addMessageLine(std::string{kDefaultSizeNotWritten}.append(defaultSizePath(boardPath_)));
  }
  showWholeBoard();
}

SearchDialog& MainForm::dialogFor(SearchKind kind) {
  // Device searches have their own dialog; Open, Short, ComponentPin and Net share signalDialog_,
  // whose caption is set afresh on each call.
  if (kind == SearchKind::Device) return deviceDialog_;
  signalDialog_.caption = signalCaption(kind);
  return signalDialog_;
}

void MainForm::searchFromDialog(SearchKind kind) {
  // Recorded before the loaded check, so the kind is remembered even when it was chosen with no
  // board open.
  repeatedSearch_ = kind;
  if (!tables_->loaded) return;
  SearchDialog& dialog = dialogFor(kind);
  dialog.clearInputs();
  // Cleared before showing so that only a confirmation in this showing runs the search, and
  // cleared after so that it cannot carry over.
  dialog.confirmed = false;
  platform_.dialogs.showSearchDialog(dialog);
  if (!dialog.confirmed) return;
  dialog.confirmed = false;
  // The inputs stay as the search leaves them for the hosts to read; the next showing clears them
  // first.
  dialog.inputs = searches_.run(kind, dialog.inputs);
}

void MainForm::showHelp() {
  platform_.dialogs.showHelp();
}
void MainForm::showAbout() {
  platform_.dialogs.showAbout();
}

// ---- keyboard -------------------------------------------------------------------------------

void MainForm::cancelViewCentrePick() {
  // Shared by Escape, a right press and a completed pick.
  platform_.window.setCursor(CursorShape::Default);
  pointerState_.pickingViewCentre = false;
}

void MainForm::onKeyDown(int key) {
  // Without a board every key, Return included, is ignored.
  if (!tables_->loaded) return;
  // Each arrow key clears the messages, moves the view a quarter in that direction and repaints.
  const auto pan = [&](PanDirection direction) {
    platform_.messages.clearMessages();
    panQuarter(view_, direction);
    redraw();
  };
  switch (key) {
    case vk::kReturn:
      if (repeatedSearch_) searchFromDialog(*repeatedSearch_);
      return;
    case vk::kEscape:
      if (pointerState_.pickingViewCentre) cancelViewCentrePick();
      return;
    case vk::kSpace:
      // Space shows the other side of the board.
      flipSide(view_);
      return redraw();
    case vk::kHome:
      return showWholeBoard();
    case vk::kLeft:
      return pan(PanDirection::Left);
    case vk::kUp:
      return pan(PanDirection::Up);
    case vk::kRight:
      return pan(PanDirection::Right);
    case vk::kDown:
      return pan(PanDirection::Down);
    case vk::kNext:
      return nextFault();
    case vk::kPrior:
      return previousFault();
    case vk::kDelete:
      return clearAllSelected();
    // Letter keys arrive as the virtual-key codes of capitals, which equal the ASCII upper-case
    // letters.
    case 'A':
      return startViewCentrePick();
    case 'C':
      return searchFromDialog(SearchKind::ComponentPin);
    case 'D':
      return searchFromDialog(SearchKind::Device);
    case 'L':
      return toggleShowAllNailNumbers();
    case 'N':
      return searchFromDialog(SearchKind::Net);
    case 'O':
      return searchFromDialog(SearchKind::Open);
    case 'R':
      // Rotates a quarter turn using the tables and the area size, then centres the pointer before
      // repainting.
      rotateQuarter(view_, *tables_, areaSize());
      centrePointer();
      return redraw();
    case 'S':
      return searchFromDialog(SearchKind::Short);
    case 'U':
      return toggleShowAllPartNames();
    case 'W':
      // Arms band zoom and puts the board pointer into drag mode; the end of the next drag disarms
      // both.
      pointerState_.bandZoomArmed = true;
      pointer_.setDragMode(true);
      return;
    case vk::kAdd:
    // The main keyboard's plus and minus keys act like the numeric keypad's.
    case vk::kOemPlus:
      return zoomAboutPointer(ZoomDirection::In);
    case vk::kSubtract:
    case vk::kOemMinus:
      return zoomAboutPointer(ZoomDirection::Out);
    default:
      return;
  }
}

// ---- pointer --------------------------------------------------------------------------------

void MainForm::boardPointerMoved(int x, int y) {
  // Only records the position; zooms, view-centre picks and band starts read it later.
  pointerState_.at = {x, y};
}

void MainForm::boardButtonPressed(MouseButton button, int x, int y) {
  if (!tables_->loaded) return;
  if (button == MouseButton::Left) {
    // This is the point that askPoint later tests against the markers.
    pointerState_.press = {x, y};
  } else if (button == MouseButton::Right) {
    // A right press cancels a pending pick; otherwise it zooms out about the pointer.
    if (pointerState_.pickingViewCentre) {
      cancelViewCentrePick();
    } else {
      zoomAboutPointer(ZoomDirection::Out);
    }
  }
}

void MainForm::boardClicked() {
  if (!tables_->loaded) return;
  if (pointerState_.pickingViewCentre) {
    pickViewCentre();
  } else {
    askPoint();
  }
}

void MainForm::boardDoubleClicked() {
  if (!tables_->loaded) return;
  zoomAboutPointer(ZoomDirection::In);
}

void MainForm::boardWheelTurned(ZoomDirection direction, int x, int y) {
  if (pointer_.dragging()) return;
  // Passed to the board pointer first; the step then goes through onKeyDown as + or -, so that
  // method's loaded check and its zoom about the pointer apply.
  pointer_.move(x, y);
  onKeyDown(direction == ZoomDirection::In ? vk::kAdd : vk::kSubtract);
}

void MainForm::paintBoard() {
  if (!tables_->loaded) return;
  // The label font follows the view's scale and is set before drawing.
  platform_.board.canvas().setFontSize(labelFontSize(view_.scale));
  // drawBoard returns the text that kSidePanel shows.
  platform_.status.setPanelText(kSidePanel,
                                renderer_.drawBoard(*tables_, view_, state_, areaSize()));
}

void MainForm::askPoint() {
  refreshAngles(view_);
  // Cleared first, so a pin with no owning part leaves the panel empty.
  state_.messageLine.clear();
  const int32_t r = renderer_.markerRadius();
  // A hit is a press strictly inside the square of half-side r around the marker: with r = 4 and a
  // marker at (100, 50), presses at x 97..103 and y 47..53 hit, and x 96 or 104 does not.
  const auto hit = [&](Pixel at) {
    const Pixel press = pointerState_.press;
    return at.x - r < press.x && press.x < at.x + r && at.y - r < press.y && press.y < at.y + r;
  };
  const BoardTables& t = *tables_;
  char line[kMessageLineCapacity];
  bool found = false;
  // Nails on the viewed side are tried first, and !found stops both loops at the first hit, so a
  // nail hides a pin under it.
  for (int32_t n = 0; n < t.nailCount && !found; ++n) {
    NailEntry& nail = tables_->nails[n];
    if (nail.side != view_.currentSide) continue;
    if (!hit(mapPoint(view_, ItemKind::Nail, nail.side, nail.x, nail.y))) continue;
    found = true;
    state_.listNet = nail.net;
    // Each hit toggles the mark, so clicking the same item twice unmarks it.
    nail.marked = !nail.marked;
    std::snprintf(line, sizeof line, kAskNailFormat, static_cast<int>(nail.number),
                  static_cast<int>(nail.net), std::string{netName(t, nail.net)}.c_str());
    state_.messageLine.assign(line);
  }
  for (int32_t p = 0; p < t.pinCount && !found; ++p) {
    PinEntry& pin = tables_->pins[p];
    // Pins on both sides match whichever side is viewed.
    if (pin.side != view_.currentSide && pin.side != Side::Both) continue;
    if (!hit(mapPoint(view_, ItemKind::Pin, pin.side, pin.x, pin.y))) continue;
    found = true;
    state_.listNet = pin.net;
    // The nail shown is the first one in table order on the pin's net, or kNoNailNumber when no
    // nail is on that net.
    int32_t nailNo = kNoNailNumber;
    for (int32_t n = 0; n < t.nailCount; ++n) {
      if (t.nails[n].net == state_.listNet) {
        nailNo = t.nails[n].number;
        break;
      }
    }
    // Without an owning part the pin is still marked and its net selected, but no line is written.
    if (const PinOwner owner = findFirstPinPart(t, p); owner.part >= 0) {
      std::snprintf(line, sizeof line, kAskPinFormat, t.parts[owner.part].name.text,
                    static_cast<int>(owner.pinNumber), static_cast<int>(state_.listNet),
                    std::string{netName(t, state_.listNet)}.c_str(), static_cast<int>(nailNo));
      state_.messageLine.assign(line);
    }
    pin.marked = !pin.marked;
  }
  // A click on empty board changes nothing, not even the panel.
  if (!found) return;
  platform_.status.setPanelText(kPointerPanel, state_.messageLine.view());
  redraw();
}

void MainForm::pickViewCentre() {
  // Offsets at the end of their range (after zooming about a far pointer) stay there.
  const Pixel middle = areaMiddle(areaSize());
  // Computed in int64_t so that adding the pointer's distance from the middle cannot overflow; for
  // example, offsetX 1000 with the pointer at x 500 and the middle at x 400 gives 1100.
  const int64_t offsetX = int64_t{view_.offsetX} + pointerState_.at.x - middle.x;
  const int64_t offsetY = int64_t{view_.offsetY} + pointerState_.at.y - middle.y;
  view_.offsetX = truncToInt(static_cast<double>(offsetX));
  view_.offsetY = truncToInt(static_cast<double>(offsetY));
  redraw();
  cancelViewCentrePick();
  centrePointer();
}

// ---- band zoom ------------------------------------------------------------------------------

void MainForm::drawBand() {
  // Drawn twice in NotXor, the same rectangle restores the pixels beneath it.
  platform_.board.canvas().rectangle({bandOrigin_.x, bandOrigin_.y, bandCorner_.x, bandCorner_.y});
}

void MainForm::bandDragStarted() {
  Canvas& canvas = platform_.board.canvas();
  // A hollow brush with a red, dashed, 2-pixel pen draws only the outline, so the board stays
  // visible inside.
  canvas.setBrushHollow();
  canvas.setPenStyle(PenStyle::Dash);
  canvas.setPenColour(kRed);
  canvas.setPenWidth(2);
  bandOrigin_ = pointerState_.at;
  // kNoBand marks that nothing has been drawn yet, so the first drag-over has nothing to erase.
  bandCorner_.x = kNoBand;
  // press is reused as the band's start, giving zoomToBand its first corner.
  pointerState_.press = pointerState_.at;
}

void MainForm::bandDraggedOver(int x, int y) {
  platform_.board.canvas().setPenMode(PenMode::NotXor);
  if (bandCorner_.x != kNoBand) drawBand();  // erases the band drawn last
  bandCorner_ = {x, y};
  drawBand();
}

void MainForm::bandDragEnded(int x, int y) {
  // Drags made without W do nothing here.
  if (!pointerState_.bandZoomArmed) return;
  pointerState_.bandZoomArmed = false;
  pointer_.setDragMode(false);
  bandCorner_ = {x, y};
  // The final band is drawn in Copy mode so it shows until the repaint below.
  platform_.board.canvas().setPenMode(PenMode::Copy);
  drawBand();
  const std::optional<Pixel> middle = zoomToBand(view_, pointerState_.press, {x, y}, areaSize());
  // With no middle from zoomToBand, the repaint only removes the band and the pointer stays where
  // it is.
  if (!middle) {
    redraw();
    return;
  }
  // The pointer state takes the band's middle, and the mouse pointer is moved to the area's middle
  // after the repaint.
  pointerState_.at = *middle;
  redraw();
  centrePointer();
}

}  // namespace plexaro
