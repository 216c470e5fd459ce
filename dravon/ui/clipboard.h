#pragma once

#include <cstdint>
#include <span>

namespace dravon {

// A picture for the clipboard: rows of `pitch` pixels, each 0xffRRGGBB, `width` of them used.
struct ClipboardImage {
  int width = 0;
  int height = 0;
  int pitch = 0;
  std::span<const uint32_t> pixels;
};

// The system clipboard, for pictures.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empties the clipboard and puts the picture on it; false when the clipboard cannot be
  // opened (another program holds it), and then nothing changes.
  virtual bool setImage(const ClipboardImage& image) = 0;
};

}  // namespace dravon
