// Dravon's rendering on the large generated card at resolution 3: opening it from its card cache
// to the first picture of the view, building both side images
// (again over the images of the same size, and afresh as on a first open),
// refreshing the composite with one marked net of about 1000 items, and the view's picture of a
// 1920 x 1080 client area at fit, 100 % and 400 %.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/card/card_open.h"
#include "dravon/render/side_images.h"
#include "dravon/render/view_picture.h"
#include "dravon/ui/card_document.h"
#include "tools/dravon/card_generator.h"

namespace {

constexpr int kMarkedLines = 700;
constexpr int kMarkedPads = 250;
constexpr int kMarkedVias = 50;

// The large card as the open sequence leaves it: converted, read back at resolution 3.
dravon::CardDocument& largeCard() {
  static dravon::CardDocument* doc = [] {
    auto* d = new dravon::CardDocument;
    const auto shape = dravon::tools::largeCard();  // the generator's card description
    dravon::readPartsList(d->card, dravon::tools::makePartsList(shape));
    if (!dravon::readCadExportText(d->card, dravon::tools::makeCadExport(shape))) return d;
    const std::string cache = dravon::encodeCardCache(d->card);
    const auto entries = d->card.listEntries;
    d->card.clearModel();
    d->card.listEntries = entries;
    d->card.resolution = 3;
    if (dravon::decodeCardCache(d->card, cache) != dravon::CacheError::kNone) d->card.clearModel();
    return d;
  }();
  return *doc;
}

double megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The memory each image holds of its own: a composite that shares a side image's pixels holds
// none.
void countImages(benchmark::State& state, const dravon::SideImages& images) {
  const bool shared = images.composite.sharesPixelsWith(images.front) ||
                      images.composite.sharesPixelsWith(images.back);
  const std::size_t composite = shared ? 0 : images.composite.memoryBytes();
  state.counters["frontMiB"] = megabytes(images.front.memoryBytes());
  state.counters["backMiB"] = megabytes(images.back.memoryBytes());
  state.counters["compositeMiB"] = megabytes(composite);
  state.counters["imagesMiB"] =
      megabytes(images.front.memoryBytes() + images.back.memoryBytes() + composite);
}

void BM_BuildSideImages(benchmark::State& state) {
  dravon::CardDocument& doc = largeCard();
  if (doc.card.devices.empty()) {
    state.SkipWithError("the large card did not load");
    return;
  }
  for (auto _ : state) {
    dravon::buildSideImages(doc.images, doc.card, true);
    benchmark::DoNotOptimize(doc.images.front.bits());
  }
  state.counters["width"] = doc.card.imageRect.right;
  state.counters["height"] = doc.card.imageRect.bottom;
  countImages(state, doc.images);
}
// Each side image is drawn on two threads: the CPU column counts the whole process, so it shows
// the work beside the time that passed.
BENCHMARK(BM_BuildSideImages)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The first open of a card: no images of its size are held, so all three are had afresh from the
// system. BM_BuildSideImages above rebuilds over the images of the previous round.
void BM_BuildSideImagesFresh(benchmark::State& state) {
  dravon::CardDocument& doc = largeCard();
  if (doc.card.devices.empty()) {
    state.SkipWithError("the large card did not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    dravon::buildSideImages(doc.images, doc.card, false);  // releases the images
    state.ResumeTiming();
    dravon::buildSideImages(doc.images, doc.card, true);
    benchmark::DoNotOptimize(doc.images.front.bits());
  }
}
BENCHMARK(BM_BuildSideImagesFresh)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The build of an open: the front afresh, the back left for its first use (range(0) 0); then
// that first use (Up Side Down) on its own (range(0) 1).
void BM_BuildFrontThenBack(benchmark::State& state) {
  dravon::CardDocument& doc = largeCard();
  if (doc.card.devices.empty()) {
    state.SkipWithError("the large card did not load");
    return;
  }
  const auto buildFront = [&doc] {
    dravon::buildSideImages(doc.images, doc.card, true, nullptr, dravon::BackImage::kOnFirstUse);
  };
  const bool back = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    dravon::buildSideImages(doc.images, doc.card, false);  // releases the images
    if (back) buildFront();
    state.ResumeTiming();
    if (back) {
      benchmark::DoNotOptimize(dravon::sideImage(doc.images, doc.card, 0).bits());
    } else {
      buildFront();
      benchmark::DoNotOptimize(doc.images.front.bits());
    }
  }
  countImages(state, doc.images);
}
BENCHMARK(BM_BuildFrontThenBack)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

struct StillScroll : dravon::ScrollContainer {
  int x = 0, y = 0;
  int scrollX() const override { return x; }
  int scrollY() const override { return y; }
  void setDisplaySize(int, int) override {}
  void scrollTo(int nx, int ny) override {
    x = nx;
    y = ny;
  }
  void repaint() override {}
};

// A second open of the large card, in a program that has held no card yet: the parts list, the
// card cache, the images had afresh from the system, and the fit picture of a 1920 x 1080 view,
// kept as the view keeps it. The time of the first painted frame, short of the window's own work.
void BM_OpenLargeCardFromCache(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "dravon_bench_open_card";
  std::filesystem::create_directories(folder);
  const std::string partsListPath = (folder / "LARGE.lst").string();
  {
    const auto shape = dravon::tools::largeCard();
    std::ofstream(partsListPath, std::ios::binary) << dravon::tools::makePartsList(shape);
    std::ofstream(folder / "LARGE.DCA", std::ios::binary) << dravon::tools::makeCadExport(shape);
    std::filesystem::remove(folder / "LARGE.QDX");
    dravon::CardDocument convert;
    const std::vector<std::string> folders{folder.string() + "/"};
    // Converts, and fails as it should.
    (void)dravon::openDocument(convert, partsListPath, folders, true);
  }
  if (!std::filesystem::exists(folder / "LARGE.QDX")) {
    state.SkipWithError("the large card was not converted");
    return;
  }
  dravon::Surface client(1920, 1080);
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<dravon::CardDocument>();
    doc->card.resolution = 3;
    state.ResumeTiming();
    if (!dravon::openDocument(*doc, partsListPath, {}, true, nullptr,
                              dravon::BackImage::kOnFirstUse)
             .opened()) {
      state.SkipWithError("the open failed");
      break;
    }
    StillScroll scroll;
    dravon::ViewGeometry view(doc->card, scroll, [] {});
    view.showNewCard(1920, 1080);
    dravon::refreshComposite(doc->images, doc->card, doc->selection, dravon::ShownView{});
    dravon::ViewPicture picture;
    picture.draw(client, doc->images.composite, doc->images.compositeContent.version, view, 0, 0);
    benchmark::DoNotOptimize(client.bits());
    countImages(state, doc->images);
    state.PauseTiming();
    doc.reset();  // the images go back to the system outside the time
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenLargeCardFromCache)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The large card with its side images built once; nullptr, with the benchmark skipped, when
// they could not be made.
dravon::CardDocument* largeCardWithImages(benchmark::State& state) {
  dravon::CardDocument& doc = largeCard();
  if (doc.images.composite.isEmpty()) dravon::buildSideImages(doc.images, doc.card, true);
  if (doc.images.composite.isEmpty()) {
    state.SkipWithError("no images");
    return nullptr;
  }
  return &doc;
}

void BM_RefreshCompositeOneNet(benchmark::State& state) {
  dravon::CardDocument* card = largeCardWithImages(state);
  if (card == nullptr) return;
  dravon::CardDocument& doc = *card;
  // One net of about 1000 items spread over the card: lines, pads and vias taken at even steps.
  const int16_t net = 0;
  int items = 0;
  const auto spread = [&items](auto& records, int count, auto setNet) {
    const std::size_t step = std::max<std::size_t>(1, records.size() / count);
    for (std::size_t i = 0; i < records.size() && count > 0; i += step, --count) {
      setNet(records[i]);
      ++items;
    }
  };
  spread(doc.card.lines, kMarkedLines, [net](dravon::CardLine& l) { l.net = net; });
  spread(doc.card.pads, kMarkedPads, [net](dravon::Pad& p) { p.net = net; });
  spread(doc.card.vias, kMarkedVias, [net](dravon::Via& v) { v.net = net; });
  doc.selection.markedNets = {dravon::NetMark{net}};
  // range(0) 1: every refresh changes the side, so the whole side image is copied each time.
  // 2: the first markup after an open, where the composite still shares the front's pixels and
  // takes a copy of its own.
  const bool changeSide = state.range(0) == 1;
  const bool firstMarkup = state.range(0) == 2;
  int32_t front = 1;
  for (auto _ : state) {
    if (firstMarkup) {
      state.PauseTiming();
      doc.images.composite.shareOf(doc.images.front);  // as the build leaves it
      doc.images.compositeContent = dravon::CompositeContent{1, {}, 0};
      state.ResumeTiming();
    }
    if (changeSide) front = 1 - front;
    dravon::refreshComposite(doc.images, doc.card, doc.selection, dravon::ShownView{front, 0, 3.0});
    benchmark::DoNotOptimize(doc.images.composite.bits());
  }
  doc.selection.markedNets.clear();
  state.counters["markedItems"] = items;
}
BENCHMARK(BM_RefreshCompositeOneNet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// range(0): the zoom percentage, 0 = fit. Zoomed views look at the middle of the card.
void BM_ViewportPicture(benchmark::State& state) {
  dravon::CardDocument* card = largeCardWithImages(state);
  if (card == nullptr) return;
  dravon::CardDocument& doc = *card;
  dravon::refreshComposite(doc.images, doc.card, doc.selection, dravon::ShownView{});
  StillScroll scroll;
  dravon::ViewGeometry view(doc.card, scroll, [] {});
  view.showNewCard(1920, 1080);
  view.zoomPercent = static_cast<int32_t>(state.range(0));
  if (view.zoomPercent != 0) {
    view.viewScale = 100.0 / view.zoomPercent;
    scroll.x = doc.card.imageRect.right * view.zoomPercent / 200 - 960;
    scroll.y = doc.card.imageRect.bottom * view.zoomPercent / 200 - 540;
  }
  dravon::Surface client(1920, 1080);
  for (auto _ : state) {
    dravon::drawViewPicture(client, doc.images.composite, view, scroll.x, scroll.y);
    benchmark::DoNotOptimize(client.bits());
  }
}
BENCHMARK(BM_ViewportPicture)->Arg(0)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// Repaints of the fit picture while the composite stays the same: the kept shrunk picture is
// copied. The first paint after a refresh costs one BM_ViewportPicture/0 more.
void BM_ViewportRepaintFit(benchmark::State& state) {
  dravon::CardDocument* card = largeCardWithImages(state);
  if (card == nullptr) return;
  dravon::CardDocument& doc = *card;
  dravon::refreshComposite(doc.images, doc.card, doc.selection, dravon::ShownView{});
  StillScroll scroll;
  dravon::ViewGeometry view(doc.card, scroll, [] {});
  view.showNewCard(1920, 1080);
  dravon::Surface client(1920, 1080);
  dravon::ViewPicture picture;
  picture.draw(client, doc.images.composite, doc.images.compositeContent.version, view, 0, 0);
  for (auto _ : state) {
    picture.draw(client, doc.images.composite, doc.images.compositeContent.version, view, 0, 0);
    benchmark::DoNotOptimize(client.bits());
  }
}
BENCHMARK(BM_ViewportRepaintFit)->Unit(benchmark::kMillisecond);

}  // namespace
