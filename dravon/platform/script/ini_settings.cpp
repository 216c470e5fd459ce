/*
 * Keeps a settings file in memory as its list of text lines and reads or writes integer entries
 * under `[section]` headers. The constructor loads the file once. `readInt` scans only the lines
 * in memory. Each `writeInt` edits those lines and then saves the whole list through
 * `replaceFile`, so every write reaches the disk at once. Lines the writes do not touch are
 * written back as they were loaded, apart from a trailing carriage return dropped on load.
 */
#include "dravon/platform/script/ini_settings.h"

#include <cstdlib>
#include <filesystem>

#include "dravon/card/card_settings.h"
#include "dravon/card/replace_file.h"
#include "dravon/card/text_fields.h"

namespace dravon {
namespace {

std::string sectionLine(std::string_view section) {
  std::string line = "[";
  return line.append(section).append("]");
}

bool isSection(std::string_view line) {
  return line.starts_with('[');
}

}  // namespace

IniSettings::IniSettings(std::string path) : path_(std::move(path)) {
  load();
}

std::string IniSettings::defaultPath() {
  std::string base;
  // An empty XDG_CONFIG_HOME counts as unset. With HOME=/home/u the path is /home/u/.config/
  // followed by the organization, the application and ".conf". With neither variable the path is
  // relative to the current directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    base = std::string(home) + "/.config";
  } else {
    base = ".config";
  }
  return base + "/" + std::string(kSettingsOrganization) + "/" + std::string(kSettingsApplication) +
         ".conf";
}

void IniSettings::load() {
  std::string text;
  // A missing or unreadable file leaves `lines_` empty, so the store starts with no settings.
  if (!readWholeFile(path_, text)) return;
  std::size_t start = 0;
  // Text ending in a newline adds no empty last line, because `start` then reaches the end:
  // "a=1\nb=2\n" gives two lines, and `save` writes the same text back.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = end + 1;
  }
}

void IniSettings::save() const {
  std::error_code error;
  // A failure to create the directory is ignored here; `replaceFile` then fails too and the old
  // file stays.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  std::string text;
  for (const std::string& line : lines_) text.append(line).append(1, '\n');
  (void)replaceFile(path_, text);  // a store that cannot be written keeps its old file
}

std::optional<int> IniSettings::readInt(std::string_view section, std::string_view name) {
  const std::string header = sectionLine(section);
  bool inSection = false;
  for (const std::string& line : lines_) {
    if (isSection(line)) {
      // A header matches only exactly, so "[view] " with a trailing space starts a different
      // section.
      inSection = line == header;
    } else if (inSection && line.size() > name.size() && line.starts_with(name) &&
               line[name.size()] == '=') {
      // The first matching entry wins, even if the section appears twice. The value must be an
      // optional '-' followed by digits only, so "", "-" and "12a" all give no value.
      const std::string_view value = std::string_view(line).substr(name.size() + 1);
      std::size_t digits = value.starts_with('-') ? 1 : 0;
      if (digits == value.size()) return std::nullopt;
      for (std::size_t i = digits; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') return std::nullopt;
      }
      return parseDecimal(value);
    }
  }
  return std::nullopt;
}

void IniSettings::writeInt(std::string_view section, std::string_view name, int value) {
  const std::string header = sectionLine(section);
  const std::string key = std::string(name) + "=";
  const std::string entry = key + std::to_string(value);
  // Only the first header equal to `section` is used.
  std::size_t h = 0;
  while (h < lines_.size() && lines_[h] != header) ++h;
  if (h == lines_.size()) {
    // A new section is kept apart from the one before by one blank line, unless the file is empty
    // or already ends blank.
    if (!lines_.empty() && !lines_.back().empty()) lines_.emplace_back();
    lines_.push_back(header);
    lines_.push_back(entry);
    save();
    return;
  }
  // `insertAt` moves past each non-empty line, so blank lines before the next section stay after a
  // new entry. For "[a]", "x=1", "", "[b]", a new entry goes in at index 2.
  std::size_t insertAt = h + 1;
  for (std::size_t i = h + 1; i < lines_.size() && !isSection(lines_[i]); ++i) {
    // `key` includes the '=', so "zoom=" never matches a line "zoomx=5".
    if (lines_[i].starts_with(key)) {
      lines_[i] = entry;
      save();
      return;
    }
    if (!lines_[i].empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
  save();
}

}  // namespace dravon
