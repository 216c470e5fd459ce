#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "plexaro/ui/board_searches.h"

namespace plexaro {

// A fixture tester's failure report: a text file, one fault a line, each a search keyword and
// up to three inputs as they would be typed into that search's dialog:
//
//     # comment
//     open 12 57
//     short 97 12 200
//     pin U3.5 R7.2
//     net VCC GND
//     device U3 R7
//
// Keywords are read without regard to case. Inputs are separated by blanks; an input with
// blanks, or an empty one that keeps the next input in its slot, is written in double quotes
// (`""`, `" 12"`), where \" is a quote and \\ a backslash. Blank lines and lines whose first
// non-blank character is '#' are skipped. A line not understood is kept with its reason and
// cannot be run.

inline constexpr std::string_view kReportExtension = ".frp";
inline constexpr std::string_view kReportFileFilter = "Fault report[*.frp]|*.frp";

// Splits a line into words at blanks, with double quotes around a word that holds blanks or is
// empty (\" is a quote and \\ a backslash inside them), as a report line and a script line are
// written; the words are added to `words`. False on an unterminated quote.
[[nodiscard]] bool splitQuotedWords(std::string_view line, std::vector<std::string>& words);

// Whether a path names a report by its extension (in any case), as a dropped file is told
// from a board.
[[nodiscard]] bool isReportPath(std::string_view path);

// The keyword a report writes for each search, as read (any case) and printed (lower case).
[[nodiscard]] std::string_view faultKeyword(SearchKind search);

inline constexpr int kFaultInputs = std::tuple_size_v<SearchInputs>;

// Reasons a line is not understood.
inline constexpr std::string_view kUnknownKeyword = "unknown keyword ";
inline constexpr std::string_view kTooManyInputs = "more than three inputs";
inline constexpr std::string_view kNoInput = "no input";
inline constexpr std::string_view kReportUnterminatedQuote = "unterminated quote";

struct Fault {
  SearchKind search = SearchKind::Open;
  // The dialog's three inputs in order; an input not given is empty.
  SearchInputs inputs;
  bool operator==(const Fault&) const = default;
};

// One line of the report that is not skipped: a fault, or the reason it is not one.
struct ReportLine {
  int lineNumber = 0;  // counting from 1
  std::optional<Fault> fault;
  std::string reason;  // empty for a fault
};

struct FaultReport {
  std::vector<ReportLine> lines;
  // The faults in report order, as indices into `lines`; fault N (from 1) is lines[faults[N-1]].
  std::vector<std::size_t> faults;

  [[nodiscard]] std::size_t faultCount() const { return faults.size(); }
  [[nodiscard]] const ReportLine& faultLine(std::size_t index) const {
    return lines[faults[index]];
  }
};

// Reads one line (without its end of line): nothing for a blank or comment line.
[[nodiscard]] std::optional<ReportLine> readReportLine(std::string_view text, int lineNumber);

// Reads a whole report; a line not understood never stops it. A UTF-8 byte order mark at the
// start and the carriage returns of DOS line ends are ignored.
[[nodiscard]] FaultReport readFaultReport(std::istream& in);

// Opens and reads the report at `path`; nothing, with the system's reason in `error`, when it
// cannot be read.
[[nodiscard]] std::optional<FaultReport> loadFaultReport(const std::string& path,
                                                         std::string& error);

// A fault written back as a report line would hold it: lower-case keyword, then the inputs up
// to the last one given, quoted where they must be ("open 12 57", "net \"\" GND").
[[nodiscard]] std::string faultText(const Fault& fault);

// A line not understood as the list, the sheet and a script show it: "line N: REASON".
[[nodiscard]] std::string notUnderstoodText(const ReportLine& line);

}  // namespace plexaro
