// Plexaro's Open on a board file and its default-size file, then the first view and redraw.
// The input is the board file; bytes after a NUL, when there is one, are its default-size file
// (without a NUL the board has none, and the loader creates it).

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "plexaro/board/board_file.h"
#include "plexaro/board/default_size_file.h"
#include "plexaro/display/board_renderer.h"
#include "plexaro/display/view_transform.h"

namespace {

using namespace plexaro;

// Draws nothing; the renderer's arithmetic still runs for every item.
class NullCanvas : public Canvas {
 public:
  void setPenColour(Rgb) override {}
  void setPenWidth(int) override {}
  void setPenStyle(PenStyle) override {}
  void setPenMode(PenMode) override {}
  void setBrushColour(Rgb) override {}
  void setBrushHollow() override {}
  void setFontColour(Rgb) override {}
  void setFontSize(int points) override { points_ = points; }
  [[nodiscard]] int fontHeight() const override { return fontHeightForPoints(points_); }
  void fillRect(PixelRect) override {}
  void polyline(std::span<const Pixel>) override {}
  void frameRect(PixelRect) override {}
  void ellipse(PixelRect) override {}
  void rectangle(PixelRect) override {}
  void textOut(int32_t, int32_t, std::string_view text) override {
    fuzz::check(text.size() < 1000, "a label longer than any field");
  }

 private:
  int points_ = 8;
};

// The board area of a usual size.
constexpr AreaSize kArea{1024, 700};

// Every name fits its field: at most 19 characters and terminated.
template <typename Entry, std::size_t N>
void checkNames(const std::array<Entry, N>& entries) {
  for (const Entry& e : entries) {
    fuzz::check(std::memchr(e.name.text, '\0', sizeof e.name.text) != nullptr,
                "a name without its terminator");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string board = fuzz::scratchFolder() + "board.brd";
  const std::string defaultSize = defaultSizePath(board);
  fuzz::writeFile(board, input.substr(0, nul));
  if (nul == std::string_view::npos) {
    std::remove(defaultSize.c_str());
  } else {
    fuzz::writeFile(defaultSize, input.substr(nul + 1));
  }

  // The tables are static in the program; a fresh set per input keeps runs reproducible.
  auto tables = std::make_unique<BoardTables>();
  ViewTransform view{};
  ViewerState state{};
  static BoardFileLoader loader;
  static NullCanvas canvas;
  BoardRenderer renderer(canvas);
  resetForOpen(*tables, view, state);
  const auto redraw = [&] {
    canvas.setFontSize(labelFontSize(view.scale));
    renderer.drawBoard(*tables, view, state, kArea);
  };
  const bool loaded = loader.open(board, *tables, view).loaded();
  if (loaded) {
    // Shown as Open shows it: the whole board at its default size.
    viewAll(view, kArea);
    redraw();
  }

  const BoardTables& t = *tables;
  fuzz::check(t.outlineCount >= 0 && t.outlineCount <= kOutlineCapacity, "outline count");
  fuzz::check(t.netCount >= 0 && t.netCount < kNetCapacity, "net count");
  fuzz::check(t.pinCount >= 0 && t.pinCount <= kPinCapacity, "pin count");
  fuzz::check(t.partCount >= 0 && t.partCount <= kPartCapacity, "part count");
  fuzz::check(t.nailCount >= 0 && t.nailCount <= kNailCapacity, "nail count");
  checkNames(t.nets);
  checkNames(t.parts);
  if (loaded) {
    fuzz::check(view.defaultSize >= kNewBoardDefaultSize && view.defaultSize <= kMaxReadDefaultSize,
                "default size out of range");
    // What the user does next: turn, flip and redraw.
    rotateQuarter(view, t, kArea);
    redraw();
    flipSide(view);
    redraw();
  }
  return 0;
}
