#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plexaro/board/board_tables.h"
#include "plexaro/board/fixed_text.h"

namespace plexaro {

inline constexpr std::string_view kCannotOpenBoard = "Can not open board file !!";
inline constexpr std::string_view kLoadFilePrefix = "Load file ";
inline constexpr std::string_view kLoadFileSuffix = " .........";
inline constexpr std::string_view kNotBoardFilePrefix = "Specified file ";
inline constexpr std::string_view kNotBoardFileSuffix = " is not a Plexaro Brd File.";
inline constexpr std::string_view kLoadOk = "OK.";
// The second line for a chosen file that cannot be read: the path, this, the system's reason.
inline constexpr std::string_view kFileErrorSeparator = ": ";
// A section whose whole records fall short of its header's count: the keyword, the records
// read and the header's count, as in "PINS: 1234 of 2000 records read.".
inline constexpr const char* kShortSectionFormat = "%s %d of %d records read.";

inline constexpr std::string_view kOutlineKeyword = "BRDOUT:";
inline constexpr std::string_view kNetsKeyword = "NETS:";
inline constexpr std::string_view kPinsKeyword = "PINS:";
inline constexpr std::string_view kPartsKeyword = "PARTS:";
inline constexpr std::string_view kNailsKeyword = "NAILS:";

// The number that ties a board file to its outline: the header of "BRDOUT:" and the first
// outline point weighted by the letters of "VUKEA", in wrapping 32-bit arithmetic.
[[nodiscard]] int32_t boardChecksum(int32_t extentX, int32_t extentY, int32_t pointCount,
                                    OutlinePoint first);

// The state Open resets before it shows its file dialog, the board tables emptied with it.
void resetForOpen(BoardTables& tables, ViewTransform& view, ViewerState& state);

enum class BoardLoadOutcome {
  Loaded,        // the tables hold the board
  CannotRead,    // the file could not be read: nothing changed
  NotBoardFile,  // no "BRDOUT:" or a wrong checksum: the tables may hold part of the outline
};

// A section whose whole records fall short of its header's count.
struct ShortSection {
  std::string_view keyword;
  int32_t read;
  int32_t promised;
  bool operator==(const ShortSection&) const = default;
};

// What a load gave.
struct BoardLoad {
  BoardLoadOutcome outcome = BoardLoadOutcome::NotBoardFile;
  std::string readError;                    // CannotRead: the system's reason
  std::vector<ShortSection> shortSections;  // Loaded: in the order they stand in the file
  [[nodiscard]] bool loaded() const { return outcome == BoardLoadOutcome::Loaded; }
};

// The message area's lines for a load of `path`: for a file that cannot be read the two lines
// saying so; otherwise "Load file ...", then the line saying it is no board file, or a line for
// each short section and "OK.".
[[nodiscard]] std::vector<std::string> loadReportLines(std::string_view path,
                                                       const BoardLoad& load);

// Reads board files into the tables.
class BoardFileLoader {
 public:
  // Reads `path`, checks it, fills the tables as resetForOpen left them and reads its
  // default-size file into view.defaultSize. A file without "BRDOUT:" is no board file; a
  // section whose whole records fall short of its header's count keeps those it read.
  BoardLoad open(std::string_view path, BoardTables& tables, ViewTransform& view);

 private:
  static constexpr std::size_t kWordCapacity = 79;
  FixedText<kWordCapacity + 1> word_;
};

}  // namespace plexaro
