// Full redraws of a board at full capacity into a 1920 x 1080 Qt canvas: at the default size,
// where everything is on screen, and zoomed in until most items are culled.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/plexaro/bench_support.h"
#include "plexaro/board/board_file.h"
#include "plexaro/display/board_renderer.h"
#include "plexaro/display/view_transform.h"
#include "plexaro/platform/qt/qt_canvas.h"
#include "tools/plexaro/board_generator.h"

namespace plexaro {
namespace {

using bench::ensureApplication;
using bench::NullCanvas;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The canvas and the area the view is fitted to are both 1920 x 1080, so what viewAll fits is what
// gets drawn.
constexpr AreaSize kArea{kWidth, kHeight};

struct Board {
  std::unique_ptr<BoardTables> tables = std::make_unique<BoardTables>();
  ViewTransform view{};
  ViewerState state{};
};

// The full-capacity board as Open leaves it: loaded, at its default size, viewed all.
std::unique_ptr<Board> loadFullBoard() {
  // The file is generated on the first call only. Every benchmark then loads its own copy of the
  // board from that same file.
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() / "plexaro-bench-render-full.brd";
    std::ofstream{p, std::ios::binary} << generateBoard(BoardShape::fullCapacity());
    return p.string();
  }();
  auto board = std::make_unique<Board>();
  BoardFileLoader loader;
  resetForOpen(*board->tables, board->view, board->state);
  // A failed open returns null, which each benchmark turns into a skip. On success, viewAll fits
  // the board to the area.
  if (!loader.open(path, *board->tables, board->view).loaded()) return nullptr;
  viewAll(board->view, kArea);
  return board;
}

void zoomInFully(Board& board) {
  // Zooms around the middle of the area until zoomStep reports false, leaving the deepest zoom it
  // allows.
  while (zoomStep(board.view, areaMiddle(kArea), ZoomDirection::In, kArea)) {
  }
}

template <typename CanvasType>
void drawRepeatedly(benchmark::State& s, Board& board, CanvasType& canvas) {
  // The label font size follows the view's scale, so it is set once before drawing and after any
  // zoom.
  canvas.setFontSize(labelFontSize(board.view.scale));
  BoardRenderer renderer(canvas);
  // Every iteration redraws the whole board with the same tables, view and state.
  for (auto _ : s) renderer.drawBoard(*board.tables, board.view, board.state, kArea);
  s.counters["scale"] = board.view.scale;
}

void BM_DrawFullBoard_DefaultSize(benchmark::State& s) {
  ensureApplication();
  auto board = loadFullBoard();
  if (!board) return s.SkipWithError("board did not load");
  QtCanvas canvas(kWidth, kHeight);
  drawRepeatedly(s, *board, canvas);
}
BENCHMARK(BM_DrawFullBoard_DefaultSize)->Unit(benchmark::kMillisecond);

void BM_DrawFullBoard_ZoomedIn(benchmark::State& s) {
  ensureApplication();
  auto board = loadFullBoard();
  if (!board) return s.SkipWithError("board did not load");
  zoomInFully(*board);
  QtCanvas canvas(kWidth, kHeight);
  drawRepeatedly(s, *board, canvas);
}
BENCHMARK(BM_DrawFullBoard_ZoomedIn)->Unit(benchmark::kMillisecond);

// Every part name and nail number shown, every item marked: the most text a redraw draws.
void BM_DrawFullBoard_AllLabels(benchmark::State& s) {
  ensureApplication();
  auto board = loadFullBoard();
  if (!board) return s.SkipWithError("board did not load");
  board->state.showAllPartNames = board->state.showAllNailNumbers = true;
  // Marks the even-numbered pins, half of them, on top of showing every part name and nail number.
  for (int32_t p = 0; p < board->tables->pinCount; p += 2) board->tables->pins[p].marked = true;
  QtCanvas canvas(kWidth, kHeight);
  drawRepeatedly(s, *board, canvas);
}
BENCHMARK(BM_DrawFullBoard_AllLabels)->Unit(benchmark::kMillisecond);

void BM_DrawFullBoard_RendererOnly(benchmark::State& s) {
  // NullCanvas stands in for the Qt canvas and no ensureApplication call is made, so this times
  // the renderer's own walk.
  auto board = loadFullBoard();
  if (!board) return s.SkipWithError("board did not load");
  NullCanvas canvas;
  drawRepeatedly(s, *board, canvas);
  // Canvas calls add up over all iterations; dividing by the iteration count gives the calls made
  // by one redraw.
  s.counters["calls"] =
      benchmark::Counter(static_cast<double>(canvas.calls) / static_cast<double>(s.iterations()));
}
BENCHMARK(BM_DrawFullBoard_RendererOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plexaro
