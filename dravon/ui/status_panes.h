#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dravon/card/progress.h"
#include "dravon/ui/status_bar.h"

namespace dravon {

inline constexpr int kStatusPaneCount = 5;
inline constexpr int kStatusPane = 1;  // the item and progress pane
// Texts the status bar shows before anything writes into it.
inline constexpr std::string_view kIdlePrompt = "f5:zoom In  f6:zoom Out F9:Multi line mark up";
inline constexpr std::string_view kMousePointPane = "Mouse Point";
inline constexpr std::string_view kCapsPane = "CAP";

// The main frame's five status panes as the program holds them: the idle prompt, "Mouse Point"
// and "CAP" at start. Every text written is kept, then handed to the status bar that shows it,
// when there is one, so a host shows exactly what the logic holds.
class StatusPanes final : public StatusBar {
 public:
  explicit StatusPanes(StatusBar* shown = nullptr) : shown_(shown) {}

  // Panes outside 0 ... kStatusPaneCount - 1 are ignored.
  void setPaneText(int pane, std::string_view text) override;
  [[nodiscard]] const std::array<std::string, kStatusPaneCount>& texts() const { return texts_; }

 private:
  StatusBar* shown_;
  std::array<std::string, kStatusPaneCount> texts_{
      std::string(kIdlePrompt), std::string(kMousePointPane), std::string(kCapsPane), "", ""};
};

// Progress texts shown in status pane 1 of `statusBar`, when there is one.
class PaneProgress final : public ProgressReport {
 public:
  explicit PaneProgress(StatusBar* statusBar) : statusBar_(statusBar) {}
  void show(std::string_view text) override {
    if (statusBar_ != nullptr) statusBar_->setPaneText(kStatusPane, text);
  }

 private:
  StatusBar* statusBar_;
};

}  // namespace dravon
