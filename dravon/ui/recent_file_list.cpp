/*
 * Keeps the recent paths in memory and mirrors them to one settings section, slot by slot. load
 * rebuilds the list from the stored values, add changes only the list in memory, and store writes
 * it back, so changes reach the settings only when store is called.
 */
#include "dravon/ui/recent_file_list.h"

#include <algorithm>

namespace dravon {
namespace {

std::string entryName(int slot) {
  // Slots count from 0 but names from 1: slot 0 is "File1".
  return std::string(kRecentFileEntryPrefix) + std::to_string(slot + 1);
}

}  // namespace

void RecentFileList::load(SettingsStore& settings) {
  paths_.clear();
  for (int slot = 0; slot < kRecentFileCount; ++slot) {
    const std::optional<std::string> path = settings.readText(kRecentFileSection, entryName(slot));
    if (path && !path->empty()) paths_.push_back(*path);
  }
}

void RecentFileList::store(SettingsStore& settings) const {
  for (int slot = 0; slot < kRecentFileCount; ++slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (at < paths_.size()) {
      settings.writeText(kRecentFileSection, entryName(slot), paths_[at]);
    } else {
      // Removing the unused slots keeps a shorter list from leaving entries of an earlier, longer
      // one behind.
      settings.removeValue(kRecentFileSection, entryName(slot));
    }
  }
}

void RecentFileList::add(std::string_view path) {
  if (path.empty()) return;
  // Erasing first moves a listed path to the top instead of listing it twice; matching is exact,
  // so paths differing only in case stay separate.
  std::erase(paths_, path);
  paths_.insert(paths_.begin(), std::string(path));
  // Example: with four entries, a new path becomes the first and the old fourth drops out.
  if (paths_.size() > kRecentFileCount) paths_.resize(kRecentFileCount);
}

}  // namespace dravon
