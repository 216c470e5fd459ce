#pragma once

#include <string>
#include <vector>

#include "plexaro/ui/fault_report.h"

namespace plexaro {

// Which faults of a report are done, kept beside the report in a small file of its own: the
// report's path with ".done" added. The report itself is never written. One line a done
// fault: its report line number, a blank and the fault as faultText writes it. A mark comes
// back onto the same fault on the same line, or, when the report was edited since, onto the
// one fault with that text.

inline constexpr std::string_view kDoneExtension = ".done";
inline constexpr std::string_view kDoneFileHeader = "# Plexaro: faults done";

[[nodiscard]] std::string donePath(const std::string& reportPath);

// The done state of each fault of `report` (in fault order) as the done file holds it; all
// open when there is no file or it cannot be read. Lines that match no fault are ignored.
[[nodiscard]] std::vector<bool> readDoneFile(const std::string& reportPath,
                                             const FaultReport& report);

// Replaces the done file with `done` (in fault order): written to a temporary file beside it
// and renamed over it, so the old file stays whole when the write fails. Returns false with
// the system's reason in `error` when it fails.
[[nodiscard]] bool writeDoneFile(const std::string& reportPath, const FaultReport& report,
                                 const std::vector<bool>& done, std::string& error);

}  // namespace plexaro
