// A list of 10,000 shipment rows of 51 columns: fill, numeric sort, clip text of
// the whole list, save and load through the grid's own file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/grid/grid.h"

namespace {

using tarvex::grid::Grid;

constexpr int kRows = 10'000;
constexpr int kCols = 51;

// Texts of a typical row: numbers, names and addresses in Japanese, empty spare columns.
std::string CellText(int row, int col) {
  if (col == 0) return std::to_string(row);
  if (col == 47) return std::to_string((row * 7919) % 100'000);
  if ((col >= 9 && col <= 20) || col == 29 || col == 31 || (col >= 33 && col <= 40)) return {};
  return "東京都千代田区丸の内" + std::to_string(row % 997) + "-" + std::to_string(col);
}

// Made once, so that the fill measures the grid and not the making of texts.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(kRows) * kCols);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 0; col < kCols; ++col) all.push_back(CellText(row, col));
    }
    return all;
  }();
  return texts;
}

void Fill(Grid& grid) {
  const std::vector<std::string>& texts = Texts();
  grid.SetRows(kRows + 1);
  std::size_t i = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 0; col < kCols; ++col) grid.SetTextMatrix(row, col, texts[i++]);
  }
}

std::filesystem::path TempFile() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "grid_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern) / "list.vkr";
  }();
  return path;
}

void BM_Fill(benchmark::State& state) {
  Texts();
  for (auto _ : state) {
    Grid grid(1, kCols);
    Fill(grid);
    benchmark::DoNotOptimize(grid.TextMatrix(kRows, 50));
  }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_NumericSort(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Grid grid(1, kCols);
    Fill(grid);
    grid.SetCol(47);
    state.ResumeTiming();
    grid.Sort(tarvex::grid::SortOrder::NumericAscending);
  }
}
BENCHMARK(BM_NumericSort)->Unit(benchmark::kMillisecond);

void BM_ClipText(benchmark::State& state) {
  Grid grid(1, kCols);
  Fill(grid);
  grid.Select(1, 0, kRows, kCols - 1);
  for (auto _ : state) benchmark::DoNotOptimize(grid.Clip());
}
BENCHMARK(BM_ClipText)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  Grid grid(1, kCols);
  Fill(grid);
  for (auto _ : state) {
    if (!grid.SaveGrid(TempFile())) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(TempFile())));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  {
    Grid grid(1, kCols);
    Fill(grid);
    if (!grid.SaveGrid(TempFile())) state.SkipWithError("save failed");
  }
  Grid grid(1, kCols);
  for (auto _ : state) {
    if (!grid.LoadGrid(TempFile())) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(TempFile())));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
