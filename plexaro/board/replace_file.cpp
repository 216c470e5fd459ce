/*
 * Replaces a file as a whole. The bytes go to a temporary file named from the path plus ".tmp" and
 * the process id, which is flushed, synced and then renamed over the path. On any failure the
 * temporary is removed, and the first errno seen becomes the reported reason.
 */
#include "plexaro/board/replace_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plexaro {

bool replaceFile(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) {
    if (error != nullptr) *error = std::strerror(errno);
    return false;
  }
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  int savedErrno = errno;
  // The data reaches the disk before the rename makes it the file.
  const bool flushed = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  if (savedErrno == 0) savedErrno = errno;
  const bool closed = std::fclose(out) == 0;
  if (savedErrno == 0) savedErrno = errno;
  if (written && flushed && closed && std::rename(temporary.c_str(), path.c_str()) == 0) {
    return true;
  }
  if (savedErrno == 0) savedErrno = errno;
  // When no step left an errno behind, the reason reported is EIO's text.
  if (error != nullptr) *error = std::strerror(savedErrno != 0 ? savedErrno : EIO);
  std::remove(temporary.c_str());
  return false;
}

}  // namespace plexaro
