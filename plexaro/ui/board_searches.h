#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plexaro/board/board_tables.h"
#include "plexaro/ui/message_area.h"

namespace plexaro {

// The five searches of the fixture tester's failure report. The numbers are the ones
// `print state` shows for the search that Enter repeats.
enum class SearchKind { Open = 1, Short = 2, ComponentPin = 3, Net = 4, Device = 5 };

// The captions the signal dialog shows for the four signal searches.
inline constexpr std::string_view kOpenCaption = "OPEN";
inline constexpr std::string_view kShortCaption = "SHORT";
inline constexpr std::string_view kComponentPinCaption = "COMPONENT PIN";
inline constexpr std::string_view kNetNameCaption = "NET NAME";

// The nail number a message line shows for a net that no nail touches.
inline constexpr int32_t kNoNailNumber = 9999;

// The signal dialog's caption for a signal search; the device dialog keeps its own.
[[nodiscard]] std::string_view signalCaption(SearchKind kind);

// A search's three inputs, as its dialog holds them; empty inputs are skipped.
using SearchInputs = std::array<std::string, 3>;

// What the searches need beyond the tables: the message area, a message box for an input
// that is not a number, Clear all Selected (where the device search starts) and the whole
// board shown at the default size (where a search that runs through ends).
class SearchHost : public MessageArea {
 public:
  virtual void showMessageBox(std::string_view text) = 0;
  virtual void clearAllSelected() = 0;
  virtual void showWholeBoard() = 0;
};

// Runs the searches on the loaded board: marks what they find in the tables (pins and nails
// with the input's slot 1 to 3, which gives their colour), turns the view to the side of the
// first input's find and writes a message line for each input.
class BoardSearches {
 public:
  BoardSearches(BoardTables& tables, ViewTransform& view, ViewerState& state, SearchHost& host)
      : tables_(tables), view_(view), state_(state), host_(host) {}

  // Runs search `kind` as if its dialog had been filled in with `inputs` and confirmed.
  // Returns the inputs as the search leaves them in its dialog (names upper-cased). Does
  // nothing without a loaded board.
  SearchInputs run(SearchKind kind, SearchInputs inputs);

 private:
  // The signal searches: clears the marks and messages, runs `step` for each non-empty input
  // until one returns false (a number that does not convert), and then shows the whole board.
  template <typename Step>
  void runSignalSearch(SearchInputs& inputs, Step step);
  bool nailStep(const std::string& text, int32_t slot);
  bool componentPinStep(std::string& text, int32_t slot);
  void netStep(std::string& text, int32_t slot);
  void deviceSearch(SearchInputs& inputs);
  // Marks the net found (state_.listNet) and shows its message line.
  void markNetAndShow();
  // The integer in `text`, or nothing after telling the user it is none.
  std::optional<int32_t> convertOrReport(const std::string& text);

  BoardTables& tables_;
  ViewTransform& view_;
  ViewerState& state_;
  SearchHost& host_;
};

}  // namespace plexaro
