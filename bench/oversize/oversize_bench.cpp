// What meeting a file larger than its reader takes costs the program: each file an
// operator or another program can put into the data folder replaced by a file of 3 GB
// (sparse: it takes no disk), the program run by the player as a process of its own under
// a 2 GB address-space limit, as a small office machine leaves it, through the operator's
// script that makes it read the file. Wall time of the process, and peak_MB, its peak
// resident memory; passed is 1 when every check of the script held (the file refused with
// its reader's message or put aside, the program going on to the Close button).
//
// TARVEX_PLAY names another build's tarvex-play to measure (an earlier one, for figures
// before a change); by default this build's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/oversize_readers.h"
#include "tests/support/limited_child.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvex::test_support;


void BM_OversizeFile(benchmark::State& state, const oversize::Reader& reader) {
  const char* other = std::getenv("TARVEX_PLAY");
  const std::string program = other != nullptr ? other : TARVEX_PLAY_PROGRAM;
  const fs::path data = fs::temp_directory_path() / "oversize_bench";
  const fs::path out = fs::temp_directory_path() / "oversize_bench_out";
  ChildEnd end;
  for (auto _ : state) {
    fs::remove_all(data);
    fs::remove_all(out);
    fs::create_directories(data);
    oversize::MakeDataFolder(data);
    oversize::WriteFile(data / reader.file, "");
    if (truncate((data / reader.file).c_str(), static_cast<off_t>(oversize::kThreeGigabytes)) != 0) {
      state.SkipWithError("cannot make the file");
      break;
    }
    end = RunProgramLimited({program, "--data", data.string(), "--out", out.string(), "--today", "2010-03-05",
                             (fs::path(TARVEX_OVERSIZE_SCRIPTS) / reader.script).string()},
                            oversize::kAddressSpaceMiB, 600);
    state.SetIterationTime(end.seconds);
  }
  state.counters["peak_MB"] = static_cast<double>(end.peakKiB) / 1024.0;
  state.counters["passed"] = end.passed ? 1 : 0;
  fs::remove_all(data);
  fs::remove_all(out);
}

}  // namespace

int main(int argc, char** argv) {
  for (const oversize::Reader& reader : oversize::kReaders) {
    benchmark::RegisterBenchmark(("BM_OversizeFile/" + std::string(reader.file)).c_str(), BM_OversizeFile,
                                 reader)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
