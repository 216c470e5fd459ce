/*
 * Derives two facts from the constant menu tables: which commands carry a check mark, and the flat
 * list of every command id in the main menu. The id list is built on the first call by walking
 * kMainMenu and expanding the layer and resolution placeholders into their ids. The check test
 * accepts three fixed commands, every layer id and every resolution id.
 */
#include "dravon/ui/commands.h"

#include <vector>

namespace dravon {
namespace {

// Walks the menus in order and expands each placeholder in place, so LAYER 1 to 12 follow Up Side
// Down. Separators, submenus and the recent-file item add nothing, so no recent-file id appears.
std::vector<int> collectMenuCommandIds() {
  std::vector<int> ids;
  for (const Menu& menu : kMainMenu) {
    for (const MenuItem& item : menu.items) {
      switch (item.kind) {
        case MenuItem::Kind::kCommand:
          ids.push_back(item.id);
          break;
        case MenuItem::Kind::kLayers:
          ids.insert(ids.end(), command::kLayers.begin(), command::kLayers.end());
          break;
        case MenuItem::Kind::kResolutions:
          for (const ResolutionCommand& r : kResolutionCommands) ids.push_back(r.id);
          break;
        case MenuItem::Kind::kSeparator:
        case MenuItem::Kind::kSubmenu:
        case MenuItem::Kind::kRecentFiles:  // present only while the list holds files
          break;
      }
    }
  }
  return ids;
}

}  // namespace

bool isCheckableCommand(int id) {
  if (id == command::kUpSideDown || id == command::kMarkupMultiNet || id == command::kApplyZoom) {
    return true;
  }
  for (int layer : command::kLayers) {
    if (layer == id) return true;
  }
  for (const ResolutionCommand& r : kResolutionCommands) {
    if (r.id == id) return true;
  }
  return false;
}

std::span<const int> menuCommandIds() {
  // A function-local static is built once, on the first call, and the language makes that start-up
  // thread-safe; the returned span points into it for the rest of the program.
  static const std::vector<int> ids = collectMenuCommandIds();
  return ids;
}

}  // namespace dravon
