// The import of a code page 932 file of 20 fields a line into the batch list, headless:
// the read (from the press of ファイル読込 up to the captions) and the transfer of every row
// (from the press of セット through the main window's repaint of the batch list). The
// argument is the number of lines; peak_MB is the process's peak resident memory.
//
// BM_ReadAndTransferAgainstPythonCsv times the read and the transfer of a file beside
// Python's csv module reading the same file into lists (/usr/bin/python3, timed inside
// Python from the open to the last row), round after round; times_python is the median
// of the rounds' ratios. BM_PeakOfRead reads one file in a child process of its own and
// gives that child's peak resident memory; read is 1 when the rows reached the grid, 0
// when the read was refused. BM_PeakOfReplacingImport imports a file into the batch list
// and then another of as many other rows in place of them, in a child process of its own:
// peak_MB is the child's peak, held_MB what it held at the second セット and transfer_MB
// what that transfer took beyond it (its peak less held_MB).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

constexpr char kFileName[] = "shipments.csv";

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Line `line` of the shipments file: 20 fields, a quoted address with a comma in it.
std::string ShipmentLine(int line) {
  const std::string n = std::to_string(line);
  return "山田太郎" + n + ",株式会社山田" + ",03-3211-" + std::to_string(line % 10'000) + ",100000" +
         std::to_string(line % 10) + ",\"東京都千代田区丸の内" + n + ", 丸の内ビル\"" + ",5F,書籍,文房具" + "," +
         std::to_string(line % 50'000) + ",2,2010/3/5,14時,佐藤花子,06-6345-0002,5300001" +
         ",大阪府大阪市北区梅田,三丁目,衣類,要,ﾔﾏﾀﾞ\r\n";
}

// A fresh data folder, made the program's.
fs::path NewDataFolder() {
  std::string pattern = (fs::temp_directory_path() / "import_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  files::SetDataFolder(pattern);
  return pattern;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A shipments file of lines `first` to `last`.
void WriteShipments(const fs::path& path, int first, int last) {
  std::string text;
  for (int line = first; line <= last; ++line) text += ShipmentLine(line);
  WriteFile(path, text::EncodeCp932(text));
}

// A data folder of its own holding the shipments file of `lines` lines.
fs::path DataFolderWithFile(int lines) {
  const fs::path folder = NewDataFolder();
  WriteShipments(folder / kFileName, 1, lines);
  return folder;
}

// The program started headless with its main window shown, in batch mode.
main_window::OKURISagawa& StartMain() {
  forms::FormRegistry& registry = Program::Forms();
  registry.Reset();
  StartProgram(registry);
  registry.Main().Show();
  return dynamic_cast<main_window::OKURISagawa&>(registry.Main());
}

void Read(desktop::ScriptedDesktop& desktop, const fs::path& folder, import::csvtxt& window,
          const char* name = kFileName) {
  desktop.QueueFile((folder / name).string());
  if (!forms::input::Click(*window.Command1)) std::abort();
}

// The column map of the shipments file.
void Map(import::csvtxt& window) {
  const std::pair<int, int> map[] = {{14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 5}, {19, 6}, {8, 7},
                                     {9, 8},  {24, 9}, {12, 10}, {25, 11}, {26, 12}, {1, 13}, {3, 14}};
  for (const auto& [box, column] : map) window.Box(box).SetValue(column);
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

// The operator's session inside the import window: read, map, then セット, which closes the
// window; the main window's repaint follows. Gives the seconds of the read and of the
// transfer.
std::pair<double, double> ReadAndTransfer(desktop::ScriptedDesktop& desktop, const fs::path& folder, int lines) {
  double read = 0;
  Clock::time_point start;
  desktop.SetModalLoop([&](forms::Form& form) {
    auto* window = dynamic_cast<import::csvtxt*>(&form);
    if (window == nullptr) return;
    const Clock::time_point readStart = Clock::now();
    Read(desktop, folder, *window);
    read = Seconds(readStart);
    Map(*window);
    start = Clock::now();
    if (!forms::input::Click(*window->Command2)) std::abort();
  });
  main_window::OKURISagawa& main = StartMain();
  main.Check5->SetValue(1);  // answers the import question with its default, Yes
  const double transfer = Seconds(start);
  if (main.VSFlexGrid9->Rows() != lines + 1) std::abort();
  Program::Forms().Reset();
  desktop.SetModalLoop(nullptr);
  return {read, transfer};
}

void BM_TransferWithRepaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const fs::path folder = DataFolderWithFile(lines);
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  for (auto _ : state) state.SetIterationTime(ReadAndTransfer(desktop, folder, lines).second);
  state.counters["peak_MB"] = PeakMegabytes();
  fs::remove_all(folder);
}
BENCHMARK(BM_TransferWithRepaint)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Python's csv module reading the file into a list of rows, timed inside Python.
double PythonCsvSeconds(const fs::path& file) {
  const std::string command =
      "/usr/bin/python3 -c 'import csv, sys, time\n"
      "start = time.perf_counter()\n"
      "with open(sys.argv[1], encoding=\"cp932\", newline=\"\") as f:\n"
      "    rows = list(csv.reader(f))\n"
      "print(time.perf_counter() - start, len(rows))' '" +
      file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  double seconds = -1;
  long rows = 0;
  if (std::fscanf(pipe, "%lf %ld", &seconds, &rows) != 2) seconds = -1;
  pclose(pipe);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_ReadAndTransferAgainstPythonCsv(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const fs::path folder = DataFolderWithFile(lines);
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  std::vector<double> ratios, python, reads, transfers;
  for (auto _ : state) {
    const double pythonSeconds = PythonCsvSeconds(folder / kFileName);
    if (pythonSeconds <= 0) {
      state.SkipWithError("python3's csv did not run");
      break;
    }
    const auto [read, transfer] = ReadAndTransfer(desktop, folder, lines);
    state.SetIterationTime(read + transfer);
    ratios.push_back((read + transfer) / pythonSeconds);
    python.push_back(pythonSeconds);
    reads.push_back(read);
    transfers.push_back(transfer);
  }
  if (!ratios.empty()) {
    state.counters["python_ms"] = Median(python) * 1000;
    state.counters["read_ms"] = Median(reads) * 1000;
    state.counters["transfer_ms"] = Median(transfers) * 1000;
    state.counters["times_python"] = Median(ratios);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_ReadAndTransferAgainstPythonCsv)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Forks a child whose address space is limited, so that a run taking all memory fails
// instead of swapping; as fork, the child getting 0.
pid_t ForkLimited() {
  const pid_t child = fork();
  if (child == 0) {
    const rlim_t limit = rlim_t{8} << 30;
    const rlimit asLimit{limit, limit};
    setrlimit(RLIMIT_AS, &asLimit);
  }
  return child;
}

// Waits for the child: its exit code and its peak resident memory in MB; nothing when it
// did not exit.
std::optional<std::pair<int, double>> WaitForChild(pid_t child) {
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return std::nullopt;
  return std::pair{WEXITSTATUS(status), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Reads the file the folder holds in a child process under an address-space limit, so
// that a read taking all memory fails instead of swapping; gives the child's peak.
void PeakOfRead(benchmark::State& state, const std::string& bytes) {
  const fs::path folder = NewDataFolder();
  WriteFile(folder / kFileName, bytes);
  double peak = 0;
  bool read = false;
  for (auto _ : state) {
    const pid_t child = ForkLimited();
    if (child == 0) {
      desktop::ScriptedDesktop desktop;
      desktop::ScopedDesktop installed(desktop);
      StartMain();
      auto& window = dynamic_cast<import::csvtxt&>(*Program::Forms().Get("csvtxt"));
      window.ShowModal();
      Read(desktop, folder, window);
      _exit(window.VSFlexGrid1->Rows() > 2 ? 0 : 1);
    }
    const auto end = WaitForChild(child);
    if (!end) {
      state.SkipWithError("the child did not end (out of memory?)");
      break;
    }
    peak = end->second;
    read = end->first == 0;
  }
  state.counters["peak_MB"] = peak;
  state.counters["read"] = read ? 1 : 0;
  fs::remove_all(folder);
}

void BM_PeakOfRead_LineEnds10MB(benchmark::State& state) {
  PeakOfRead(state, std::string(10 << 20, '\n'));
}
BENCHMARK(BM_PeakOfRead_LineEnds10MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeakOfRead_Csv100MB(benchmark::State& state) {
  std::string bytes;
  for (int line = 1; bytes.size() < (std::size_t{100} << 20); ++line) bytes += text::EncodeCp932(ShipmentLine(line));
  PeakOfRead(state, bytes);
}
BENCHMARK(BM_PeakOfRead_Csv100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// The process's resident memory now and its peak, in MB (/proc/self/status).
double StatusMegabytes(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return 0;
  char line[256];
  double kib = 0;
  const std::string prefix = std::string(field) + ":";
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::string_view(line).starts_with(prefix)) kib = std::strtod(line + prefix.size(), nullptr);
  }
  std::fclose(status);
  return kib / 1024.0;
}

// Starts the peak resident memory again from what the process holds now.
void ResetPeak() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "we")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

void BM_PeakOfReplacingImport(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const fs::path folder = NewDataFolder();
  WriteShipments(folder / "first.csv", 1, lines);
  WriteShipments(folder / "second.csv", lines + 1, 2 * lines);
  struct Figures {
    double held = 0, transferPeak = 0;
    bool replaced = false;
  } figures;
  double peak = 0;
  for (auto _ : state) {
    int results[2];
    if (pipe(results) != 0) std::abort();
    const pid_t child = ForkLimited();
    if (child == 0) {
      desktop::ScriptedDesktop desktop;
      desktop::ScopedDesktop installed(desktop);
      Figures measured;
      int imports = 0;
      desktop.SetModalLoop([&](forms::Form& form) {
        auto* window = dynamic_cast<import::csvtxt*>(&form);
        if (window == nullptr) return;
        const bool second = imports++ == 1;
        Read(desktop, folder, *window, second ? "second.csv" : "first.csv");
        Map(*window);
        window->Check1->SetValue(0);  // in place of the batch list's rows
        if (second) {
          measured.held = StatusMegabytes("VmRSS");
          ResetPeak();
        }
        if (!forms::input::Click(*window->Command2)) std::abort();
        if (second) measured.transferPeak = StatusMegabytes("VmHWM");
      });
      main_window::OKURISagawa& main = StartMain();
      main.Check5->SetValue(1);  // answers the import question with its default, Yes
      if (!forms::input::Click(*main.Command53)) std::abort();
      measured.replaced = main.VSFlexGrid9->Rows() == lines + 1 &&
                          main.VSFlexGrid9->TextMatrix(1, 21) == "山田太郎" + std::to_string(lines + 1);
      if (write(results[1], &measured, sizeof measured) != sizeof measured) _exit(2);
      _exit(0);
    }
    close(results[1]);
    if (read(results[0], &figures, sizeof figures) != sizeof figures) figures = {};
    close(results[0]);
    const auto end = WaitForChild(child);
    if (!end) {
      state.SkipWithError("the child did not end (out of memory?)");
      break;
    }
    peak = end->second;
  }
  state.counters["peak_MB"] = peak;
  state.counters["held_MB"] = figures.held;
  state.counters["transfer_MB"] = figures.transferPeak - figures.held;
  state.counters["replaced"] = figures.replaced ? 1 : 0;
  fs::remove_all(folder);
}
BENCHMARK(BM_PeakOfReplacingImport)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
