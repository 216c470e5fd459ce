// The tester's failure report: its list beside the board, its faults run as their searches'
// dialogs would run them, and its fault sheet.
#include <filesystem>

#include "plexaro/ui/main_form.h"
#include "plexaro/ui/message_area.h"

namespace plexaro {

namespace {

// The four items that need an open report as well as a board.
constexpr MenuItem kReportMenus[] = {MenuItem::NextFault, MenuItem::PreviousFault,
                                     MenuItem::PrintFaultSheet, MenuItem::ExportFaultSheet};

}  // namespace

void MainForm::setReportCommandsEnabled() {
  // Open Report needs only a board, while the fault items also need an open report; this is called
  // after every change to either.
  menus_.setEnabled(MenuItem::OpenReport, tables_->loaded);
  for (MenuItem m : kReportMenus) menus_.setEnabled(m, tables_->loaded && faults_.isOpen());
}

void MainForm::closeReport() {
  faults_.close();
  setReportCommandsEnabled();
}

void MainForm::openReportFromMenu() {
  if (!tables_->loaded) return;
  // Cancelling the chooser does nothing.
  if (std::optional<std::string> path = platform_.reports.chooseReportFile()) openReport(*path);
}

void MainForm::openReport(const std::string& path) {
  if (!tables_->loaded) {
    // Only one report waits: a second one given before a board loads replaces the first.
    waitingReport_ = path;
    addMessageLine(std::string{kReportWaitsPrefix}.append(path).append(kReportWaitsSuffix));
    return;
  }
  std::string error;
  // A failure is shown in a message box; the menus are refreshed either way, following whatever
  // faults_ now reports.
  if (!faults_.open(path, error)) platform_.dialogs.showMessageBox(error);
  setReportCommandsEnabled();
}

void MainForm::chooseFault(int index) {
  // With no board, or an index that faults_ refuses, nothing runs.
  if (!tables_->loaded || !faults_.choose(index)) return;
  const Fault& fault = faults_.fault(index);
  // As the dialog's search: Enter repeats it, and the dialog keeps the inputs as the search
  // leaves them.
  repeatedSearch_ = fault.search;
  // dialogFor also sets the shared signal dialog's caption for this kind.
  dialogFor(fault.search).inputs = searches_.run(fault.search, fault.inputs);
}

void MainForm::nextFault() {
  // When faults_ has no next fault, nothing runs.
  if (const std::optional<int> next = faults_.nextFault()) chooseFault(*next);
}

void MainForm::previousFault() {
  if (const std::optional<int> previous = faults_.previousFault()) chooseFault(*previous);
}

void MainForm::setFaultDone(int index, bool done) {
  std::string error;
  // A done file that cannot be updated is reported in the message area, not in a box.
  if (!faults_.setDone(index, done, error)) addMessageLine(error);
}

FaultSheetRequest MainForm::faultSheetRequest() const {
  // When a conversion fails, absolute gives an empty path, so the request then carries an empty
  // string for it.
  std::error_code ignored;
  // Full paths, since opening a board moves the current folder.
  return FaultSheetRequest{std::filesystem::absolute(boardPath_, ignored).string(),
                           std::filesystem::absolute(faults_.path(), ignored).string(),
                           faults_.done(),
                           view_.rotationStep,
                           areaSize().width,
                           areaSize().height};
}

void MainForm::printFaultSheet() {
  if (!faults_.isOpen()) return;
  std::string error;
  if (!platform_.reports.printFaultSheet(faultSheetRequest(), error)) {
    // The message is the prefix followed by the reason, with no path.
    platform_.dialogs.showMessageBox(std::string{kSheetNotWritten}.append(error));
  }
}

void MainForm::exportFaultSheet() {
  if (!faults_.isOpen()) return;
  const std::optional<std::string> path = platform_.reports.chooseSheetFile();
  // Cancelling the save chooser writes nothing.
  if (!path) return;
  std::string error;
  if (!platform_.reports.writeFaultSheet(faultSheetRequest(), *path, error)) {
    platform_.dialogs.showMessageBox(
        std::string{kSheetNotWritten}.append(*path).append(kReasonSeparator).append(error));
  }
}

}  // namespace plexaro
