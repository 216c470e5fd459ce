#include "plexaro/board/default_size_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "plexaro/board/replace_file.h"
#include "plexaro/board/scan_stream.h"

namespace plexaro {

std::string defaultSizePath(std::string_view boardPath) {
  const std::size_t keep = boardPath.size() >= 3 ? boardPath.size() - 3 : 0;
  return std::string{boardPath.substr(0, keep)}.append("con");
}

void readDefaultSize(std::string_view boardPath, ViewTransform& view) {
  const std::string path = defaultSizePath(boardPath);
  std::ifstream in{path, std::ios::binary};
  if (!in) {
    view.defaultSize = kNewBoardDefaultSize;
    // A board in a folder we cannot write to still opens at the new-board size.
    (void)replaceFile(path, std::to_string(kNewBoardDefaultSize));
    return;
  }
  ScanStream scan{
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
  int32_t size = 0;
  // A file without a number, or with a size the view cannot use, counts as a new board's.
  if (!scan.readInt(size) || size < kNewBoardDefaultSize) size = kNewBoardDefaultSize;
  view.defaultSize = std::min(size, kMaxReadDefaultSize);
}

bool writeDefaultSize(std::string_view boardPath, int value) {
  return replaceFile(defaultSizePath(boardPath), std::to_string(value));
}

}  // namespace plexaro
