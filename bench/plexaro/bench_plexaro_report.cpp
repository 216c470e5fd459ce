// A tester's failure report: opening one of 1000 faults (with the done marks of half of them
// read back from beside it), and a step to the next fault on a full-capacity board (20 000
// pins) through the main form, the search and the 1920 x 1080 redraw included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/plexaro/bench_support.h"
#include "plexaro/platform/qt/qt_canvas.h"
#include "plexaro/ui/done_file.h"
#include "plexaro/ui/main_form.h"
#include "plexaro/ui/message_area.h"
#include "plexaro/ui/status_bar.h"
#include "tools/plexaro/board_generator.h"

namespace plexaro {
namespace {

using bench::ensureApplication;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFaults = 1000;

// Faults of every search on names the full-capacity board holds, some of them not found.
std::string reportText() {
  // The five templates are used in turn by i % 5, and n is i % 4000 + 1, so with 1000 faults n
  // runs from 1 to 1000. For example, i = 7 gives "pin U8.1 R9.2". Templates with fewer fields
  // ignore the extra arguments.
  const char* const kinds[] = {"open %d %d %d", "short %d %d", "pin U%d.1 R%d.2", "net GND N%d",
                               "device U%d R%d C%d"};
  std::string text = "# generated failure report\n";
  for (int i = 0; i < kFaults; ++i) {
    char line[96];
    const int n = i % 4000 + 1;
    std::snprintf(line, sizeof line, kinds[i % 5], n, n + 1, n + 2);
    text.append(line).append("\n");
  }
  return text;
}

const std::string& reportPath() {
  // Built once: it writes the report, loads it back, marks half its faults done and writes the
  // done file beside it, so every open reads both files.
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() / "plexaro-bench-report.frp";
    std::ofstream{p, std::ios::binary} << reportText();
    std::string error;
    std::optional<FaultReport> report = loadFaultReport(p.string(), error);
    std::vector<bool> done(report->faultCount());
    // Even indices are marked, so 500 of the 1000 faults are done.
    for (std::size_t i = 0; i < done.size(); i += 2) done[i] = true;
    (void)writeDoneFile(p.string(), *report, done, error);
    return p.string();
  }();
  return path;
}

// Ignores every list callback, so BM_OpenReport times only FaultList's own open.
class NullList final : public FaultListView {
 public:
  void showReport(const std::string&, const FaultReport&, const std::vector<bool>&) override {}
  void setCurrentFault(int) override {}
  void setFaultDone(int, bool) override {}
  void closeReport() override {}
};

void BM_OpenReport(benchmark::State& s) {
  NullList view;
  FaultList list{view};
  std::string error;
  for (auto _ : s) {
    // The same list and report are used on every iteration. A failed open skips with the error
    // text the open filled in.
    if (!list.open(reportPath(), error)) s.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(list.doneCount());
  }
  s.counters["faults"] = list.faultCount();
  s.counters["done"] = list.doneCount();
}
BENCHMARK(BM_OpenReport)->Unit(benchmark::kMillisecond);

// A window with a real canvas that shows nothing else; the file dialogs answer with the board
// and the report.
class BenchHost final : public MainWindow,
                        public MessageArea,
                        public StatusBar,
                        public BoardSurface,
                        public Dialogs,
                        public ReportHost {
 public:
  // One object plays every platform role the form needs. Only the canvas is real, and it has the
  // 1920 x 1080 size that width() and height() report.
  BenchHost(std::string board, std::string report)
      : canvas_(kWidth, kHeight), board_(std::move(board)), report_(std::move(report)) {}
  void setCaption(std::string_view) override {}
  void setMenuEnabled(MenuItem, bool) override {}
  void setMenuChecked(MenuItem, bool) override {}
  void setCursor(CursorShape) override {}
  void close() override {}
  void addMessageLine(std::string_view) override {}
  void clearMessages() override {}
  void setPanelText(int, std::string_view) override {}
  int width() const override { return kWidth; }
  int height() const override { return kHeight; }
  Canvas& canvas() override { return canvas_; }
  void movePointer(int, int) override {}
  // The board dialog always answers with the path given at construction.
  std::optional<std::string> chooseBoardFile(std::string_view) override { return board_; }
  void editDefaultSize(std::string&) override {}
  void showHelp() override {}
  void showAbout() override {}
  void showMessageBox(std::string_view) override {}
  // Any search dialog is cancelled at once, so no search input reaches the form.
  void showSearchDialog(SearchDialog& dialog) override { dialog.cancel(); }
  void showReport(const std::string&, const FaultReport&, const std::vector<bool>&) override {}
  void setCurrentFault(int) override {}
  void setFaultDone(int, bool) override {}
  void closeReport() override {}
  std::optional<std::string> chooseReportFile() override { return report_; }
  // No sheet file is ever chosen, and printing or writing a fault sheet reports success without
  // producing anything.
  std::optional<std::string> chooseSheetFile() override { return std::nullopt; }
  bool printFaultSheet(const FaultSheetRequest&, std::string&) override { return true; }
  bool writeFaultSheet(const FaultSheetRequest&, const std::string&, std::string&) override {
    return true;
  }

 private:
  QtCanvas canvas_;
  std::string board_;
  std::string report_;
};

void BM_NextFaultAtCapacity(benchmark::State& s) {
  ensureApplication();
  // The board file is written each time this function runs; it is not cached the way the report
  // is.
  const auto board = std::filesystem::temp_directory_path() / "plexaro-bench-report.brd";
  std::ofstream{board, std::ios::binary} << generateBoard(BoardShape::fullCapacity());
  auto host = std::make_unique<BenchHost>(board.string(), reportPath());
  // The same host fills all six platform slots.
  auto form = std::make_unique<MainForm>(FormPlatform{*host, *host, *host, *host, *host, *host});
  // start runs first. Then the board and the report open through their dialogs, which answer with
  // the fixed paths.
  form->start();
  form->openBoardFromDialog();
  form->openReportFromMenu();
  if (!form->tables().loaded || !form->faultList().isOpen()) {
    s.SkipWithError("board or report did not open");
  }
  for (auto _ : s) {
    // When the list's nextFault reports true, the form steps to the next fault. Otherwise fault 0
    // is chosen, so the loop keeps running past the last fault.
    if (form->faultList().nextFault()) {
      form->nextFault();
    } else {
      form->chooseFault(0);
    }
  }
  s.counters["pins"] = form->tables().pinCount;
}
BENCHMARK(BM_NextFaultAtCapacity)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plexaro
