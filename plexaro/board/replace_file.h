#pragma once

#include <string>
#include <string_view>

namespace plexaro {

// Replaces the file at `path` with `bytes`: written beside it, flushed to the disk and renamed
// over it, so a failed write never leaves half a file. False, with the system's reason in
// `error` when one is given, when the file could not be replaced; the old file is then whole.
[[nodiscard]] bool replaceFile(const std::string& path, std::string_view bytes,
                               std::string* error = nullptr);

}  // namespace plexaro
