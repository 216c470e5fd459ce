// Loading a board at full capacity, and marking a net that holds every pin.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "plexaro/board/board_file.h"
#include "tools/plexaro/board_generator.h"

namespace plexaro {
namespace {

// Writes the full-capacity board to the temporary directory on the first call only. After that the
// static path is returned to both benchmarks, so the file is generated once per run.
std::string fullBoardPath() {
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() / "plexaro-bench-full.brd";
    std::ofstream{p, std::ios::binary} << generateBoard(BoardShape::fullCapacity());
    return p.string();
  }();
  return path;
}

struct Model {
  std::unique_ptr<BoardTables> tables = std::make_unique<BoardTables>();
  ViewTransform view{};
  ViewerState state{};
  BoardFileLoader loader;
};

void BM_LoadFullCapacityBoard(benchmark::State& s) {
  const std::string path = fullBoardPath();
  Model m;
  for (auto _ : s) {
    // Each iteration resets the tables, view and state before opening, so every timed open starts
    // the same way. The counters after the loop show the last load.
    resetForOpen(*m.tables, m.view, m.state);
    if (!m.loader.open(path, *m.tables, m.view).loaded()) s.SkipWithError("board did not load");
  }
  s.counters["pins"] = m.tables->pinCount;
  s.counters["parts"] = m.tables->partCount;
}
BENCHMARK(BM_LoadFullCapacityBoard)->Unit(benchmark::kMillisecond);

void BM_MarkNetHoldingEveryPin(benchmark::State& s) {
  Model m;
  resetForOpen(*m.tables, m.view, m.state);
  if (!m.loader.open(fullBoardPath(), *m.tables, m.view).loaded()) s.SkipWithError("no board");
  // Putting every pin on net 1 makes markNet walk one net that holds all the pins.
  for (int32_t p = 0; p < m.tables->pinCount; ++p) m.tables->pins[p].net = 1;
  m.state.listNet = 1;
  m.state.currentMarkSlot = 1;
  for (auto _ : s) {
    // The message line is set again before every call, so each timed markNet starts from the same
    // text.
    m.state.messageLine.assign("$1 ,Net #1 GND ");
    markNet(*m.tables, m.state);
    benchmark::DoNotOptimize(m.tables->parts[0].marked);
  }
}
BENCHMARK(BM_MarkNetHoldingEveryPin)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plexaro
