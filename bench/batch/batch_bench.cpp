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

#include "forms/main/main_data/list_files.h"
#include "platform/files/paths.h"
#include "platform/grid/grid.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvex;

// Shipments as operators keep them: sender and recipient names, addresses in three
// lines, postcodes, telephones, goods, some with an amount to collect. The recipients'
// postcodes differ from row to row, so the main window checks each of them against the
// postcode dictionary.
void SetShipment(grid::Grid& list, int row) {
  static const char* const kSenders[] = {"山田商店", "株式会社髙橋工務店", "ｽｽﾞｷ物産", "有限会社　中村製作所"};
  static const char* const kRecipients[] = {"佐藤花子", "田中一郎", "渡辺　美咲", "伊藤ﾀﾛｳ", "小林　健"};
  static const char* const kCities[] = {"東京都千代田区丸の内", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅",
                                        "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北五条西"};
  static const char* const kPostcodes[] = {"100-0005", "530-0001", "450-0002", "812-0011", "060-0005"};
  static const char* const kGoods[] = {"書籍", "衣類", "雑貨・小物", "食品（常温）", "精密機器", "文房具"};
  const std::string n = std::to_string(row);
  auto set = [&](int col, const std::string& text) { list.SetTextMatrix(row, col, text); };
  set(0, n);
  set(1, kSenders[row % 4]);
  set(2, "発送係" + std::to_string(row % 7));
  set(3, "06-6345-" + std::to_string(1000 + row % 9000));
  set(5, "530-0001");
  set(6, "大阪府大阪市北区梅田");
  set(7, "三丁目" + std::to_string(1 + row % 9) + "番" + std::to_string(1 + row % 20) + "号");
  set(8, "梅田ビル" + std::to_string(1 + row % 30) + "階");
  set(21, kRecipients[row % 5]);
  set(22, "様");
  set(23, "03-" + std::to_string(3000 + row % 6000) + "-" + std::to_string(1000 + row % 9000));
  set(25, kPostcodes[row % 5]);
  set(26, kCities[row % 5]);
  set(27, std::to_string(1 + row % 5) + "丁目" + std::to_string(1 + row % 12) + "番" + std::to_string(1 + row % 30) + "号");
  set(28, row % 3 == 0 ? "" : "マンション" + std::to_string(100 + row % 900) + "号室");
  for (int col = 41; col <= 41 + row % 3; ++col) set(col, kGoods[(row + col) % 6]);
  if (row % 4 == 0) set(47, std::to_string(1000 + (row * 7919) % 90'000));
  set(48, "1");
}

// A data folder holding the batch list.
fs::path MakeDataFolder(int rows) {
  std::string pattern = (fs::temp_directory_path() / "batch_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  files::SetDataFolder(pattern);
  grid::Grid list;
  main_data::SetUpBatchList(list);
  list.SetRows(rows + 1);
  for (int row = 1; row <= rows; ++row) SetShipment(list, row);
  if (!main_data::SaveBatchList(list, main_data::BatchListPath()).ok) std::abort();
  return pattern;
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
