// The shipment list file of 10,000 rows: load into the list (read, split, decode,
// pad, size, paint) and save from it (encode and the atomic rewrite with its fsync).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "platform/program/program.h"

namespace {

namespace fs = std::filesystem;
using tarvex::grid::Grid;
namespace md = tarvex::main_data;

// The list holds a header row 0 plus 10,000 shipment rows. It is therefore sized kRows + 1, and a
// load counts as good only at that row count.
constexpr int kRows = 10'000;

// A typical row: names and addresses in Japanese, a designation, an amount, empty spare columns.
std::string CellText(int row, int col) {
  // Spare columns stay empty: 9 to 20, 29, 31, 33 to 40 and every column above 48. Column 47 gives
  // row 20 the amount 158380 % 100000 = 58380.
  if ((col >= 9 && col <= 20) || col == 29 || col == 31 || (col >= 33 && col <= 40) || col > 48) return {};
  if (col == 47) return std::to_string((row * 7919) % 100'000);
  if (col == 48) return "1";
  if (col == 30) return "代引2010年03月25日帯12種001A数(3)";
  return "東京都千代田区丸の内" + std::to_string(row % 997) + "-" + std::to_string(col);
}

// The constructor makes a unique temporary folder and fills a grid. It then saves the grid once,
// so each benchmark starts from a real file. The destructor removes the folder and ignores errors.
class ListFile {
 public:
  ListFile() {
    std::string pattern = (fs::temp_directory_path() / "main_data_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    md::SetUpShipmentList(list_);
    // Column 0 holds the row number and columns 1 to 50 the cells; the header row 0 is left to
    // SetUpShipmentList.
    list_.SetRows(kRows + 1);
    for (int row = 1; row <= kRows; ++row) {
      list_.SetTextMatrix(row, 0, std::to_string(row));
      for (int col = 1; col < 51; ++col) list_.SetTextMatrix(row, col, CellText(row, col));
    }
    if (!md::SaveShipmentList(list_, Path()).ok) std::abort();
  }
  ~ListFile() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Path() const { return dir_ / "TOOKRIDD.vkr"; }
  const Grid& List() const { return list_; }

 private:
  fs::path dir_;
  Grid list_;
};

void BM_LoadShipmentList(benchmark::State& state) {
  tarvex::Program::SetEdition(tarvex::Edition::Tarvex);
  ListFile file;
  Grid list;
  md::SetUpShipmentList(list);
  // Each iteration loads into the same grid. The row check catches a load that read fewer or more
  // rows.
  for (auto _ : state) {
    md::LoadResult result = md::LoadShipmentList(list, file.Path());
    if (result.status != md::LoadStatus::kLoaded || list.Rows() != kRows + 1)
      state.SkipWithError("load failed");
  }
  // The reported rate is iterations times the file's size in bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(file.Path())));
}
BENCHMARK(BM_LoadShipmentList)->Unit(benchmark::kMillisecond);

void BM_SaveShipmentList(benchmark::State& state) {
  ListFile file;
  for (auto _ : state) {
    if (!md::SaveShipmentList(file.List(), file.Path()).ok) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveShipmentList)->Unit(benchmark::kMillisecond);

void BM_ListFileBytes(benchmark::State& state) {
  ListFile file;
  // DoNotOptimize keeps the encoded bytes from being discarded; no file is written here.
  for (auto _ : state) benchmark::DoNotOptimize(md::ListFileBytes(file.List()));
}
BENCHMARK(BM_ListFileBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
