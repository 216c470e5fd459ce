#pragma once

#include <string>
#include <string_view>

namespace dravon {

enum class ReplaceResult { kReplaced, kCannotCreate, kDiskFull, kFailed };

// Replaces the content of the file at `path` with `bytes`: they are written to a temporary
// file beside it ("<path>.tmp"), which is renamed into place only once it is complete, so a
// failed write leaves the old file whole. On failure the temporary file is removed.
// kCannotCreate: the temporary file could not be made; kDiskFull: writing it ran out of space.
[[nodiscard]] ReplaceResult replaceFile(const std::string& path, std::string_view bytes);

}  // namespace dravon
