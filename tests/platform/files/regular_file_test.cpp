#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/files/files_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

using RegularFileTest = FilesTest;

TEST_F(RegularFileTest, ReadingAMissingFileSaysWhy) {
  std::string error;
  EXPECT_EQ(ReadFile(data_ / "missing.txt", &error), std::nullopt);
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

// Only a regular file is read. A FIFO without a writer would hold the program at the
// open, a device would give bytes until memory runs out: each is refused at once, also
// through a link, in a child limited in time and memory so that a regression fails.
TEST_F(RegularFileTest, OnlyARegularFileIsRead) {
  const fs::path fifo = data_ / "TOOKRIDD.vkr";
  fs::create_directories(data_);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", data_ / "okridatast.vkr");
  struct Case {
    fs::path path;
    int errnoValue;
  };
  const std::vector<Case> cases = {
      {fifo, EINVAL},
      {"/dev/zero", EINVAL},
      {"/dev/urandom", EINVAL},
      {data_ / "okridatast.vkr", EINVAL},
      {data_, EISDIR},
  };
  for (const Case& c : cases) {
    const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] {
      std::string error;
      const bool refused = !ReadFile(c.path, &error).has_value() && errno == c.errnoValue;
      // Opened to be read and written (as the lock file is), it is refused the same way.
      std::string openError;
      const bool notOpened = !OpenRegularFile(c.path, O_RDWR | O_CREAT, &openError) && errno == c.errnoValue;
      return refused && notOpened && error.find(c.path.filename().string()) != std::string::npos &&
             openError == error;
    });
    EXPECT_TRUE(end.passed) << c.path << ": " << end.how;
  }
}

// A limit reads the first bytes only; a file whose size says nothing (as /proc's files)
// is read to its end.
TEST_F(RegularFileTest, ALimitReadsTheFirstBytes) {
  const fs::path file = data_ / "in.csv";
  MakeFile(file, "0123456789");
  EXPECT_EQ(ReadFile(file, nullptr, 4), "0123");
  EXPECT_EQ(ReadFile(file, nullptr, 0), "");
  EXPECT_EQ(ReadFile(file, nullptr, 11), "0123456789");
  const std::optional<std::string> status = ReadFile("/proc/self/status");
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(status->find("VmRSS"), std::string::npos);
  EXPECT_EQ(ReadFile("/proc/self/status", nullptr, 5), "Name:");
}

// A regular file is opened without waiting, but its descriptor then waits as any other
// does, so that a read or a write of a file on a network share waits for the share
// instead of failing with EAGAIN; the way it was opened stays as asked.
TEST_F(RegularFileTest, ARegularFilesDescriptorWaits) {
  const fs::path file = data_ / "okri.vkr";
  for (const int flags : {O_RDWR | O_CREAT, O_RDONLY, O_RDWR | O_APPEND}) {
    const Fd opened = OpenRegularFile(file, flags);
    ASSERT_TRUE(opened) << flags;
    const int status = fcntl(opened.get(), F_GETFL);
    EXPECT_EQ(status & O_NONBLOCK, 0) << flags;
    EXPECT_EQ(status & (O_ACCMODE | O_APPEND), flags & (O_ACCMODE | O_APPEND)) << flags;
  }
}

using BoundedReadTest = FilesTest;

// A file is read whole up to the most its reader takes; a byte more is refused, with the
// path, and so is a file whose size says less than it holds (a file of /proc, as one that
// grows while it is read).
TEST_F(BoundedReadTest, AFileLargerThanItsReaderTakesIsRefused) {
  MakeFile(data_ / "list.vkr", "12345");
  struct Case {
    fs::path path;
    std::size_t most;
    bool read;
  };
  const Case cases[] = {
      {data_ / "list.vkr", 5, true},
      {data_ / "list.vkr", 4, false},
      {data_ / "list.vkr", 0, false},
      {"/proc/self/status", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string() + " within " + std::to_string(c.most));
    std::string error;
    const std::optional<std::string> bytes = ReadFileWithin(c.path, c.most, &error);
    EXPECT_EQ(bytes.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(*bytes, "12345");
    } else {
      EXPECT_EQ(errno, EFBIG);
      EXPECT_EQ(error, c.path.string() + ": " + std::strerror(EFBIG));
    }
  }
  // A file that is not there is missing, not too large.
  EXPECT_FALSE(ReadFileWithin(data_ / "missing.vkr", 5));
  EXPECT_EQ(errno, ENOENT);
}

// A file of 3 GB (sparse: it takes no disk) is refused from its size, in a child whose
// address space could not hold a byte of it, and quickly: nothing is read.
TEST_F(BoundedReadTest, AFileOfAnySizeIsRefusedFromItsSizeAlone) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  MakeFile(data_ / "big.vkr");
  ASSERT_EQ(truncate((data_ / "big.vkr").c_str(), off_t{3} << 30), 0);
  const test_support::ChildEnd end = test_support::RunLimited(
      256, 10, [&] { return !ReadFileWithin(data_ / "big.vkr", std::size_t{1} << 30) && errno == EFBIG; });
  EXPECT_TRUE(end.passed) << end.how;
}

}  // namespace
}  // namespace tarvex::files
