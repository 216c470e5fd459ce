// The rasterizer on images of the size of a large card's side image at resolution 3, and the
// stretch of a 1920 x 1080 viewport of such an image at fit, 100 % and 400 %.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "dravon/raster/painter.h"
#include "dravon/raster/surface.h"

namespace dravon {
namespace {

// 6000 x 4000 makes 24 million pixels per surface.
constexpr int kImageWidth = 6000;
constexpr int kImageHeight = 4000;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
constexpr Rgb kCardGreen{0, 128, 0};
constexpr Rgb kTraceGreen{0, 255, 0};

// A card-like picture: white ground, green card, a few thousand traces and pads.
const Surface& cardImage() {
  // Built once on first use and shared by the stretch and copy benchmarks; the fixed seed 7 gives
  // the same picture on every run.
  static const Surface image = [] {
    Surface s(kImageWidth, kImageHeight);
    Painter p(s);
    p.fillRect(s.bounds(), kWhiteBrush);
    // The card is inset 100 pixels on each side, and the random points below fall within it.
    p.fillRect(Rect{100, 100, kImageWidth - 100, kImageHeight - 100}, solidBrush(kCardGreen));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(100, kImageWidth - 100);
    std::uniform_int_distribution<int> y(100, kImageHeight - 100);
    p.selectPen(insideFramePen(3, kTraceGreen));
    for (int i = 0; i < 5000; ++i) {
      const Point a{x(random), y(random)};
      // The end lies 150 pixels right and, by i % 3, 150 up, level or 150 down: i = 0 gives -150,
      // i = 1 gives 0, i = 2 gives +150.
      p.line(a, Point{a.x + 150, a.y + (i % 3 - 1) * 150});
    }
    p.selectPen(insideFramePen(1, Rgb{128, 128, 128}));
    p.selectBrush(solidBrush(Rgb{128, 128, 128}));
    for (int i = 0; i < 20000; ++i) {
      const Point c{x(random), y(random)};
      // Each pad is a 12 x 12 box around its centre.
      p.ellipse(Rect{c.x - 6, c.y - 6, c.x + 6, c.y + 6});
    }
    return s;
  }();
  return image;
}

void setMemoryCounter(benchmark::State& state, const Surface& s) {
  // Reports the surface's memory in MiB.
  state.counters["image_MiB"] = static_cast<double>(s.memoryBytes()) / (1024.0 * 1024.0);
}

// Fit: the whole image shrunk into the viewport, as computeFit sizes it (scale 4000 / 1080).
void BM_StretchViewportFit(benchmark::State& state) {
  const Surface& image = cardImage();
  Surface view(kViewWidth, kViewHeight);
  // The larger ratio wins: 6000 / 1920 = 3.125 and 4000 / 1080 ≈ 3.704, so 3.704 is taken and the
  // height fills the view.
  const double scale =
      std::max(double{kImageWidth} / kViewWidth, double{kImageHeight} / kViewHeight);
  // About 1620 x 1080, anchored at the top left of the view.
  const Rect picture{0, 0, static_cast<int>(kImageWidth / scale),
                     static_cast<int>(kImageHeight / scale)};
  for (auto _ : state) {
    // The whole image is mapped onto the picture rectangle in the view.
    stretchBlock(view, picture, image, image.bounds());
    benchmark::DoNotOptimize(view.row(0));
  }
  setMemoryCounter(state, image);
}
BENCHMARK(BM_StretchViewportFit)->Unit(benchmark::kMillisecond);

// 100 %: the viewport scrolled into the middle; the stretch reduces to a copy of the visible rows.
void BM_StretchViewport100(benchmark::State& state) {
  const Surface& image = cardImage();
  Surface view(kViewWidth, kViewHeight);
  // Same size as the image, shifted so the view shows image pixels from (2000, 1500) on, the same
  // region BM_CopyViewport100 copies.
  const Rect picture{-2000, -1500, kImageWidth - 2000, kImageHeight - 1500};
  for (auto _ : state) {
    stretchBlock(view, picture, image, image.bounds());
    benchmark::DoNotOptimize(view.row(0));
  }
}
BENCHMARK(BM_StretchViewport100)->Unit(benchmark::kMillisecond);

// The same view by block copy, for comparison.
void BM_CopyViewport100(benchmark::State& state) {
  const Surface& image = cardImage();
  Surface view(kViewWidth, kViewHeight);
  for (auto _ : state) {
    // Copies a 1920 x 1080 block from image position (2000, 1500) to the view's origin.
    copyBlock(view, 0, 0, image, 2000, 1500, kViewWidth, kViewHeight);
    benchmark::DoNotOptimize(view.row(0));
  }
}
BENCHMARK(BM_CopyViewport100)->Unit(benchmark::kMillisecond);

// 400 %: a 24000 x 16000 picture of which only the viewport is computed.
void BM_StretchViewport400(benchmark::State& state) {
  const Surface& image = cardImage();
  Surface view(kViewWidth, kViewHeight);
  // At four times the image size, the offset puts image pixels from (2500, 1750) at the view's
  // corner, so about 480 x 270 source pixels fill the view.
  const Rect picture{-10000, -7000, 4 * kImageWidth - 10000, 4 * kImageHeight - 7000};
  for (auto _ : state) {
    stretchBlock(view, picture, image, image.bounds());
    benchmark::DoNotOptimize(view.row(0));
  }
}
BENCHMARK(BM_StretchViewport400)->Unit(benchmark::kMillisecond);

void BM_FillWholeImage(benchmark::State& state) {
  // Each of the drawing benchmarks below draws on a fresh surface of its own, not on the shared
  // card image.
  Surface s(kImageWidth, kImageHeight);
  Painter p(s);
  for (auto _ : state) {
    p.fillRect(s.bounds(), kWhiteBrush);
    benchmark::DoNotOptimize(s.row(0));
  }
  setMemoryCounter(state, s);
}
BENCHMARK(BM_FillWholeImage)->Unit(benchmark::kMillisecond);

// 3000 traces of width 5, 20 to 400 pixels long, in all directions.
void BM_ThickLines(benchmark::State& state) {
  Surface s(kImageWidth, kImageHeight);
  Painter p(s);
  p.selectPen(insideFramePen(5, kTraceGreen));
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(0, kImageWidth);
  std::uniform_int_distribution<int> y(0, kImageHeight);
  // Ends are offset by up to 400 pixels on each axis, so they can lie outside the 6000 x 4000
  // surface.
  std::uniform_int_distribution<int> d(-400, 400);
  std::vector<std::array<Point, 2>> lines(3000);
  for (auto& l : lines) {
    l[0] = Point{x(random), y(random)};
    l[1] = Point{l[0].x + d(random), l[0].y + d(random)};
  }
  for (auto _ : state) {
    // The same lines are drawn over the same surface every round.
    for (const auto& l : lines) p.line(l[0], l[1]);
    benchmark::DoNotOptimize(s.row(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_ThickLines)->Unit(benchmark::kMillisecond);

// 3000 pads and drill holes: ellipses of 6 to 60 pixels with a width-1 inside-frame pen.
void BM_Ellipses(benchmark::State& state) {
  Surface s(kImageWidth, kImageHeight);
  Painter p(s);
  p.selectPen(insideFramePen(1, kBlack));
  p.selectBrush(solidBrush(Rgb{192, 192, 192}));
  std::mt19937 random(13);
  std::uniform_int_distribution<int> x(0, kImageWidth);
  std::uniform_int_distribution<int> y(0, kImageHeight);
  std::uniform_int_distribution<int> size(6, 60);
  std::vector<Rect> boxes(3000);
  for (auto& b : boxes) {
    const int cx = x(random);
    const int cy = y(random);
    // r runs from 3 to 30, so the box side 2r runs from 6 to 60.
    const int r = size(random) / 2;
    b = Rect{cx - r, cy - r, cx + r, cy + r};
  }
  for (auto _ : state) {
    for (const Rect& b : boxes) p.ellipse(b);
    benchmark::DoNotOptimize(s.row(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boxes.size()));
}
BENCHMARK(BM_Ellipses)->Unit(benchmark::kMillisecond);

// 3000 polygon pads of 8 vertices, 10 to 40 pixels across, outline and fill in one colour.
void BM_Polygons(benchmark::State& state) {
  Surface s(kImageWidth, kImageHeight);
  Painter p(s);
  p.selectPen(insideFramePen(1, Rgb{128, 128, 128}));
  p.selectBrush(solidBrush(Rgb{128, 128, 128}));
  std::mt19937 random(17);
  std::uniform_int_distribution<int> x(0, kImageWidth);
  std::uniform_int_distribution<int> y(0, kImageHeight);
  std::uniform_int_distribution<int> size(5, 20);
  std::vector<std::array<Point, 8>> pads(3000);
  for (auto& pad : pads) {
    const Point c{x(random), y(random)};
    const int r = size(random);
    // An octagon: with r = 10, q = 5, the corners lie 5 and 10 pixels from the centre and the pad
    // is 20 pixels across.
    const int q = r / 2;
    pad = {Point{c.x - q, c.y - r}, Point{c.x + q, c.y - r}, Point{c.x + r, c.y - q},
           Point{c.x + r, c.y + q}, Point{c.x + q, c.y + r}, Point{c.x - q, c.y + r},
           Point{c.x - r, c.y + q}, Point{c.x - r, c.y - q}};
  }
  for (auto _ : state) {
    for (const auto& pad : pads) p.polygon(pad);
    benchmark::DoNotOptimize(s.row(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pads.size()));
}
BENCHMARK(BM_Polygons)->Unit(benchmark::kMillisecond);

// 20000 rectangular pads filled with fill rectangle, 4 to 40 pixels.
void BM_FillRectPads(benchmark::State& state) {
  Surface s(kImageWidth, kImageHeight);
  Painter p(s);
  p.selectBrush(solidBrush(Rgb{128, 128, 128}));
  std::mt19937 random(19);
  std::uniform_int_distribution<int> x(0, kImageWidth);
  std::uniform_int_distribution<int> y(0, kImageHeight);
  std::uniform_int_distribution<int> size(4, 40);
  std::vector<Rect> pads(20000);
  for (Rect& r : pads) {
    const int left = x(random);
    const int top = y(random);
    // Width and height are drawn separately, each 4 to 40 pixels.
    r = Rect{left, top, left + size(random), top + size(random)};
  }
  for (auto _ : state) {
    // The one-argument fillRect, after the brush selected above.
    for (const Rect& r : pads) p.fillRect(r);
    benchmark::DoNotOptimize(s.row(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pads.size()));
}
BENCHMARK(BM_FillRectPads)->Unit(benchmark::kMillisecond);

// The card area fill of a side image: a border fill of nearly the whole image.
void BM_FloodFillCardArea(benchmark::State& state) {
  Surface s(kImageWidth, kImageHeight);
  Painter p(s);
  const std::array<Point, 4> outline{Point{50, 50}, Point{kImageWidth - 50, 50},
                                     Point{kImageWidth - 50, kImageHeight - 50},
                                     Point{50, kImageHeight - 50}};
  bool green = false;
  for (auto _ : state) {
    // Setup is untimed: the white ground and a black 5-pixel outline 50 pixels in are redrawn, so
    // every timed fill starts from the same unfilled image.
    state.PauseTiming();
    p.fillRect(s.bounds(), kWhiteBrush);
    p.selectPen(insideFramePen(5, kBlack));
    for (size_t i = 0; i < outline.size(); ++i) p.line(outline[i], outline[(i + 1) % 4]);
    // The fill colour alternates between the two greens round by round.
    green = !green;
    p.selectBrush(solidBrush(green ? kCardGreen : kTraceGreen));
    state.ResumeTiming();
    // The fill starts at the centre and stops at black, covering roughly the 5900 x 3900 interior
    // of the outline.
    p.floodFill(Point{kImageWidth / 2, kImageHeight / 2}, kBlack);
    benchmark::DoNotOptimize(s.row(0));
  }
}
BENCHMARK(BM_FloodFillCardArea)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravon
