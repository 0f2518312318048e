// SIGTERM and SIGHUP sent to the real tarvex on a virtual X screen: the program closes as
// the close box would, without its question, and leaves the history written and the
// lists and settings as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/test_data_folder.h"
#include "tests/support/under_ci.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kScenarios = TARVEX_SCENARIOS;

// The file's bytes and its inode: a save rewrites a file through a new one, so even a save
// of the same bytes shows.
struct FileState {
  std::string bytes;
  ino_t inode = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const fs::path& path) {
  struct stat status {};
  return {test_support::ReadBytes(path), ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0};
}

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The process holding an flock on the file, read from /proc/locks; nothing while nobody
// does. Looking never takes the lock, so the program cannot find its folder busy.
std::optional<pid_t> LockHolder(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    long pid = 0;
    fields >> number >> kind >> mode >> access >> pid >> device;
    if (kind != "FLOCK") continue;
    const std::size_t colon = device.rfind(':');
    if (colon != std::string::npos && device.substr(colon + 1) == std::to_string(status.st_ino))
      return static_cast<pid_t>(pid);
  }
  return std::nullopt;
}

class ProgramSignalTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) TARVEX_SKIP_OUTSIDE_CI("xvfb-run is not installed");
    folder_ = test_support::FreshTestDataFolder("program_");
    // A list, the settings and a history; no batch list, which only the Close button
    // would make.
    fs::copy_file(kScenarios / "data" / "TOOKRIDD.vkr", folder_ / "TOOKRIDD.vkr");
    fs::copy_file(kScenarios / "data" / "okriichi.vkr", folder_ / "okriichi.vkr");
    fs::copy_file(kScenarios / "history" / "okridatast.vkr", folder_ / "okridatast.vkr");
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(-child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Starts tarvex on the data folder under xvfb-run, in a process group of its own.
  void Start() {
    const std::string log = (folder_.parent_path() / (folder_.filename().string() + ".log")).string();
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      ::setpgid(0, 0);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      const std::string data = folder_.string();
      ::execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", TARVEX_EXECUTABLE, "--data",
               data.c_str(), "--today", "2010-03-05", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(child_, child_);
  }

  // xvfb-run's exit status, which is the program's; nothing when it did not end in time.
  std::optional<int> Wait(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = 0;
        return status;
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  fs::path folder_;
  pid_t child_ = 0;
};

TEST_P(ProgramSignalTest, ClosesAsTheCloseBoxWouldWithoutItsQuestion) {
  const FileState list = StateOf(folder_ / "TOOKRIDD.vkr");
  const FileState settings = StateOf(folder_ / "okriichi.vkr");
  const FileState history = StateOf(folder_ / "okridatast.vkr");

  Start();
  // The main window has loaded once it holds the folder's lock.
  std::optional<pid_t> program;
  for (auto end = std::chrono::steady_clock::now() + 120s;
       !program && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(100ms);
    program = LockHolder(folder_ / "okuril.lan");
    int status = 0;
    ASSERT_NE(::waitpid(child_, &status, WNOHANG), child_) << "the program ended by itself";
  }
  ASSERT_TRUE(program) << "the main window never took the folder's lock";
  ASSERT_EQ(::kill(*program, GetParam()), 0);

  const std::optional<int> status = Wait(120s);
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;

  // The lock record and the history were written (the history as it was read, through a
  // new file); the list and the settings were not, and the batch list was not made.
  EXPECT_EQ(test_support::ReadBytes(folder_ / "okuril.lan"), std::string(20, ' '));
  const FileState historyAfter = StateOf(folder_ / "okridatast.vkr");
  EXPECT_EQ(historyAfter.bytes, history.bytes);
  EXPECT_NE(historyAfter.inode, history.inode);
  EXPECT_EQ(StateOf(folder_ / "TOOKRIDD.vkr"), list);
  EXPECT_EQ(StateOf(folder_ / "okriichi.vkr"), settings);
  EXPECT_FALSE(fs::exists(folder_ / "TOOKRIDD9.vkr"));
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, ProgramSignalTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(param.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

}  // namespace
}  // namespace tarvex
