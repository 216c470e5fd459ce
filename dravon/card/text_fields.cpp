/*
 * Helpers for reading the card's plain-text files; they take malformed input without failing, by
 * wrapping numbers, clamping column ranges and keeping text that lacks a placeholder.
 */
#include "dravon/card/text_fields.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dravon {

int32_t parseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated unsigned so digits past 32 bits wrap instead of overflowing: "4294967297" gives 1.
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  // Negating the unsigned value keeps the wrap defined; "-5" becomes 2^32 - 5, which the cast
  // turns back into -5.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::vector<std::string_view> splitListLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i = i + 1;
    } else if (text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      // A CR also skips the character after it, whatever it is, and the min stops a final CR from
      // stepping past the end; "a\r\nb" gives "a" and "b".
      start = i = std::min(i + 2, text.size());
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first < 1 || first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string fillIn(std::string_view format, std::string_view value) {
  // npos is the largest size, so a missing placeholder never beats a present one.
  const std::size_t at = std::min(format.find("%1"), format.find("%s"));
  if (at == std::string_view::npos) return std::string(format);
  std::string text(format.substr(0, at));
  return text.append(value).append(format.substr(at + 2));
}

bool readWholeFile(const std::string& path, std::string& bytes) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace dravon
