/*
 * Keeps an opened fault report, one done flag per fault and the current fault index in step with a
 * FaultListView, and saves the done flags in the done file. `open` always closes first, then loads
 * the report and reads its done marks. `close` resets everything only while a report is open.
 * nextFault and previousFault only compute an index; choose makes it current. sideOfMarks picks
 * which board side shows the marks.
 */
#include "plexaro/ui/fault_list.h"

#include <algorithm>

#include "plexaro/board/board_tables.h"
#include "plexaro/ui/done_file.h"
#include "plexaro/ui/fault_list_view.h"

namespace plexaro {

namespace {

// Whether a marked nail, pin or part is drawn on `side` (a through-hole pin on both sides).
bool marksShowOn(const BoardTables& t, Side side) {
  for (int32_t i = 0; i < t.nailCount; ++i) {
    if (t.nails[i].marked && t.nails[i].side == side) return true;
  }
  for (int32_t i = 0; i < t.pinCount; ++i) {
    if (t.pins[i].marked && (t.pins[i].side == side || t.pins[i].side == Side::Both)) return true;
  }
  for (int32_t i = 0; i < t.partCount; ++i) {
    if (t.parts[i].marked && t.parts[i].side == side) return true;
  }
  return false;
}

}  // namespace

Side sideOfMarks(const BoardTables& tables, Side currentSide) {
  const Side other = currentSide == Side::Top ? Side::Bottom : Side::Top;
  // The current side wins when it shows a mark or when neither side does. Example: current Top,
  // nothing marked on Top, a nail marked on Bottom gives Bottom.
  if (marksShowOn(tables, currentSide) || !marksShowOn(tables, other)) return currentSide;
  return other;
}

bool FaultList::open(const std::string& path, std::string& error) {
  close();
  std::string reason;
  std::optional<FaultReport> report = loadFaultReport(path, reason);
  if (!report) {
    error = std::string{kReportNotRead}.append(path).append(kReasonSeparator).append(reason);
    return false;
  }
  report_ = std::move(*report);
  path_ = path;
  // readDoneFile yields one flag per fault, so done_ shares the report's fault indices.
  done_ = readDoneFile(path_, report_);
  open_ = true;
  view_.showReport(path_, report_, done_);
  return true;
}

void FaultList::close() {
  if (!open_) return;
  open_ = false;
  path_.clear();
  report_ = {};
  done_.clear();
  current_ = -1;
  view_.closeReport();
}

int FaultList::doneCount() const {
  return static_cast<int>(std::count(done_.begin(), done_.end(), true));
}

bool FaultList::choose(int index) {
  if (!open_ || index < 0 || index >= faultCount()) return false;
  current_ = index;
  view_.setCurrentFault(index);
  return true;
}

std::optional<int> FaultList::nextFault() const {
  const int next = current_ + 1;
  if (!open_ || next >= faultCount()) return std::nullopt;
  return next;
}

std::optional<int> FaultList::previousFault() const {
  // With no current fault, stepping back starts at the last fault: 4 faults and current -1 give 3.
  // Current 0 gives -1, which is reported as nothing.
  const int previous = current_ < 0 ? faultCount() - 1 : current_ - 1;
  if (!open_ || previous < 0) return std::nullopt;
  return previous;
}

bool FaultList::setDone(int index, bool done, std::string& error) {
  // A closed list or an index out of range has nothing to write and so reports no error.
  if (!open_ || index < 0 || index >= faultCount()) return true;
  // The mark is set in memory and in the view before the write, so a failed write still leaves it
  // shown.
  done_[index] = done;
  view_.setFaultDone(index, done);
  std::string reason;
  if (writeDoneFile(path_, report_, done_, reason)) return true;
  error =
      std::string{kDoneNotWritten}.append(donePath(path_)).append(kReasonSeparator).append(reason);
  return false;
}

}  // namespace plexaro
