// Whole-process figures of the built program: each run starts dravon afresh and reports the wall
// time from start to exit and the peak resident memory of the process.
//   BM_ProcessFirstPaint   the window (offscreen) opens the card given on the command line and
//                          quits after its first painted frame (DRAVON_QUIT_AFTER_FIRST_PAINT)
//   BM_ProcessScriptView   a scripted session: open the card, then `save view` to a PNG file
// range(0) 3: the large generated card at resolution 3; 1: the same records on the largest card
// whose side images resolution 1 allows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/dravon/card_generator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  bool ok = false;
  double seconds = 0.0;
  double peakMiB = 0.0;
};

// Runs the program with `arguments`, its environment this process's plus `extra`.
Run runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
               const fs::path& output) {
  std::vector<std::string> args{DRAVON_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(extra);
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// A folder with the card converted, the settings at the card's resolution, and a script that
// opens the card and saves the view.
struct CardFolder {
  fs::path folder;
  fs::path partsList;
  fs::path script;
  std::vector<std::string> environment;
  bool ok = false;

  explicit CardFolder(int resolution) {
    folder = fs::temp_directory_path() / ("dravon_bench_process_" + std::to_string(resolution) +
                                          "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    const auto shape = resolution == 1 ? dravon::tools::boundCard() : dravon::tools::largeCard();
    partsList = folder / "CARD.lst";
    std::ofstream(partsList, std::ios::binary) << dravon::tools::makePartsList(shape);
    std::ofstream(folder / "CARD.DCA", std::ios::binary) << dravon::tools::makeCadExport(shape);
    environment = {"XDG_CONFIG_HOME=" + (folder / "config").string(),
                   "DRAVON_CARD_FOLDERS=" + folder.string() + "/", "QT_QPA_PLATFORM=offscreen"};
    // The first open converts the card at that resolution, which the settings then keep.
    const fs::path convert = folder / "convert.script";
    std::ofstream(convert) << "command " << (resolution == 1 ? 32789 : 32790) << "\nopen "
                           << partsList.string() << "\n";
    script = folder / "view.script";
    std::ofstream(script) << "open " << partsList.string() << "\nsave view "
                          << (folder / "view.png").string() << "\n";
    ok = runProgram({"--script", convert.string()}, environment, folder / "convert.out").ok &&
         fs::exists(folder / "CARD.QDX");
  }
  ~CardFolder() { fs::remove_all(folder); }
};

void report(benchmark::State& state, const std::vector<std::string>& arguments,
            const std::vector<std::string>& extra, const fs::path& output) {
  double peak = 0.0;
  for (auto _ : state) {
    const Run run = runProgram(arguments, extra, output);
    if (!run.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMiB);
  }
  state.counters["peakMiB"] = peak;
}

void BM_ProcessFirstPaint(benchmark::State& state) {
  const CardFolder card(static_cast<int>(state.range(0)));
  if (!card.ok) {
    state.SkipWithError("the card was not converted");
    return;
  }
  std::vector<std::string> extra = card.environment;
  extra.emplace_back("DRAVON_QUIT_AFTER_FIRST_PAINT=1");
  report(state, {card.partsList.string()}, extra, card.folder / "window.out");
}
BENCHMARK(BM_ProcessFirstPaint)
    ->Arg(3)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ProcessScriptView(benchmark::State& state) {
  const CardFolder card(static_cast<int>(state.range(0)));
  if (!card.ok) {
    state.SkipWithError("the card was not converted");
    return;
  }
  report(state, {"--script", card.script.string()}, card.environment, card.folder / "script.out");
}
BENCHMARK(BM_ProcessScriptView)
    ->Arg(3)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
