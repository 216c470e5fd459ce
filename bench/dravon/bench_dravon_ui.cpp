// The card view's interaction on the large generated card in a 1920 x 1080 view: a click pick on
// a pad and a net choice with its markup (each with the composite refresh and the client
// picture drawn after it), the component search for "*" (every parts list line into the box),
// and one scroll step at 400 % (the readout and the picture drawn after it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/card/card_open.h"
#include "dravon/render/side_images.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/view_pointer.h"
#include "tools/dravon/card_generator.h"

namespace {

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;

struct NullWindow : dravon::ViewWindow {
  void scrollStateChanged() override {}
  void repaint() override {}
};

// The large card opened as the open sequence leaves it (resolution 3), shown in a view with its
// search toolbar and pointer.
struct Session {
  dravon::CardDocument doc;
  NullWindow window;
  dravon::CardView view{doc, window, nullptr};
  dravon::SearchToolbar toolbar{doc, view};
  dravon::ViewPointer pointer{doc, view, toolbar, nullptr, nullptr};
  bool ok = false;

  Session() {
    const auto shape = dravon::tools::largeCard();
    dravon::readPartsList(doc.card, dravon::tools::makePartsList(shape));
    if (!dravon::readCadExportText(doc.card, dravon::tools::makeCadExport(shape))) return;
    const std::string cache = dravon::encodeCardCache(doc.card);
    const auto entries = doc.card.listEntries;
    doc.card.clearModel();
    doc.card.listEntries = entries;
    doc.card.resolution = 3;
    if (dravon::decodeCardCache(doc.card, cache) != dravon::CacheError::kNone) return;
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(doc.card.listEntries.size()); ++i) {
      lines.push_back(doc.card.componentText(i));
    }
    toolbar.refillComponentList(lines);
    view.sizeChanged(kClientWidth, kClientHeight);
    dravon::buildSideImages(doc.images, doc.card, true);
    view.update();
    ok = !doc.images.composite.isEmpty();
  }

  void zoom(int percent) {
    dravon::ComboBoxModel& box = toolbar.zoomBox();
    box.setEditText(std::to_string(percent));
    toolbar.zoomEnter();
  }
};

Session* session(benchmark::State& state) {
  static std::unique_ptr<Session> s = std::make_unique<Session>();
  if (!s->ok) {
    state.SkipWithError("the large card did not load");
    return nullptr;
  }
  return s.get();
}

void BM_PickPad(benchmark::State& state) {
  Session* s = session(state);
  if (s == nullptr) return;
  s->zoom(100);
  // The benchmark runs more than once: the pad picked last time is still marked.
  s->doc.selection.clearMarkedNets();
  s->view.refreshComposite();
  // A front pad of a device that shows pad grey, put in the middle of the client area.
  const dravon::CardDocument& doc = s->doc;
  int x = -1;
  int y = -1;
  for (std::size_t i = doc.card.pads.size() / 2; i < doc.card.pads.size() && x < 0; ++i) {
    const dravon::Pad& p = doc.card.pads[i];
    const int shape = doc.card.findShape(p.shape);
    if (p.device < 0 || shape < 0 ||
        doc.card.shapes[static_cast<std::size_t>(shape)].values.size() != 1) {
      continue;
    }
    const int ix = p.x;
    const int iy = doc.card.imageRect.bottom - p.y;
    s->view.scrollTo(ix - kClientWidth / 2, iy - kClientHeight / 2);
    if (dravon::kPadGrey.holds(
            s->pointer.colourAt(ix - s->view.scrollX(), iy - s->view.scrollY()))) {
      x = ix - s->view.scrollX();
      y = iy - s->view.scrollY();
    }
  }
  if (x < 0) {
    state.SkipWithError("no front pad shows pad grey");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    s->doc.selection.clearMarkedNets();  // the picked pad is grey again
    s->view.refreshComposite();
    benchmark::DoNotOptimize(s->view.screen().bits());
    state.ResumeTiming();
    s->pointer.leftButtonDown(x, y);
    s->pointer.leftButtonUp(x, y);
    benchmark::DoNotOptimize(s->view.screen().bits());
  }
  state.counters["netComponents"] = s->toolbar.componentBox().count();
}
BENCHMARK(BM_PickPad)->Unit(benchmark::kMillisecond);

// The two nets with the most pads chosen in turn from the net name box, so each choice marks a
// large net anew.
void BM_ChooseNet(benchmark::State& state) {
  Session* s = session(state);
  if (s == nullptr) return;
  s->zoom(100);
  s->toolbar.netBox().setEditText("*");
  s->toolbar.netEnter();
  const dravon::CardDocument& doc = s->doc;
  std::vector<int> padsOfNet(doc.card.netNames.size(), 0);
  for (const dravon::Pad& p : doc.card.pads) {
    if (p.net >= 0 && static_cast<std::size_t>(p.net) < padsOfNet.size()) ++padsOfNet[p.net];
  }
  std::vector<int> order(padsOfNet.size());
  std::iota(order.begin(), order.end(), 0);
  std::partial_sort(order.begin(), order.begin() + 2, order.end(),
                    [&](int a, int b) { return padsOfNet[a] > padsOfNet[b]; });
  std::array<int, 2> entries{};
  const dravon::ComboBoxModel& box = s->toolbar.netBox();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::string line = " " + doc.card.netNames[static_cast<std::size_t>(order[k])];
    for (int i = 0; i < box.count(); ++i) {
      if (box.entry(i) == line) entries[k] = i;
    }
  }
  int turn = 0;
  for (auto _ : state) {
    turn = 1 - turn;
    s->toolbar.netBox().setCurrentSelection(entries[static_cast<std::size_t>(turn)]);
    s->toolbar.chooseNet();
    benchmark::DoNotOptimize(s->view.screen().bits());
  }
  state.counters["netPads"] = padsOfNet[order[0]];
  state.counters["netComponents"] = s->toolbar.componentBox().count();
}
BENCHMARK(BM_ChooseNet)->Unit(benchmark::kMillisecond);

void BM_ComponentSearchAll(benchmark::State& state) {
  Session* s = session(state);
  if (s == nullptr) return;
  for (auto _ : state) {
    s->toolbar.componentBox().setEditText("*");
    s->toolbar.componentEnter();
    benchmark::DoNotOptimize(s->view.screen().bits());
  }
  state.counters["lines"] = s->toolbar.componentBox().count();
}
BENCHMARK(BM_ComponentSearchAll)->Unit(benchmark::kMillisecond);

// One scroll step of 40 pixels at 400 %, back and forth in the middle of the card.
void BM_ScrollStep400(benchmark::State& state) {
  Session* s = session(state);
  if (s == nullptr) return;
  s->zoom(400);
  const int x0 = s->view.displayWidth() / 2;
  const int y0 = s->view.displayHeight() / 2;
  s->view.scrollTo(x0, y0);
  s->pointer.pointerMove(kClientWidth / 2, kClientHeight / 2);
  int step = 0;
  for (auto _ : state) {
    step = 1 - step;
    s->pointer.userScroll(x0 + 40 * step, y0);
    benchmark::DoNotOptimize(s->view.screen().bits());
  }
}
BENCHMARK(BM_ScrollStep400)->Unit(benchmark::kMillisecond);

}  // namespace
