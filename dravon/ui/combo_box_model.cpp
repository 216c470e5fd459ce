/*
 * Holds a combo box's list and edit text in memory: its entries, an optional sorted order that
 * ignores case on ASCII letters, a selection index that shifts as entries are inserted before it,
 * and a prefix search that wraps round. Every change calls notify. leadingNumber reads the integer
 * at the front of a text, clamped to the int range.
 */
#include "dravon/ui/combo_box_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dravon {
namespace {

char lower(char c) {
  // Only ASCII A to Z are lowered; every other byte compares as it is.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool beginsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Bytes are compared as unsigned, so characters above 127 sort after all of ASCII.
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  });
}

}  // namespace

std::string_view ComboBoxModel::entry(int i) const {
  if (i < 0 || i >= count()) return {};
  return entries_[static_cast<std::size_t>(i)];
}

void ComboBoxModel::resetContent() {
  entries_.clear();
  selection_ = -1;
  editText_.clear();
  notify();
}

int ComboBoxModel::addString(std::string text) {
  auto at = entries_.end();
  // upper_bound puts the new text after every entry equal to it without case; in an unsorted list
  // it is appended.
  if (sorted_) at = std::upper_bound(entries_.begin(), entries_.end(), text, lessNoCase);
  const int position = static_cast<int>(at - entries_.begin());
  entries_.insert(at, std::move(text));
  // An entry inserted at or before the selection pushes it down one, so the same text stays
  // selected.
  if (selection_ >= position) ++selection_;
  notify();
  return position;
}

void ComboBoxModel::addStrings(std::vector<std::string> texts) {
  const std::size_t before = entries_.size();
  entries_.insert(entries_.end(), std::make_move_iterator(texts.begin()),
                  std::make_move_iterator(texts.end()));
  if (sorted_) {
    // Adding one by one puts each after its equals: a stable sort of the new entries merged
    // after the old ones gives the same list.
    std::stable_sort(entries_.begin() + static_cast<std::ptrdiff_t>(before), entries_.end(),
                     lessNoCase);
    const std::string selected =
        selection_ >= 0 ? entries_[static_cast<std::size_t>(selection_)] : "";
    std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(before),
                       entries_.end(), lessNoCase);
    // The selected entry stays selected; new equals come after it.
    if (selection_ >= 0) {
      selection_ = static_cast<int>(
          std::lower_bound(entries_.begin(), entries_.end(), selected, lessNoCase) -
          entries_.begin());
    }
  }
  notify();
}

int ComboBoxModel::insertString(int position, std::string text) {
  // A position out of range appends: -1 and count() + 3 both become count().
  if (position < 0 || position > count()) position = count();
  entries_.insert(entries_.begin() + position, std::move(text));
  if (selection_ >= position) ++selection_;
  notify();
  return position;
}

int ComboBoxModel::setCurrentSelection(int i) {
  if (i < 0 || i >= count()) {
    selection_ = -1;
    editText_.clear();
  } else {
    selection_ = i;
    editText_ = entries_[static_cast<std::size_t>(i)];
  }
  notify();
  return selection_;
}

void ComboBoxModel::setEditText(std::string text) {
  editText_ = std::move(text);
  notify();
}

int ComboBoxModel::findString(int after, std::string_view prefix) const {
  const int n = count();
  if (n == 0) return -1;
  // The search starts after `after` and wraps; an `after` out of range starts at 0. With 3 entries
  // and after = 2, start is 3 and the order visited is 0, 1, 2.
  const int start = after < 0 || after >= n ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    // An empty prefix matches the first entry visited.
    if (beginsWithNoCase(entries_[static_cast<std::size_t>(i)], prefix)) return i;
  }
  return -1;
}

int ComboBoxModel::selectString(int after, std::string_view prefix) {
  const int i = findString(after, prefix);
  if (i >= 0) setCurrentSelection(i);
  return i;
}

int leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The value stops growing at 2^32, which is above any int, so a long run of digits cannot
    // overflow int64_t and still clamps to INT_MAX or INT_MIN.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 32);
  }
  if (negative) value = -value;
  // For example, " -12abc" gives -12, "x5" gives 0, and "99999999999" gives INT_MAX.
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace dravon
