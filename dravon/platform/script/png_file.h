#pragma once

#include <string>

#include "dravon/raster/surface.h"

namespace dravon {

// The compression of the pictures on Qt's 0 ... 100 scale for PNG (20 is zlib's level 1). The
// side images are large flat areas: the fastest level already makes them some twenty times
// smaller than stored data and costs about as long as writing them stored; the default level
// saves another third of the size at twice the time.
inline constexpr int kPngCompression = 20;

// Writes `image` as a 24-bit RGB PNG file at `path`, exactly its pixels, through a temporary
// file that replaces the old one only when it is whole. An empty image is not written.
[[nodiscard]] bool writePng(const std::string& path, const Surface& image);

}  // namespace dravon
