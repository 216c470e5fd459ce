#pragma once

#include <cstdint>
#include <span>

namespace dravon {

enum class PrintKind { kPrint, kPrintDirect, kPreview };

// A printed page's picture, drawn at the page's top-left corner, one picture pixel per printer
// pixel: rows of `pitch` pixels, each 0xffRRGGBB. Empty when there is nothing to print.
struct PrintPage {
  int width = 0;
  int height = 0;
  int pitch = 0;
  std::span<const uint32_t> pixels;
};

// What is printed: the picture for a page of `width` x `height` printer pixels, cut to the page.
// The span stays valid until the next call.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual PrintPage page(int width, int height) = 0;
};

// The platform's printing: the print dialog (not for kPrintDirect) or the preview, then one
// page from `source`.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void print(PrintKind kind, PageSource& source) = 0;
};

}  // namespace dravon
