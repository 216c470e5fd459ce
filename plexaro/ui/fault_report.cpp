/*
 * Parses failure-report text into ReportLine entries, one per line that is neither blank nor a
 * comment, each holding either a Fault (a search kind and up to three inputs) or a reason.
 * readFaultReport numbers lines from 1, strips a leading byte order mark and records where the
 * faults are. loadFaultReport adds opening the file and reasons taken from errno. splitQuotedWords
 * is the shared word splitter, and faultText quotes inputs by the same rules so they read back as
 * the same words.
 */
#include "plexaro/ui/fault_report.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

namespace plexaro {

namespace {

struct KeywordEntry {
  SearchKind search;
  std::string_view keyword;
};
constexpr KeywordEntry kKeywords[] = {
    {SearchKind::Open, "open"}, {SearchKind::Short, "short"},   {SearchKind::ComponentPin, "pin"},
    {SearchKind::Net, "net"},   {SearchKind::Device, "device"},
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Carriage return counts as blank, so a DOS line end left by getline adds no word.
bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case folding covers ASCII A to Z only; other bytes must match exactly.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

ReportLine notUnderstood(int lineNumber, std::string reason) {
  return ReportLine{lineNumber, std::nullopt, std::move(reason)};
}

}  // namespace

bool splitQuotedWords(std::string_view line, std::vector<std::string>& words) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return true;
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (true) {
        if (i == line.size()) return false;
        const char c = line[i++];
        if (c == '"') break;
        // A backslash escapes only a quote or a backslash; before any other character it is kept,
        // so "a\b" reads as a\b.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else {
          word += c;
        }
      }
    } else {
      while (i < line.size() && !blank(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
}

std::string_view faultKeyword(SearchKind search) {
  for (const KeywordEntry& entry : kKeywords) {
    if (entry.search == search) return entry.keyword;
  }
  return {};
}

bool isReportPath(std::string_view path) {
  return path.size() >= kReportExtension.size() &&
         sameIgnoringCase(path.substr(path.size() - kReportExtension.size()), kReportExtension);
}

std::optional<ReportLine> readReportLine(std::string_view text, int lineNumber) {
  std::size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  if (first == text.size() || text[first] == '#') return std::nullopt;
  std::vector<std::string> words;
  if (!splitQuotedWords(text, words))
    return notUnderstood(lineNumber, std::string{kReportUnterminatedQuote});
  const KeywordEntry* entry = nullptr;
  for (const KeywordEntry& candidate : kKeywords) {
    // No break is needed because the keywords differ, so at most one matches.
    if (sameIgnoringCase(words[0], candidate.keyword)) entry = &candidate;
  }
  if (entry == nullptr) {
    return notUnderstood(lineNumber, std::string{kUnknownKeyword}.append(words[0]));
  }
  const std::size_t given = words.size() - 1;
  // given counts the words after the keyword: "open 1 2 3 4" gives 4, one too many.
  if (given > kFaultInputs) return notUnderstood(lineNumber, std::string{kTooManyInputs});
  Fault fault{entry->search, {}};
  bool anyInput = false;
  for (std::size_t i = 0; i < given; ++i) {
    fault.inputs[i] = std::move(words[i + 1]);
    anyInput = anyInput || !fault.inputs[i].empty();
  }
  // A dialog confirmed with every input empty only clears the marks: nothing to look for.
  if (!anyInput) return notUnderstood(lineNumber, std::string{kNoInput});
  return ReportLine{lineNumber, std::move(fault), {}};
}

FaultReport readFaultReport(std::istream& in) {
  FaultReport report;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (number == 1 && text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    std::optional<ReportLine> line = readReportLine(text, number);
    if (!line) continue;
    // The index is taken before the push, so it is the new line's position in `lines`.
    if (line->fault) report.faults.push_back(report.lines.size());
    report.lines.push_back(std::move(*line));
  }
  return report;
}

std::optional<FaultReport> loadFaultReport(const std::string& path, std::string& error) {
  std::error_code ignored;
  // A directory is reported as EISDIR before the stream is tried.
  if (std::filesystem::is_directory(path, ignored)) {
    error = std::strerror(EISDIR);
    return std::nullopt;
  }
  // errno is cleared so that an earlier call's value is not reported; ENOENT and EIO are used when
  // the stream sets none.
  errno = 0;
  std::ifstream in{path, std::ios::binary};
  if (!in) {
    error = std::strerror(errno != 0 ? errno : ENOENT);
    return std::nullopt;
  }
  FaultReport report = readFaultReport(in);
  // Only bad() counts as failure; the fail and eof state that getline leaves at the end is normal.
  if (in.bad()) {
    error = std::strerror(errno != 0 ? errno : EIO);
    return std::nullopt;
  }
  return report;
}

std::string faultText(const Fault& fault) {
  std::string text{faultKeyword(fault.search)};
  std::size_t last = kFaultInputs;
  while (last > 0 && fault.inputs[last - 1].empty()) --last;
  for (std::size_t i = 0; i < last; ++i) {
    const std::string& input = fault.inputs[i];
    text += ' ';
    // A leading '#' is quoted as well, so that the input cannot read as the start of a comment.
    const bool quote = input.empty() || input.find_first_of(" \t\r\"\\") != std::string::npos ||
                       input.front() == '#';
    if (!quote) {
      text += input;
      continue;
    }
    text += '"';
    for (const char c : input) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += '"';
  }
  return text;
}

std::string notUnderstoodText(const ReportLine& line) {
  return "line " + std::to_string(line.lineNumber) + ": " + line.reason;
}

}  // namespace plexaro
