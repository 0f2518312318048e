// The postcode dictionary on a national-size file: about 124,000 lines made of the Tokyo
// file (TARVEX_DATA or /work/shared/data) repeated with other codes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "forms/postcode/national_file.h"
#include "forms/postcode/postcode_record.h"
#include "forms/postcode/rebuild.h"
#include "forms/postcode/register_postcode_forms.h"
#include "forms/postcode/tuubin.h"
#include "forms/postcode/vkru.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/lookup_memory.h"
#include "platform/files/paths.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/operator_input.h"
#include "platform/text/cp932.h"

namespace fs = std::filesystem;
using namespace tarvex;

namespace {

constexpr int kCopies = 32;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The Tokyo lines, each copy with its codes moved by 300,000 (kept within 1000000 to 9999999).
struct NationalFile {
  fs::path folder;
  std::vector<std::string> codes;  // every code written, for the lookups
  bool ready = false;
  double setupPeak = 0;  // the peak memory of the run once the file was made

  NationalFile() {
    const char* dir = std::getenv("TARVEX_DATA");
    std::ifstream in(std::string(dir != nullptr ? dir : "/work/shared/data") + "/13TOKYO.CSV",
                     std::ios::binary);
    if (!in) return;
    std::ostringstream tokyo;
    tokyo << in.rdbuf();
    std::vector<std::string> lines;
    std::istringstream split(tokyo.str());
    for (std::string line; std::getline(split, line);) lines.push_back(line);

    folder = fs::temp_directory_path() / "postcode_bench";
    fs::remove_all(folder);
    fs::create_directories(folder / "ubin");
    std::ofstream out(folder / "ubin" / "KEN_ALL.CSV", std::ios::binary);
    for (int copy = 0; copy < kCopies; ++copy) {
      for (const std::string& line : lines) {
        // Field 3 is the quoted code after the second comma.
        const std::size_t start = line.find(',', line.find(',') + 1) + 2;
        const long code = std::strtol(line.c_str() + start, nullptr, 10);
        char moved[16];
        std::snprintf(moved, sizeof moved, "%07ld", (code + copy * 300000L - 1000000L) % 9000000L + 1000000L);
        out << line.substr(0, start) << moved << line.substr(start + 7) << "\n";
        codes.emplace_back(moved);
      }
    }
    ready = true;
    text::DecodeCp932(tokyo.str());  // the code page tables are built once per run, before any timing
    setupPeak = PeakMegabytes();
  }
  ~NationalFile() {
    if (!folder.empty()) fs::remove_all(folder);
  }
};

NationalFile& National() {
  static NationalFile file;
  if (file.ready) files::SetDataFolder(file.folder);
  return file;
}

// The address search dialog, open on the scripted desktop installed.
postcode::TUUbin& OpenDialog() {
  Program::Forms().Reset();
  postcode::RegisterPostcodeForms(Program::Forms());
  auto& form = dynamic_cast<postcode::TUUbin&>(*Program::Forms().Get("TUUbin"));
  form.ShowModal();
  return form;
}

void BM_Rebuild(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  int written = 0;
  for (auto _ : state) {
    const postcode::RebuildResult result = postcode::RebuildDictionary(
        national.folder / "ubin" / "KEN_ALL.CSV", postcode::DictionaryPath(), Edition::Tarvex);
    written = result.written;
    if (result.status != postcode::RebuildStatus::Done) return state.SkipWithError("the rebuild failed");
  }
  state.counters["records"] = written;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["peak_over_setup_MB"] = PeakMegabytes() - national.setupPeak;
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same work done by a shell pipeline on the same file, for comparison in the same run:
// decode, take the code and the three address fields, sort stably by the code's value,
// encode back into code page 932.
void BM_RebuildByPipeline(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  const std::string command = "iconv -f CP932 -t UTF-8 '" + (national.folder / "ubin" / "KEN_ALL.CSV").string() +
                              "' | awk -F, '{ gsub(/\"/, \"\"); print $3 \",\" $7 $8 $9 }'"
                              " | LC_ALL=C sort -s -t, -k1,1n | iconv -f UTF-8 -t CP932 > '" +
                              (national.folder / "pipeline.out").string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("the pipeline failed");
  }
}
BENCHMARK(BM_RebuildByPipeline)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// The operator's way: ID, confirmation, the rebuild and the sorted table in the result list.
void BM_RebuildThroughDialog(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  postcode::TUUbin& form = OpenDialog();
  for (auto _ : state) {
    desktop.QueueInput("473016");
    desktop.QueueAnswer(desktop::Answer::Yes);
    desktop.QueueAnswer(desktop::Answer::Ok);
    forms::input::Click(*form.Label7);
  }
  state.counters["rows"] = form.VSFlexGrid1->Rows() - 1;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["peak_over_setup_MB"] = PeakMegabytes() - national.setupPeak;
  Program::Forms().Reset();
}
BENCHMARK(BM_RebuildThroughDialog)->Unit(benchmark::kMillisecond)->MinTime(3);

// The dictionary of the national file, rebuilt when missing.
void EnsureDictionary(const NationalFile& national) {
  if (!fs::exists(postcode::DictionaryPath())) {
    postcode::RebuildDictionary(national.folder / "ubin" / "KEN_ALL.CSV", postcode::DictionaryPath(),
                                Edition::Tarvex);
  }
}

// Lookups of codes picked at random from `codes`.
void TimeLookups(benchmark::State& state, const std::vector<std::string>& codes) {
  desktop::ScriptedDesktop desktop;  // a shared code takes the default answer
  desktop::ScopedDesktop installed(desktop);
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
  std::size_t found = 0;
  for (auto _ : state) {
    std::string code = codes[pick(random)];
    found += !postcode::LookupPostcode(code).empty();
  }
  state.counters["found"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// The codes of the file that name one place alone.
std::vector<std::string> OnePlaceCodes(const NationalFile& national) {
  std::map<std::string, int> places;
  for (const std::string& code : national.codes) ++places[code];
  std::vector<std::string> single;
  for (const auto& [code, count] : places) {
    if (count == 1) single.push_back(code);
  }
  return single;
}

// Every code of the file; the copies share many codes, and a shared code asks the operator.
void BM_Lookup(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  EnsureDictionary(national);
  TimeLookups(state, national.codes);
}
BENCHMARK(BM_Lookup)->Unit(benchmark::kMicrosecond);

// The codes of one place, whose lookups answer without a question: the lookup's own cost.
void BM_LookupOnePlace(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  EnsureDictionary(national);
  TimeLookups(state, OnePlaceCodes(national));
}
BENCHMARK(BM_LookupOnePlace)->Unit(benchmark::kMicrosecond);

// The same lookups within a run of work, as a batch run makes them: the dictionary found
// at the run's first lookup is read without a look at where it stands.
void BM_LookupOnePlaceInRun(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  EnsureDictionary(national);
  files::LookupRun run;
  TimeLookups(state, OnePlaceCodes(national));
}
BENCHMARK(BM_LookupOnePlaceInRun)->Unit(benchmark::kMicrosecond);

// What a lookup cannot do without, for comparison in the same run: one look at the
// dictionary where it stands (stat) and one read of a code's records from the file held
// open (pread), at random places.
void BM_LookupFloor(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  EnsureDictionary(national);
  const fs::path dictionary = postcode::DictionaryPath();
  const int fd = open(dictionary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return state.SkipWithError("the dictionary cannot be opened");
  const std::size_t length = postcode::PostcodeRecord::Length(Edition::Tarvex);
  const auto records = static_cast<std::size_t>(fs::file_size(dictionary)) / length;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(1, records - 2);
  std::string bytes(3 * length, '\0');
  for (auto _ : state) {
    struct stat info {};
    benchmark::DoNotOptimize(stat(dictionary.c_str(), &info));
    benchmark::DoNotOptimize(
        pread(fd, bytes.data(), bytes.size(), static_cast<off_t>((pick(random) - 1) * length)));
  }
  close(fd);
}
BENCHMARK(BM_LookupFloor)->Unit(benchmark::kMicrosecond);

// A search over the national file by town name through the dialog (32 hits, one per copy).
void BM_AddressSearch(benchmark::State& state) {
  NationalFile& national = National();
  if (!national.ready) return state.SkipWithError("13TOKYO.CSV not found");
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  postcode::TUUbin& form = OpenDialog();
  for (auto _ : state) {
    form.kzText3->SetText("本郷");
    forms::input::Click(*form.Command1);
  }
  state.counters["hits"] = form.VSFlexGrid1->Rows() - 1;
  Program::Forms().Reset();
}
BENCHMARK(BM_AddressSearch)->Unit(benchmark::kMillisecond);

// A national file of the most bytes a postcode file may have, made of the shortest lines a
// search for "0" finds ("0,0,0", 38 million of them, each repeating the fields of the line
// before it): the search stops at its 200,000th hit and says so, the rebuild counts the
// lines and refuses the file before it makes a row. Run last: the peak is the process's.
struct BareLinesFile {
  fs::path folder;
  BareLinesFile() {
    folder = fs::temp_directory_path() / "postcode_bench_bare";
    fs::remove_all(folder);
    fs::create_directories(folder / "ubin");
    std::ofstream out(folder / "ubin" / "KEN_ALL.CSV", std::ios::binary);
    const std::string chunk = [] {
      std::string lines;
      for (int i = 0; i < 4096; ++i) lines += "0,0,0\r\n";
      return lines;
    }();
    for (std::size_t written = 0; written + chunk.size() <= postcode::kMostPostcodeFileBytes;
         written += chunk.size()) {
      out << chunk;
    }
  }
  ~BareLinesFile() { fs::remove_all(folder); }
};

void BM_BareLinesThroughDialog(benchmark::State& state) {
  static BareLinesFile file;
  files::SetDataFolder(file.folder);
  desktop::ScriptedDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  postcode::TUUbin& form = OpenDialog();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      form.kzText3->SetText("0");
      forms::input::Click(*form.Command1);
    } else {
      desktop.QueueInput("473016");
      desktop.QueueAnswer(desktop::Answer::Yes);
      forms::input::Click(*form.Label7);
    }
  }
  if (form.VSFlexGrid1->Rows() != 1) state.SkipWithError("the file was not refused");
  state.counters["peak_MB"] = PeakMegabytes();
  Program::Forms().Reset();
}
BENCHMARK(BM_BareLinesThroughDialog)->ArgName("rebuild")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
