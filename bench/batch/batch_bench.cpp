// The Yamato batch run over a batch list of 1,000, 10,000 and 40,000 shipments printed
// to the PDF device: the whole tarvex-play run (start, the list read, every sheet
// printed and written, the end), as an operator's batch costs it. Reported per sheet:
// wall time, CPU time of the whole process, and the run's peak memory and bytes written.
// The data folder holds the batch list alone, as on a machine just set up: no stock
// pictures and no postcode dictionary.
//
// A sheet asks the system for its two files alone, five calls each (the folder looked at,
// the temporary file made, written, closed and renamed: the scenario tests hold it to
// that), and hands its two files to the PDF device's threads and takes them back, about
// six futex calls; `perf stat -e raw_syscalls:sys_enter -e syscalls:sys_enter_futex`
// over the bench counts them without slowing the run as strace does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/large_files.h"
#include "platform/files/paths.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvex;

// A data folder holding the batch list.
fs::path MakeDataFolder(int rows) {
  const fs::path folder = bench::NewTemporaryFolder("batch_bench");
  files::SetDataFolder(folder);
  bench::SaveBatchList(rows);
  return folder;
}

// The bytes of the files in the folder, and how many of them are PDFs.
std::pair<std::uintmax_t, int> FolderBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  int pdfs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    pdfs += entry.path().extension() == ".pdf";
  }
  return {bytes, pdfs};
}

void BM_YamatoBatchToPdf(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path data = MakeDataFolder(rows);
  const fs::path out = data / "out";
  double cpuSeconds = 0, wallSeconds = 0, peakMiB = 0, outBytes = 0;
  // BATCH_BENCH_PLAYER runs another build's player, for figures side by side.
  const char* const chosen = std::getenv("BATCH_BENCH_PLAYER");
  const char* const player = chosen != nullptr && *chosen != '\0' ? chosen : TARVEX_PLAY;
  for (auto _ : state) {
    fs::remove_all(out);
    // What earlier runs wrote goes to the disk now, not while this run is timed.
    sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      const std::string dataArg = data.string(), outArg = out.string();
      execl(player, player, "--data", dataArg.c_str(), "--out", outArg.c_str(), TARVEX_BATCH_SCRIPT,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) std::abort();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("tarvex-play failed: see its transcript in " + out.string()).c_str());
      return;
    }
    state.SetIterationTime(wall.count());
    wallSeconds += wall.count();
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    peakMiB = std::max(peakMiB, static_cast<double>(usage.ru_maxrss) / 1024.0);
    const auto [bytes, pdfs] = FolderBytes(out);
    if (pdfs != rows) {
      state.SkipWithError(("not every sheet was printed: see the transcript in " + out.string()).c_str());
      return;
    }
    outBytes = static_cast<double>(bytes);
  }
  const double sheets = static_cast<double>(rows) * static_cast<double>(state.iterations());
  state.counters["wall_ms_per_sheet"] = wallSeconds * 1e3 / sheets;
  state.counters["cpu_ms_per_sheet"] = cpuSeconds * 1e3 / sheets;
  state.counters["peak_MiB"] = peakMiB;
  state.counters["out_KB_per_sheet"] = outBytes / 1024.0 / rows;
  fs::remove_all(data);
}
BENCHMARK(BM_YamatoBatchToPdf)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
