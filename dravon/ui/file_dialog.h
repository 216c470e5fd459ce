#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravon {

// What a file-open dialog asks for. `filter` is written as pairs of a description and its
// patterns, each followed by "|", and an extra "|" at the end.
struct FileDialogRequest {
  std::string_view caption;
  std::string_view filter;
  std::string_view defaultExtension;
  bool mustExist = true;
};

// The modal file-open dialog.
class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // The chosen file's path, or nothing when the user cancels.
  virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
};

}  // namespace dravon
