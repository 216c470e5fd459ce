// What the largest cards a file may describe cost: the card whose coordinates span the whole
// 16-bit range (refused at resolution 1, built at 12), the largest card the side image bound
// lets through at resolution 1, and an outline that repeats one segment 33025 times.
#include <benchmark/benchmark.h>

#include <string>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/render/side_images.h"

namespace {

// A CAD export of one device inside a square outline of `side` card units, drawn `repeat` times
// over its first segment.
std::string squareCard(int side, int repeat = 1) {
  const std::string s = std::to_string(side);
  std::string out = "$D PCTESTPT\n";
  out += std::string(dravon::kTestPointFields) + "\n$D PCPAD\n";
  out += std::string(dravon::kPadFields) + "\nU1,S,GND,0,1,100,100,0,0,1,0,0;\n$D PCDEVICE\n";
  out += std::string(dravon::kDeviceFields) + "\nU1,100,100,1,0,0,0,1,0,0;\n$D PCVIA\n";
  out +=
      std::string(dravon::kViaFields) + "\n$D PCLINE\n" + std::string(dravon::kLineFields) + "\n";
  for (int i = 0; i < repeat; ++i) out += "OUTLINE,1,10,3,1,<(0,0," + s + ",0)>;\n";
  out += "OUTLINE,1,10,3,1,<(" + s + ",0," + s + "," + s + ")>;\n";
  out += "OUTLINE,1,10,3,1,<(" + s + "," + s + ",0," + s + ")>;\n";
  out += "OUTLINE,1,10,3,1,<(0," + s + ",0,0)>;\n";
  out += "$D PCAPERT\n" + std::string(dravon::kShapeFields) + "\n1,P,A,1,0,<(40,20)>;\n";
  return out;
}

// The cache of that card, with its rectangle stretched to `width` x `height` card units.
std::string cacheOf(int side, int repeat, int width, int height) {
  dravon::Card doc;
  if (!dravon::readCadExportText(doc, squareCard(side, repeat))) return {};
  doc.imageRect = {0, 0, width, height};
  return dravon::encodeCardCache(doc);
}

void openAndBuild(benchmark::State& state, const std::string& cache, int32_t resolution,
                  bool expectRefused) {
  if (cache.empty()) {
    state.SkipWithError("the card did not convert");
    return;
  }
  for (auto _ : state) {
    dravon::Card doc;
    doc.name = "HOSTILE";
    doc.resolution = resolution;
    const dravon::CacheError e = dravon::decodeCardCache(doc, cache);
    if ((e == dravon::CacheError::kTooLarge) != expectRefused) {
      state.SkipWithError("unexpected outcome of the open");
      return;
    }
    dravon::SideImages images;
    if (e == dravon::CacheError::kNone) dravon::buildSideImages(images, doc, true);
    benchmark::DoNotOptimize(images.front.bits());
    state.counters["width"] = doc.imageRect.right;
    state.counters["height"] = doc.imageRect.bottom;
  }
}

// Coordinates across the 16-bit range: 65535 x 65535 card units.
void BM_Span16BitsAtResolution1(benchmark::State& state) {
  openAndBuild(state, cacheOf(32000, 1, 65535, 65535), 1, true);
}
BENCHMARK(BM_Span16BitsAtResolution1)->Unit(benchmark::kMillisecond);

void BM_Span16BitsAtResolution12(benchmark::State& state) {
  openAndBuild(state, cacheOf(32000, 1, 65535, 65535), 12, false);
}
BENCHMARK(BM_Span16BitsAtResolution12)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest square the bound lets through at resolution 1: 9459 x 9459 pixels, 1 GiB of images.
void BM_LargestAllowedAtResolution1(benchmark::State& state) {
  openAndBuild(state, cacheOf(9400, 1, 9459, 9459), 1, false);
}
BENCHMARK(BM_LargestAllowedAtResolution1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One outline segment 33025 times over, on the demo card's scale (3000 units) at resolution 1.
void BM_RepeatedOutlineSegment(benchmark::State& state) {
  openAndBuild(state, cacheOf(3000, static_cast<int>(state.range(0)), 3060, 3060), 1, false);
}
BENCHMARK(BM_RepeatedOutlineSegment)->Arg(1)->Arg(33025)->Unit(benchmark::kMillisecond);

}  // namespace
