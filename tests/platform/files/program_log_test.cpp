#include "platform/files/program_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/program/program.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

using ProgramLogTest = FilesTest;

TEST_F(ProgramLogTest, IsNamedAfterTheProgramInTheDataFolder) {
  EXPECT_EQ(ProgramLog(), data_ / "tarvex.log");
  Program::SetEdition(Edition::Quilmar);
  EXPECT_EQ(ProgramLog(), data_ / "quilmar.log");
  Program::SetEdition(Edition::Tarvex);
}

// The log that reached its bound goes aside as the one before, replacing an older one; a
// line written then starts the new log. What is in the older one's place and cannot be
// replaced leaves the log to start anew where it is.
TEST_F(ProgramLogTest, KeepsItselfAndTheOneBeforeWithinTheBound) {
  const std::string full(kProgramLogBound, 'a');
  const std::string under(kProgramLogBound - 1, 'b');
  const std::string older = "older\n";
  enum class Before { kNothing, kOlderFile, kOlderFolder };
  struct Case {
    const char* what;
    std::optional<std::string> log;  // nothing: no log yet
    Before before;
    std::string logAfter;                    // with "line\n" written
    std::optional<std::string> olderAfter;   // nothing: no older log file
  };
  const Case cases[] = {
      {"no log yet", std::nullopt, Before::kNothing, "line\n", std::nullopt},
      {"a log under the bound", under, Before::kOlderFile, under + "line\n", older},
      {"a log at the bound", full, Before::kNothing, "line\n", full},
      {"a log past the bound, an older one there", full + "x", Before::kOlderFile, "line\n", full + "x"},
      {"a log at the bound, a folder in the older one's place", full, Before::kOlderFolder, "line\n",
       std::nullopt},
  };
  const fs::path log = data_ / "tarvex.log";
  const fs::path before = data_ / "tarvex.log.1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_);
    fs::create_directories(data_);
    if (c.log) MakeFile(log, *c.log);
    if (c.before == Before::kOlderFile) MakeFile(before, older);
    if (c.before == Before::kOlderFolder) fs::create_directories(before);
    {
      const Fd fd = OpenProgramLog();
      ASSERT_TRUE(fd);
      ASSERT_EQ(write(fd.get(), "line\n", 5), 5);
    }
    EXPECT_EQ(Contents(log), c.logAfter);
    if (c.olderAfter) {
      EXPECT_EQ(Contents(before), *c.olderAfter);
    } else {
      EXPECT_FALSE(fs::is_regular_file(before));
    }
    if (c.before == Before::kOlderFolder) {
      EXPECT_TRUE(fs::is_directory(before));
    }
  }
}

// A FIFO in the log's place is refused at once, never waited on for a reader.
TEST_F(ProgramLogTest, AFifoInItsPlaceIsRefused) {
  fs::create_directories(data_);
  ASSERT_EQ(mkfifo((data_ / "tarvex.log").c_str(), 0644), 0);
  EXPECT_FALSE(OpenProgramLog());
}

}  // namespace
}  // namespace tarvex::files
