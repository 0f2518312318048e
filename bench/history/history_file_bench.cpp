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
#include "platform/text/cp932.h"

namespace {

namespace fs = std::filesystem;
using tarvex::grid::Grid;
namespace md = tarvex::main_data;
using Clock = std::chrono::steady_clock;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "history_file_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

// Names, places and numbers as an office's waybills hold them: the parts combine into
// far more texts than the files hold rows, so that most of them come once.
struct Words {
  std::mt19937_64 random{46};
  std::vector<std::string> surnames{"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                                    "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水",
                                    "山崎", "森", "池田", "橋本", "阿部", "石川", "ヤマダ", "ｽｽﾞｷ", "髙橋", "ABC"};
  std::vector<std::string> given{"太郎", "花子", "一郎", "美咲", "健太", "陽子", "翔", "さくら", "大輔", "由美",
                                 "ｹﾝｼﾞ", "ナオミ", "商店", "物産", "工務店", "株式会社", "様", "Trading", "部長", "課長"};
  std::vector<std::string> cities{"東京都千代田区大手町", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅",
                                  "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北一条西", "宮城県仙台市青葉区中央",
                                  "広島県広島市中区基町", "京都府京都市下京区烏丸通", "神奈川県横浜市西区高島",
                                  "兵庫県神戸市中央区三宮町", "埼玉県さいたま市大宮区桜木町", "千葉県千葉市中央区富士見"};
  std::vector<std::string> buildings{"", "", "梅田ビル", "第二松本マンション", "ハイツ", "コーポ", "ﾚｼﾞﾃﾞﾝｽ", "荘"};

  std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(random() % n); }
  std::string Number(int low, int high) { return std::to_string(low + static_cast<int>(Pick(static_cast<std::size_t>(high - low + 1)))); }
  std::string Name() { return surnames[Pick(surnames.size())] + given[Pick(given.size())] + Number(1, 999); }
  std::string Postcode() { return Number(100, 999) + "-" + Number(1000, 9999); }
  std::string City() { return cities[Pick(cities.size())]; }
  std::string Block() { return Number(1, 30) + "丁目" + Number(1, 40) + "-" + Number(1, 20); }
  std::string Building() {
    const std::string name = buildings[Pick(buildings.size())];
    return name.empty() ? name : name + Number(101, 1505) + "号";
  }
  std::string Phone() { return "0" + Number(3, 99) + "-" + Number(100, 9999) + "-" + Number(1000, 9999); }
};

// One line as the program writes it: each field and a TAB (an empty one as a blank), then
// a blank and CR LF, in code page 932.
void WriteLine(std::ofstream& out, const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    line += field.empty() ? " " : field;
    line += '\t';
  }
  line += ' ';
  out << tarvex::text::EncodeCp932(line) << "\r\n";
}

// A postcode, a city, a block and a building, from fields[at] on.
void FillPlace(std::vector<std::string>& fields, std::size_t at, Words& words) {
  fields[at] = words.Postcode();
  fields[at + 1] = words.City();
  fields[at + 2] = words.Block();
  fields[at + 3] = words.Building();
}

// A history of `entries` entries, newest first, three rows each, columns 1 to 14.
void WriteHistory(const fs::path& path, int entries) {
  std::ofstream out(path, std::ios::binary);
  Words words;
  const char* labels[] = {"黒猫", "佐川ｸｰﾙ", "ゆうﾊﾟｯｸ", "日通", "西濃"};
  const char* items[] = {"衣類", "書籍", "雑貨・小物", "食品", "精密機器", "ワレモノ注意"};
  std::vector<std::string> fields(14);
  for (int k = 0; k < entries; ++k) {
    const int day = k / 1000;
    fields.assign(14, "");
    fields[0] = std::to_string(2010 + day / 365) + "年" + std::to_string(1 + day / 30 % 12) + "月" +
                std::to_string(1 + day % 28) + "日";
    fields[1] = words.Name();
    fields[2] = words.Pick(3) == 0 ? words.Name() : "";
    FillPlace(fields, 3, words);
    fields[7] = words.Phone();
    WriteLine(out, fields);
    fields.assign(14, "");
    fields[0] = labels[words.Pick(5)];
    fields[1] = words.Name();
    fields[2] = "様";
    FillPlace(fields, 3, words);
    fields[7] = words.Phone();
    WriteLine(out, fields);
    fields.assign(14, "");
    fields[0] = words.Number(1, 3) + "/3";
    fields[1] = items[words.Pick(6)];
    fields[2] = words.Pick(2) == 0 ? items[words.Pick(6)] : "";
    fields[7] = words.Pick(4) == 0 ? "=代引帯" + words.Number(8, 21) : "";
    fields[8] = "0";
    fields[9] = words.Number(1, 30) + "." + words.Number(0, 9);
    fields[10] = "1";
    fields[11] = words.Pick(4) == 0 ? words.Number(1, 99) + "," + words.Number(100, 999) : "";
    fields[12] = "0";
    WriteLine(out, fields);
  }
}

// A list of `rows` shipments, columns 1 to 50 as the shipment form fills them.
void WriteList(const fs::path& path, int rows) {
  std::ofstream out(path, std::ios::binary);
  Words words;
  std::vector<std::string> fields(50);
  for (int row = 0; row < rows; ++row) {
    fields.assign(50, "");
    // columns 1-8: the sender; 21-28: the recipient; 30, 32, 41-48: the rest
    for (const std::size_t at : {std::size_t{0}, std::size_t{20}}) {
      fields[at] = words.Name();
      fields[at + 1] = "様";
      fields[at + 2] = words.Phone();
      FillPlace(fields, at + 4, words);
    }
    fields[29] = "代引2010年03月25日帯12";
    fields[31] = words.Number(0, 1);
    fields[40] = "衣類";
    fields[41] = words.Pick(2) == 0 ? "雑貨・小物" : "";
    fields[46] = words.Number(1000, 99999);
    fields[47] = "1";
    WriteLine(out, fields);
  }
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
