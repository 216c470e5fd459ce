#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/settings_store.h"

namespace dravon {

inline constexpr std::string_view kRecentFileSection = "Recent File List";
// Value names File1 ... File4, most recent first.
inline constexpr std::string_view kRecentFileEntryPrefix = "File";
inline constexpr int kRecentFileCount = 4;

// The File menu's recent file list: the parts lists opened last, most recent first, at most
// kRecentFileCount, loaded at start and stored when the program ends.
class RecentFileList {
 public:
  // Entries File1 ... File4 in order; empty and missing values are skipped.
  void load(SettingsStore& settings);
  // Writes the entries as File1 ... and removes the values of the slots left empty.
  void store(SettingsStore& settings) const;
  // A parts list that opened: it moves to the top; the oldest entry drops out of a full list.
  void add(std::string_view path);

  [[nodiscard]] const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace dravon
