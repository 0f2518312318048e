// The start and the close of a program whose files have grown as large as they get: a
// print history of 1,000,000 entries (3,000,000 rows, some 250 MB) and the shipment and
// batch lists at their most rows (200,000 each), all shaped exactly as the program writes
// them, with names, postcodes, addresses and telephones that vary entry after entry.
//
// Each load and save runs in a process of its own, so that peak_MB is the resident
// memory of the whole start and close, the file's bytes included. Counters: load_s and
// save_s (the close's rewrite), cpu_s (the processor time of both, which other work on
// the machine changes less than the wall time), peak_MB and x_file (peak_MB over the files' size),
// iconv_s (`iconv -f CP932 -t UTF-8` over the same files) and x_iconv (load and save over
// iconv_s), identical (1 when the close wrote the files back byte for byte), rows_MB and
// texts_MB (what the grids count of their rows and texts after the load).
//
// TARVEX_HISTORY_ENTRIES and TARVEX_LIST_ROWS make the files smaller for a quick run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "platform/grid/list_rows.h"
#include "platform/program/program.h"
#include "bench/support/large_files.h"

namespace {

namespace fs = std::filesystem;
using tarvex::grid::Grid;
namespace md = tarvex::main_data;
using Clock = std::chrono::steady_clock;
using tarvex::bench::WriteHistory;
using tarvex::bench::WriteList;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

fs::path Folder() {
  static const fs::path folder = tarvex::bench::NewTemporaryFolder("history_file_bench");
  return folder;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary);
  std::ifstream y(b, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> bx(1 << 20);
  std::vector<char> by(1 << 20);
  while (true) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin())) return false;
    if (x.gcount() == 0) return true;
  }
}

double IconvSeconds(const std::vector<fs::path>& files) {
  const Clock::time_point start = Clock::now();
  for (const fs::path& file : files) {
    const std::string command = "iconv -f CP932 -t UTF-8 '" + file.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return 0;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Run {
  double loadSeconds = 0;
  double saveSeconds = 0;
  double peakMiB = 0;
  double cpuSeconds = 0;  // the child's processor time, its own and the system's for it
  double rowsMiB = 0;   // the grids' own count of their rows
  double textsMiB = 0;  // and of their texts
  bool ok = false;
};

// Runs `load` then `save` in a child process of its own; its peak resident memory, and
// what the grids in `grids` count of their memory after the load.
Run InChild(const std::function<bool()>& load, const std::function<bool()>& save, std::vector<const Grid*> grids) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    double times[4] = {-1, -1, 0, 0};
    const Clock::time_point start = Clock::now();
    const bool loaded = load();
    const Clock::time_point middle = Clock::now();
    for (const Grid* grid : grids) {
      times[2] += static_cast<double>(grid->RowsBytes(0, grid->Rows())) / (1024.0 * 1024.0);
      times[3] += static_cast<double>(grid->TextsBytes()) / (1024.0 * 1024.0);
    }
    const bool saved = loaded && save();
    const Clock::time_point end = Clock::now();
    if (saved) {
      times[0] = std::chrono::duration<double>(middle - start).count();
      times[1] = std::chrono::duration<double>(end - middle).count();
    }
    if (write(pipeEnds[1], times, sizeof times) != sizeof times) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  double times[4] = {-1, -1, 0, 0};
  const bool read = ::read(pipeEnds[0], times, sizeof times) == sizeof times;
  close(pipeEnds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  Run run;
  run.ok = read && WIFEXITED(status) && WEXITSTATUS(status) == 0 && times[0] >= 0;
  run.loadSeconds = times[0];
  run.saveSeconds = times[1];
  run.rowsMiB = times[2];
  run.textsMiB = times[3];
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return run;
}

void Report(benchmark::State& state, const Run& run, const std::vector<fs::path>& files, bool identical) {
  double fileMiB = 0;
  for (const fs::path& file : files) fileMiB += static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  const double iconv = IconvSeconds(files);
  state.counters["load_s"] = run.loadSeconds;
  state.counters["save_s"] = run.saveSeconds;
  state.counters["cpu_s"] = run.cpuSeconds;
  state.counters["peak_MB"] = run.peakMiB;
  state.counters["file_MB"] = fileMiB;
  state.counters["rows_MB"] = run.rowsMiB;
  state.counters["texts_MB"] = run.textsMiB;
  state.counters["x_file"] = run.peakMiB / fileMiB;
  state.counters["iconv_s"] = iconv;
  state.counters["x_iconv"] = iconv > 0 ? (run.loadSeconds + run.saveSeconds) / iconv : 0;
  state.counters["identical"] = identical ? 1 : 0;
}

void BM_HistoryStartAndClose(benchmark::State& state) {
  const int entries = FromEnvironment("TARVEX_HISTORY_ENTRIES", 1'000'000);
  const fs::path written = Folder() / "written.vkr";
  const fs::path path = Folder() / "okridatast.vkr";
  WriteHistory(written, entries);
  Run run;
  bool identical = false;
  for (auto _ : state) {
    fs::copy_file(written, path, fs::copy_options::overwrite_existing);
    Grid history;
    run = InChild(
        [&] {
          const md::LoadResult result = md::LoadPrintHistory(history, path, tarvex::Edition::Tarvex);
          return result.status == md::LoadStatus::kLoaded &&
                 history.Rows() == md::kHistoryHeaderRows + 3 * entries;
        },
        [&] { return md::SavePrintHistory(history, path).ok; }, {&history});
    if (!run.ok) state.SkipWithError("the history did not load or save whole");
    state.SetIterationTime(run.loadSeconds + run.saveSeconds);
    identical = SameBytes(written, path);
  }
  Report(state, run, {written}, identical);
  state.counters["entries"] = entries;
}
BENCHMARK(BM_HistoryStartAndClose)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TwoListsStartAndClose(benchmark::State& state) {
  const int rows = FromEnvironment("TARVEX_LIST_ROWS", tarvex::grid::kListRows);
  const fs::path written = Folder() / "written_list.vkr";
  const fs::path writtenBatch = Folder() / "written_batch.vkr";
  const fs::path shipments = Folder() / "TOOKRIDD.vkr";
  const fs::path batch = Folder() / "TOOKRIDD9.vkr";
  WriteList(written, rows);
  WriteList(writtenBatch, rows);
  Run run;
  bool identical = false;
  for (auto _ : state) {
    fs::copy_file(written, shipments, fs::copy_options::overwrite_existing);
    fs::copy_file(writtenBatch, batch, fs::copy_options::overwrite_existing);
    Grid shipmentList;
    Grid batchList;
    run = InChild(
        [&] {
          md::SetUpShipmentList(shipmentList, tarvex::Edition::Tarvex);
          md::SetUpBatchList(batchList);
          return md::LoadShipmentList(shipmentList, shipments, tarvex::Edition::Tarvex).status ==
                     md::LoadStatus::kLoaded &&
                 md::LoadBatchList(batchList, batch).status == md::LoadStatus::kLoaded &&
                 shipmentList.Rows() == rows + 1 && batchList.Rows() == rows + 1;
        },
        [&] { return md::SaveShipmentList(shipmentList, shipments).ok && md::SaveBatchList(batchList, batch).ok; },
        {&shipmentList, &batchList});
    if (!run.ok) state.SkipWithError("the lists did not load or save whole");
    state.SetIterationTime(run.loadSeconds + run.saveSeconds);
    identical = SameBytes(written, shipments) && SameBytes(writtenBatch, batch);
  }
  Report(state, run, {written, writtenBatch}, identical);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_TwoListsStartAndClose)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
