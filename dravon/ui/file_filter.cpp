/*
 * Turns a filter of "description|patterns|" pairs into display entries of the form "description
 * (patterns)". Each pattern appears as written, lowercased and uppercased, without duplicates, and
 * "*.*" becomes "*". A filter without any "|" is a single entry as it stands, and an empty one
 * gives no entries.
 */
#include "dravon/ui/file_filter.h"

#include <algorithm>
#include <cctype>

namespace dravon {
namespace {

// Empty pieces are kept, so n separators give n + 1 parts: "a|b|" gives "a", "b" and "".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string withCase(std::string_view text, int (*convert)(int)) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
  return out;
}

// Keeps the first occurrence and its order, so "*.lst", whose lowercase form is itself, appears
// once.
void addPattern(std::vector<std::string>& patterns, std::string pattern) {
  if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) {
    patterns.push_back(std::move(pattern));
  }
}

}  // namespace

std::vector<std::string> fileFilterEntries(std::string_view filter) {
  if (filter.find('|') == std::string_view::npos) {
    return filter.empty() ? std::vector<std::string>{}
                          : std::vector<std::string>{std::string(filter)};
  }
  std::vector<std::string> entries;
  const std::vector<std::string_view> parts = split(filter, '|');
  // Parts are read in pairs; a last part left without a partner is ignored. "Parts (*.lst)|*.lst|"
  // gives one pair plus a trailing "".
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string_view description = parts[i];
    if (description.empty()) break;  // the extra "|" that ends the filter
    // The description's own "(*.pdf)" would be read as its patterns: the real ones replace it.
    if (description.back() == ')') {
      const std::size_t open = description.rfind('(');
      if (open != std::string_view::npos) description = description.substr(0, open);
    }
    while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
    std::vector<std::string> patterns;
    for (std::string_view p : split(parts[i + 1], ';')) {
      // Empty patterns, as from "*.a;;*.b", are skipped.
      if (p.empty()) continue;
      if (p == "*.*") {
        addPattern(patterns, "*");
        continue;
      }
      addPattern(patterns, std::string(p));
      addPattern(patterns, withCase(p, [](int c) { return std::tolower(c); }));
      addPattern(patterns, withCase(p, [](int c) { return std::toupper(c); }));
    }
    std::string entry(description);
    entry += " (";
    for (std::size_t k = 0; k < patterns.size(); ++k) {
      if (k > 0) entry += ' ';
      entry += patterns[k];
    }
    entries.push_back(entry + ")");
  }
  return entries;
}

}  // namespace dravon
