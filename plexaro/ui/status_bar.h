#pragma once

#include <string_view>

namespace plexaro {

// The status bar has four panels: panel 0 shows the viewed side, panel 3 what the pointer found.
inline constexpr int kStatusPanelCount = 4;

// The main window's status bar.
class StatusBar {
 public:
  virtual ~StatusBar() = default;
  // Panels outside 0 to kStatusPanelCount - 1 are ignored.
  virtual void setPanelText(int panel, std::string_view text) = 0;
};

}  // namespace plexaro
