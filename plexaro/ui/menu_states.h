#pragma once

#include <array>

#include "plexaro/ui/main_window.h"

namespace plexaro {

// The enabled and checked state of every menu item, as the form sets it; each change is also
// shown in the window's menus. Every item starts enabled and unchecked.
class MenuStates {
 public:
  explicit MenuStates(MainWindow& window) : window_(window) { enabled_.fill(true); }

  void setEnabled(MenuItem item, bool enabled);
  void setChecked(MenuItem item, bool checked);
  // With a board open: Close, the View menu and the five searches on, Open off; without one
  // the other way round.
  void setBoardCommandsEnabled(bool boardOpen);

  // Whether the item can be clicked: its own state and, under View, the View menu's.
  [[nodiscard]] bool enabled(MenuItem item) const;
  [[nodiscard]] bool checked(MenuItem item) const;

 private:
  MainWindow& window_;
  std::array<bool, kMenuItemCount> enabled_{};
  std::array<bool, kMenuItemCount> checked_{};
};

}  // namespace plexaro
