// What a batch run asks of the system per sheet, counted with strace on the player run as
// a process of its own: a sheet writes its PDF and its display list and looks nothing up
// again that the run has found before (the printer-name file, the stock picture that is
// not there, the postcode dictionary that is not there, the output folder). Skipped
// where strace is missing or may not trace.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/forms/main/window/main_window_fixture.h"
#include "tests/support/test_data_folder.h"

namespace tarvex::carriers {
namespace {

namespace fs = std::filesystem;

const char* const kStrace = "/usr/bin/strace";

// The system calls a run made, by name, from strace's summary; nothing when the run or
// the trace failed.
std::optional<std::map<std::string, long>> CallsOf(const fs::path& summary) {
  std::ifstream in(summary);
  std::map<std::string, long> calls;
  for (std::string line; std::getline(in, line);) {
    // "% time  seconds  usecs/call  calls  [errors]  syscall": the counted rows.
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.empty() || std::isdigit(static_cast<unsigned char>(first[0])) == 0) continue;
    std::vector<std::string> rest;
    for (std::string field; fields >> field;) rest.push_back(field);
    if (rest.size() < 4 || rest.back() == "total") continue;
    calls[rest.back()] = std::stol(rest[2]);
  }
  if (calls.empty()) return std::nullopt;
  return calls;
}

class BatchSystemCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "no strace";
    if (std::system("/usr/bin/strace -qq -o /dev/null /bin/true") != 0)
      GTEST_SKIP() << "strace may not trace here";
    data_ = test_support::FreshTestDataFolder("batch_calls_");
    out_ = test_support::FreshFolderBeside(data_, "_out");
  }
  void TearDown() override {
    files::ResetDataFolder();
    fs::remove_all(data_);
    fs::remove_all(out_);
  }

  // The Yamato batch run over `rows` shipments, each to another postcode, on a data folder
  // that holds nothing else: the calls of the whole run, apart from those that hand work
  // between threads (futex) and manage memory.
  std::optional<std::map<std::string, long>> CallsOfABatchOf(int rows) {
    static const char* const kPostcodes[] = {"100-0005", "530-0001", "450-0002", "812-0011", "060-0005"};
    std::string list;
    for (int row = 1; row <= rows; ++row) {
      list += main_window::testing::ListLine({{1, "山田商店"},
                                              {5, "530-0001"},
                                              {6, "大阪府大阪市北区梅田"},
                                              {21, "受取人" + std::to_string(row)},
                                              {25, kPostcodes[row % 5]},
                                              {26, "東京都千代田区丸の内"},
                                              {41, "書籍"},
                                              {48, "1"}});
    }
    // Each run on a data folder of its own making, so that the two start alike.
    fs::remove_all(data_);
    fs::create_directories(data_);
    fs::remove_all(out_);
    std::ofstream(data_ / "TOOKRIDD9.vkr", std::ios::binary) << list;
    const fs::path script = out_.string() + ".play";
    std::ofstream(script) << "tick OKURISagawa.Check5\n"
                             "answer no \"クール伝票ですか\"\n"
                             "printer \"PDFファイル\"\n"
                             "click OKURISagawa.Command8\n"
                             "answer yes \"一括実行を実行してよろしいですか\"\n"
                             "answer ok \"一括印字処理を完了\"\n"
                             "click OKURIyamato2.Command1\n"
                             "expect-printed "
                          << rows << "\nclick OKURIyamato2.prend\n";
    const fs::path summary = out_.string() + ".calls";
    const pid_t child = fork();
    if (child == 0) {
      // LeakSanitizer cannot work under a tracer.
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", ((asan != nullptr ? std::string(asan) + ":" : "") + "detect_leaks=0").c_str(),
             1);
      execl(kStrace, kStrace, "-f", "-qq", "-c", "-o", summary.c_str(), TARVEX_PLAY_PROGRAM, "--data",
            data_.c_str(), "--out", out_.c_str(), script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return std::nullopt;
    std::optional<std::map<std::string, long>> calls = CallsOf(summary);
    fs::remove(script);
    fs::remove(summary);
    if (!calls) return std::nullopt;
    for (const char* name : {"futex", "brk", "mmap", "munmap", "mremap", "madvise", "mprotect"})
      calls->erase(name);
    return calls;
  }

  fs::path data_, out_;
};

TEST_F(BatchSystemCallsTest, ASheetWritesItsFilesAndLooksNothingUpAgain) {
  const auto ten = CallsOfABatchOf(10);
  const auto thirty = CallsOfABatchOf(30);
  ASSERT_TRUE(ten && thirty) << "the traced runs failed: see " << out_;
  long more = 0;
  std::string calls;
  for (const auto& [name, count] : *thirty) {
    const auto before = ten->find(name);
    const long added = count - (before == ten->end() ? 0 : before->second);
    more += added;
    if (added != 0) calls += " " + name + " " + std::to_string(static_cast<double>(added) / 20);
  }
  // Each of a sheet's two files: the name looked at, the temporary made, written, closed
  // and renamed.
  EXPECT_LE(more, 20 * 10) << "calls per sheet:" << calls;
}

}  // namespace
}  // namespace tarvex::carriers
