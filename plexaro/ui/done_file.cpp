#include "plexaro/ui/done_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "plexaro/board/replace_file.h"

namespace plexaro {

std::string donePath(const std::string& reportPath) {
  return reportPath + std::string{kDoneExtension};
}

std::vector<bool> readDoneFile(const std::string& reportPath, const FaultReport& report) {
  std::vector<bool> done(report.faultCount(), false);
  std::vector<std::string> texts;
  texts.reserve(report.faultCount());
  for (std::size_t i = 0; i < report.faultCount(); ++i) {
    texts.push_back(faultText(*report.faultLine(i).fault));
  }
  // Entries that name no fault on their own line: tried again by text alone.
  std::vector<std::string> moved;
  std::ifstream in{donePath(reportPath), std::ios::binary};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int lineNumber = 0;
    const char* end = line.data() + line.size();
    const auto [rest, ec] = std::from_chars(line.data(), end, lineNumber);
    if (ec != std::errc{} || rest == end || *rest != ' ') continue;
    const std::string_view text{rest + 1, static_cast<std::size_t>(end - rest - 1)};
    bool matched = false;
    for (std::size_t i = 0; i < texts.size() && !matched; ++i) {
      matched = report.faultLine(i).lineNumber == lineNumber && texts[i] == text;
      if (matched) done[i] = true;
    }
    if (!matched) moved.emplace_back(text);
  }
  // A report edited since (lines added or removed above a fault) keeps the mark of a fault it
  // holds once; a fault that stands on several lines cannot be told apart and stays open.
  for (const std::string& text : moved) {
    const auto count = std::count(texts.begin(), texts.end(), text);
    if (count != 1) continue;
    done[static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin())] =
        true;
  }
  return done;
}

bool writeDoneFile(const std::string& reportPath, const FaultReport& report,
                   const std::vector<bool>& done, std::string& error) {
  std::string text{kDoneFileHeader};
  text += '\n';
  for (std::size_t i = 0; i < report.faultCount() && i < done.size(); ++i) {
    if (!done[i]) continue;
    const ReportLine& fault = report.faultLine(i);
    text.append(std::to_string(fault.lineNumber)).append(" ").append(faultText(*fault.fault));
    text += '\n';
  }
  return replaceFile(donePath(reportPath), text, &error);
}

}  // namespace plexaro
