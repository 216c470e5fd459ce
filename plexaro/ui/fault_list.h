#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plexaro/ui/fault_report.h"

namespace plexaro {

class FaultListView;
struct BoardTables;
enum class Side : int32_t;

// The side a fault's page shows: `currentSide` when something marked shows there, else the
// other side when something marked shows there (a net search leaves the side as it was).
[[nodiscard]] Side sideOfMarks(const BoardTables& tables, Side currentSide);

// The message line of a done state that could not be written: path, then the reason.
inline constexpr std::string_view kDoneNotWritten = "Can not write done file ";
// The message box of a report that cannot be read: path, then the reason.
inline constexpr std::string_view kReportNotRead = "Can not read report ";
inline constexpr std::string_view kReasonSeparator = " : ";

// The open failure report: its faults, which of them are done, and the fault chosen last. It
// keeps the view showing the same, and the done file beside the report up to date.
class FaultList {
 public:
  explicit FaultList(FaultListView& view) : view_(view) {}

  // Closes the list, then opens the report at `path` with the done state kept beside it;
  // false with the message for the user in `error` when it cannot be read.
  [[nodiscard]] bool open(const std::string& path, std::string& error);
  void close();

  [[nodiscard]] bool isOpen() const { return open_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] const FaultReport& report() const { return report_; }
  [[nodiscard]] const std::vector<bool>& done() const { return done_; }
  [[nodiscard]] int faultCount() const { return static_cast<int>(report_.faultCount()); }
  [[nodiscard]] int doneCount() const;
  [[nodiscard]] int current() const { return current_; }
  [[nodiscard]] const Fault& fault(int index) const { return *report_.faultLine(index).fault; }

  // Makes fault `index` (from 0) the current one; false for no such fault.
  bool choose(int index);
  // The fault after or before the current one (the first or last when none is current);
  // nothing at either end of the list or without a report.
  [[nodiscard]] std::optional<int> nextFault() const;
  [[nodiscard]] std::optional<int> previousFault() const;

  // Sets or clears the done mark of fault `index` and writes the done file. When the write
  // fails the mark stays in memory (and is written with the next change) and `error` holds
  // the message for the user.
  bool setDone(int index, bool done, std::string& error);

 private:
  FaultListView& view_;
  bool open_ = false;
  std::string path_;
  FaultReport report_;
  std::vector<bool> done_;
  int current_ = -1;
};

}  // namespace plexaro
