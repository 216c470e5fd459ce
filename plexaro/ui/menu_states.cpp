/*
 * Keeps each menu item's enabled and checked flag in arrays indexed by the item's enum value and
 * passes every change on to the window, so the stored flags and the shown menus change together;
 * reads come from the arrays alone.
 */
#include "plexaro/ui/menu_states.h"

namespace plexaro {

namespace {

constexpr MenuItem kSearchMenus[] = {MenuItem::SearchOpen, MenuItem::SearchShort,
                                     MenuItem::SearchComponentPin, MenuItem::SearchNet,
                                     MenuItem::SearchDevice};

constexpr std::size_t index(MenuItem item) {
  return static_cast<std::size_t>(item);
}

// An item without a menu entry counts as not under View.
bool underViewMenu(MenuItem item) {
  const MenuEntry* entry = menuEntry(item);
  return entry != nullptr && entry->parent == MenuParent::View;
}

}  // namespace

void MenuStates::setEnabled(MenuItem item, bool enabled) {
  enabled_[index(item)] = enabled;
  window_.setMenuEnabled(item, enabled);
}

void MenuStates::setChecked(MenuItem item, bool checked) {
  checked_[index(item)] = checked;
  window_.setMenuChecked(item, checked);
}

void MenuStates::setBoardCommandsEnabled(bool boardOpen) {
  setEnabled(MenuItem::CloseBoard, boardOpen);
  setEnabled(MenuItem::ViewMenu, boardOpen);
  for (MenuItem m : kSearchMenus) setEnabled(m, boardOpen);
  setEnabled(MenuItem::OpenBoard, !boardOpen);
}

bool MenuStates::enabled(MenuItem item) const {
  // The item's own flag is left alone, so enabling View again brings back each View item's earlier
  // state.
  if (underViewMenu(item) && !enabled_[index(MenuItem::ViewMenu)]) return false;
  return enabled_[index(item)];
}

bool MenuStates::checked(MenuItem item) const {
  return checked_[index(item)];
}

}  // namespace plexaro
