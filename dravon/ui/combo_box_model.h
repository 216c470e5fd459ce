#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravon {

// A drop-down box with an editable text: its list, the selected entry and the edit text, with
// the operations the searches rely on. The script host and the window's boxes both work on this
// model, so a typed text or a chosen entry behaves alike in both.
class ComboBoxModel {
 public:
  // A sorted box keeps its list in alphabetical order, without regard to case; entries that
  // compare equal keep the order they were added in.
  explicit ComboBoxModel(bool sorted = false) : sorted_(sorted) {}

  [[nodiscard]] bool sorted() const { return sorted_; }
  [[nodiscard]] int count() const { return static_cast<int>(entries_.size()); }
  // Entry i, or an empty text when there is no such entry.
  [[nodiscard]] std::string_view entry(int i) const;
  [[nodiscard]] const std::vector<std::string>& entries() const { return entries_; }
  // The selected entry, -1 for none.
  [[nodiscard]] int currentSelection() const { return selection_; }
  [[nodiscard]] const std::string& editText() const { return editText_; }

  // Empties the list and the edit text.
  void resetContent();
  // Adds at the end, or in its sorted place; returns the entry's position.
  int addString(std::string text);
  // Adds many entries at once: the same list as adding them one by one.
  void addStrings(std::vector<std::string> texts);
  // Inserts at `position` (the end when it is past the end or negative), never sorted.
  int insertString(int position, std::string text);
  // Selects entry i and shows its text; -1 or a position past the end clears the selection
  // and the text. Returns the selection.
  int setCurrentSelection(int i);
  // The user edits the text; the selection stays as it was.
  void setEditText(std::string text);
  // Selects the first entry after `after` (-1: from the first) that begins with `prefix`,
  // without regard to case, wrapping to the start; returns it. When none begins with it,
  // -1 is returned and the selection stays.
  int selectString(int after, std::string_view prefix);
  // The first such entry, without selecting it; -1 when none.
  [[nodiscard]] int findString(int after, std::string_view prefix) const;

  // Called after every change of the list, the selection or the text, so that a window's box
  // can show the model.
  std::function<void()> changed;

 private:
  void notify() const {
    if (changed) changed();
  }

  bool sorted_;
  std::vector<std::string> entries_;
  int selection_ = -1;
  std::string editText_;
};

// The leading decimal number of a text: leading blanks, an optional sign, digits; 0 when there
// are none. Values beyond the 32-bit range are held at its ends.
[[nodiscard]] int leadingNumber(std::string_view text);

}  // namespace dravon
