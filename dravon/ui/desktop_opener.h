#pragma once

#include <string_view>

namespace dravon {

// Opens a file with the program the desktop has registered for it; never through a shell.
class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // Nothing is reported when the file or its program is missing.
  virtual void openFile(std::string_view path) = 0;
};

}  // namespace dravon
