#pragma once

#include <string_view>

namespace dravon {

// Opens a file with the program the desktop has registered for it; never through a shell.
class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // False when no program takes the file (none is registered for its type, or none starts).
  virtual bool openFile(std::string_view path) = 0;
};

}  // namespace dravon
