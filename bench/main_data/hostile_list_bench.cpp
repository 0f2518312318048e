// Peak memory of a start on a 10 MB list or history file of hostile content: each
// case loads its file in a child process of its own, whose peak resident size the
// parent reads when it ends (counter peak_MB; loaded 1 when the file was read into
// the grid, 0 when it was put aside as damaged).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "platform/program/program.h"

namespace {

namespace fs = std::filesystem;
using tarvex::grid::Grid;
namespace md = tarvex::main_data;

constexpr std::size_t kFileBytes = 10 * 1024 * 1024;

std::string Repeated(std::string_view unit) {
  std::string bytes;
  bytes.reserve(kFileBytes + unit.size());
  while (bytes.size() < kFileBytes) bytes += unit;
  bytes.resize(kFileBytes);
  return bytes;
}

// A row as the program writes it: 50 fields, names and addresses in code page 932.
std::string WrittenRows() {
  std::string row;
  for (int col = 1; col <= 50; ++col) {
    row += col <= 8 || (col >= 21 && col <= 28) ? "\x93\x8c\x8b\x9e\x93\x73\x90\xe7\x91\xe3\x93\x63" : " ";
    row += '\t';
  }
  row += " \r\n";
  return Repeated(row);
}

enum class Reader { kShipmentList, kBatchList, kHistory };

// Loads `bytes` as a file in a child process; the child's exit code says whether it was loaded.
void LoadInChild(benchmark::State& state, Reader reader, const std::function<std::string()>& content) {
  std::string pattern = (fs::temp_directory_path() / "hostile_list_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path dir = pattern;
  const fs::path path = dir / "file.vkr";
  {
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = content();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  double peak = 0;
  bool loaded = false;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      tarvex::Program::SetEdition(tarvex::Edition::Tarvex);
      Grid grid;
      md::LoadResult result;
      switch (reader) {
        case Reader::kShipmentList:
          md::SetUpShipmentList(grid);
          result = md::LoadShipmentList(grid, path);
          break;
        case Reader::kBatchList:
          md::SetUpBatchList(grid);
          result = md::LoadBatchList(grid, path);
          break;
        case Reader::kHistory:
          result = md::LoadPrintHistory(grid, path, tarvex::Edition::Tarvex);
          break;
      }
      _exit(result.status == md::LoadStatus::kLoaded ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) {
      state.SkipWithError("the child did not end");
      break;
    }
    peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    loaded = WEXITSTATUS(status) == 0;
    // A file put aside leaves its copy: the next round starts on the same file.
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path() != path) fs::rename(entry.path(), path);
    }
  }
  state.counters["peak_MB"] = peak;
  state.counters["loaded"] = loaded ? 1 : 0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void BM_ShipmentListOfLineFeeds(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated("\n"); });
}
void BM_ShipmentListOfCrLf(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated("\r\n"); });
}
void BM_ShipmentListOfTabLines(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated("a\tb\t\n"); });
}
void BM_ShipmentListOfCommas(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated(","); });
}
void BM_ShipmentListOfQuotes(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated("\""); });
}
void BM_ShipmentListOfTabs(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated("\t"); });
}
void BM_ShipmentListOneLongLine(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return Repeated("x") + "\t\r\n"; });
}
// 50 fields of two or three characters a row: the shortest rows a 10 MB list may hold and load.
std::string ShortFields(std::string_view field) {
  std::string row;
  for (int col = 1; col <= 50; ++col) row += std::string(field) + "\t";
  row += "\r\n";
  return Repeated(row);
}
void BM_ShipmentListOfTwoCharacterFields(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return ShortFields("ab"); });
}
void BM_ShipmentListOfThreeCharacterFields(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, [] { return ShortFields("abc"); });
}
void BM_ShipmentListAsWritten(benchmark::State& state) {
  LoadInChild(state, Reader::kShipmentList, WrittenRows);
}
void BM_BatchListOfLineFeeds(benchmark::State& state) {
  LoadInChild(state, Reader::kBatchList, [] { return Repeated("\n"); });
}
void BM_BatchListAsWritten(benchmark::State& state) {
  LoadInChild(state, Reader::kBatchList, WrittenRows);
}
void BM_HistoryOfLineFeeds(benchmark::State& state) {
  LoadInChild(state, Reader::kHistory, [] { return Repeated("\n"); });
}
void BM_HistoryOfTabLines(benchmark::State& state) {
  LoadInChild(state, Reader::kHistory, [] { return Repeated("\t\t\r\n"); });
}

BENCHMARK(BM_ShipmentListOfLineFeeds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfCrLf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfTabLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfCommas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfQuotes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfTabs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfTwoCharacterFields)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListOfThreeCharacterFields)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShipmentListAsWritten)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchListOfLineFeeds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchListAsWritten)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HistoryOfLineFeeds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HistoryOfTabLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
