/*
 * Splits script lines into words, recognises lines to skip, reads integers and places drag points;
 * the functions are independent and share only the blank test of space, tab and carriage return.
 */
#include "dravon/platform/script/script_line.h"

#include <charconv>
#include <cstdint>

namespace dravon {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

bool isSkippedScriptLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  // An empty or all-blank line stops with i at the end, so it counts as skipped.
  return i == line.size() || line[i] == '#';
}

bool splitScriptLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) return true;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character is kept as written, so \n stays two characters.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "unterminated quoted argument";
        return false;
      }
    } else {
      while (i < line.size() && !isBlank(line[i])) word += line[i++];
    }
    // An empty quoted word still adds an empty string.
    words.push_back(std::move(word));
  }
}

bool parseScriptInt(std::string_view word, int& value) {
  // from_chars takes no leading plus, so it is stripped first; "+" alone is then empty and
  // rejected.
  if (word.starts_with('+')) word.remove_prefix(1);
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end check rejects trailing text such as "12px".
  return ec == std::errc() && end == word.data() + word.size();
}

int dragStep(int from, int to, int step, int steps) {
  // From 10 to 20 in 4 steps, step 1 gives 10 + 10 * 1 / 4 = 12, since integer division truncates.
  return static_cast<int>(from + (int64_t{to} - from) * step / steps);
}

}  // namespace dravon
