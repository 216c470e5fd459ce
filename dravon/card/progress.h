#pragma once

#include <string_view>

namespace dravon {

// Where reading a card and drawing its images report what they are doing ("Reading QDX file",
// "reading PAD data", ...): the status pane, or nowhere when none is given.
class ProgressReport {
 public:
  virtual ~ProgressReport() = default;
  virtual void show(std::string_view text) = 0;
};

// Shows `text` when there is a report to show it in.
inline void report(ProgressReport* progress, std::string_view text) {
  if (progress != nullptr) progress->show(text);
}

}  // namespace dravon
