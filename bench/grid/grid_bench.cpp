// A list of 10,000 shipment rows of 51 columns: fill (a cell or a row at a time), numeric
// sort, clip text of the whole list, save and load through the grid's own file; the texts
// table and its hash alone; what rows take from the heap.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/cell_texts.h"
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

// The readers' way: the same list written a row at a time (SetRowTexts), as the history,
// the lists and the import fill their grids; into new rows (0), and over rows that hold
// the list already (1).
void BM_FillByRows(benchmark::State& state) {
  const std::vector<std::string>& texts = Texts();
  std::vector<std::string_view> row(kCols);
  const auto fill = [&](Grid& grid) {
    std::size_t i = 0;
    for (int r = 1; r <= kRows; ++r) {
      for (std::string_view& text : row) text = texts[i++];
      grid.SetRowTexts(r, 0, row);
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    Grid grid(kRows + 1, kCols);
    if (state.range(0) == 1) fill(grid);
    state.ResumeTiming();
    fill(grid);
    benchmark::DoNotOptimize(grid.TextMatrix(kRows, 50));
    state.PauseTiming();
    grid.SetRows(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillByRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The import window's way: a 501-column work grid growing one row at a time, 20 fields a
// row. Linear: twice the lines take twice the time. The counter gives the cells stored.
void BM_AppendRowsOneByOne(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::size_t stored = 0;
  for (auto _ : state) {
    Grid work(1, 501);
    for (int line = 1; line <= lines; ++line) {
      work.SetRows(line + 1);
      for (int col = 1; col <= 20; ++col) work.SetTextMatrix(line, col, "東京都千代田区");
    }
    stored = work.StoredCells();
  }
  state.counters["stored_cells"] = static_cast<double>(stored);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendRowsOneByOne)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The print history's way: three rows inserted at row 3 of a history already holding
// the given number of rows. The time per insert stays the same however long it is.
void BM_InsertThreeRowsNearTheTop(benchmark::State& state) {
  Grid history(static_cast<int>(state.range(0)), 15, 3, 1);
  for (int row = 3; row < history.Rows(); ++row) history.SetTextMatrix(row, 2, "山田商店");
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) history.InsertRow(3);
    for (int i = 0; i < 3; ++i) history.SetTextMatrix(3 + i, 2, "お届け先");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertThreeRowsNearTheTop)->Arg(3'000)->Arg(120'000)->Iterations(20'000);

// The texts table alone: 100,000 distinct texts of a list's lengths (a number, a name,
// an address) shared once each, then shared again as a list's repeated texts are; the
// hash of every text and a look at the table.
void BM_ShareTexts(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int n = 0; n < 100'000; ++n) {
    switch (n % 3) {
      case 0:
        texts.push_back(std::to_string(n));
        break;
      case 1:
        texts.push_back("佐藤花子" + std::to_string(n));
        break;
      default:
        texts.push_back("東京都千代田区丸の内二丁目" + std::to_string(n) + "番地 ビル" +
                        std::to_string(n % 40) + "階");
    }
  }
  std::vector<tarvex::grid::TextId> cells;
  cells.reserve(2 * texts.size());
  for (auto _ : state) {
    tarvex::grid::CellTexts table;
    for (const std::string& text : texts) cells.push_back(table.Share(text));
    for (const std::string& text : texts) cells.push_back(table.Share(text));
    benchmark::DoNotOptimize(table.Distinct());
    for (const tarvex::grid::TextId id : cells) table.Release(id);
    cells.clear();
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ShareTexts)->Unit(benchmark::kMillisecond);

// The hash of one text of the given length in bytes (a count, a name, an address, a
// long note), a thousand texts of that length in turn.
void BM_TextHash(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> texts;
  for (int n = 0; n < 1000; ++n) {
    std::string text =
        std::to_string(n * 7919) + "東京都千代田区丸の内二丁目七番三号 東京ビル 佐藤花子様 お届け日指定なし";
    text.resize(length, 'x');
    texts.push_back(std::move(text));
  }
  const std::uint64_t seed = 0x243F6A8885A308D3ull;
  for (auto _ : state) {
    std::uint64_t all = 0;
    for (const std::string& text : texts) all ^= tarvex::grid::TextHash(text, seed);
    benchmark::DoNotOptimize(all);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_TextHash)->Arg(3)->Arg(12)->Arg(39)->Arg(120);

// What a row takes from the heap (counter heap_B_per_row, glibc's count of the bytes in
// use): a list of 100,000 rows of a number and one address each, as the shipment list
// holds a pasted column, with and without its colour bands; and the import window's
// work grid holding 100,000 lines of 20 fields.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_HeapOfRows(benchmark::State& state) {
  constexpr int kListRows = 100'000;
  const int shape = static_cast<int>(state.range(0));
  double perRow = 0;
  for (auto _ : state) {
    const double before = HeapInUse();
    {
      Grid grid(1, shape == 2 ? 501 : kCols);
      grid.SetRows(kListRows + 1);
      for (int row = 1; row <= kListRows; ++row) {
        grid.SetTextMatrix(row, 0, std::to_string(row));
        if (shape == 2) {
          for (int col = 1; col <= 20; ++col) grid.SetTextMatrix(row, col, CellText(row, col));
        } else {
          grid.SetTextMatrix(row, 1, "東京都千代田区丸の内" + std::to_string(row));
        }
      }
      if (shape == 1) {
        grid.SetCellBackColor({1, 0, kListRows, 20}, tarvex::grid::Rgb(230, 245, 255));
        grid.SetCellBackColor({1, 21, kListRows, 29}, tarvex::grid::Rgb(250, 234, 210));
        grid.SetCellBackColor({1, 30, kListRows, kCols - 1}, tarvex::grid::Rgb(253, 247, 220));
      }
      perRow = (HeapInUse() - before) / kListRows;
    }
  }
  state.counters["heap_B_per_row"] = perRow;
}
// 0: a list column; 1: with the bands; 2: the import's work grid.
BENCHMARK(BM_HeapOfRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
