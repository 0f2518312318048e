// The import of a code page 932 file of 20 fields a line into the batch list, headless:
// the read (from the press of ファイル読込 up to the captions) and the transfer of every row
// (from the press of セット through the main window's repaint of the batch list). The
// argument is the number of lines; peak_MB is the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "forms/import/csvtxt.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/operator_input.h"
#include "platform/text/cp932.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvex;
using Clock = std::chrono::steady_clock;

constexpr int kFields = 20;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A data folder of its own holding "shipments.csv" of `lines` lines.
fs::path DataFolderWithFile(int lines) {
  std::string pattern = (fs::temp_directory_path() / "import_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  files::SetDataFolder(pattern);
  std::string text;
  for (int line = 1; line <= lines; ++line) {
    const std::string n = std::to_string(line);
    text += "山田太郎" + n + ",株式会社山田" + ",03-3211-" + std::to_string(line % 10'000) + ",100000" +
            std::to_string(line % 10) + ",\"東京都千代田区丸の内" + n + ", 丸の内ビル\"" + ",5F,書籍,文房具" +
            "," + std::to_string(line % 50'000) + ",2,2010/3/5,14時,佐藤花子,06-6345-0002,5300001" +
            ",大阪府大阪市北区梅田,三丁目,衣類,要,ﾔﾏﾀﾞ\r\n";
  }
  std::ofstream(fs::path(pattern) / "shipments.csv", std::ios::binary) << text::EncodeCp932(text);
  return pattern;
}

// The program started headless with its main window shown, in batch mode.
main_window::OKURISagawa& StartMain() {
  forms::FormRegistry& registry = Program::Forms();
  registry.Reset();
  StartProgram(registry);
  registry.Main().Show();
  return dynamic_cast<main_window::OKURISagawa&>(registry.Main());
}

void Read(desktop::ScriptedDesktop& desktop, const fs::path& folder, import::csvtxt& window) {
  desktop.QueueFile((folder / "shipments.csv").string());
  if (!forms::input::Click(*window.Command1)) std::abort();
}

void BM_ReadFile(benchmark::State& state) {
  const fs::path folder = DataFolderWithFile(static_cast<int>(state.range(0)));
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  for (auto _ : state) {
    StartMain();
    auto& window = dynamic_cast<import::csvtxt&>(*Program::Forms().Get("csvtxt"));
    window.ShowModal();
    Read(desktop, folder, window);
    state.PauseTiming();
    if (window.VSFlexGrid1->Rows() != state.range(0) + 1) std::abort();
    Program::Forms().Reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = PeakMegabytes();
  fs::remove_all(folder);
}
BENCHMARK(BM_ReadFile)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TransferWithRepaint(benchmark::State& state) {
  const fs::path folder = DataFolderWithFile(static_cast<int>(state.range(0)));
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  Clock::time_point start;
  // The operator's session inside the import window: read, map, then セット, which closes
  // the window; the main window's repaint follows.
  desktop.SetModalLoop([&](forms::Form& form) {
    auto* window = dynamic_cast<import::csvtxt*>(&form);
    if (window == nullptr) return;
    Read(desktop, folder, *window);
    const std::pair<int, int> map[] = {{14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 5}, {19, 6}, {8, 7},
                                       {9, 8},  {24, 9}, {12, 10}, {25, 11}, {26, 12}, {1, 13}, {3, 14}};
    for (const auto& [box, column] : map) window->Box(box).SetValue(column);
    start = Clock::now();
    if (!forms::input::Click(*window->Command2)) std::abort();
  });
  for (auto _ : state) {
    main_window::OKURISagawa& main = StartMain();
    main.Check5->SetValue(1);  // answers the import question with its default, Yes
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (main.VSFlexGrid9->Rows() != state.range(0) + 1) std::abort();
    Program::Forms().Reset();
  }
  state.counters["peak_MB"] = PeakMegabytes();
  fs::remove_all(folder);
}
BENCHMARK(BM_TransferWithRepaint)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
