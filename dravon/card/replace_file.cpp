/*
 * Writes the bytes to "<path>.tmp", flushes and closes it, and renames it over `path` only when
 * all three steps succeeded; on any failure the temporary file is removed.
 */
#include "dravon/card/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace dravon {

ReplaceResult replaceFile(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return ReplaceResult::kCannotCreate;
  // Cleared so that an ENOSPC seen after the flush comes from this write, not from an earlier
  // call.
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  const int writeErrno = errno;
  written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (written && !error) return ReplaceResult::kReplaced;
  std::filesystem::remove(temporary, error);
  return !written && writeErrno == ENOSPC ? ReplaceResult::kDiskFull : ReplaceResult::kFailed;
}

}  // namespace dravon
