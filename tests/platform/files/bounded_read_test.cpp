#include "platform/files/bounded_read.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/platform/files/files_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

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
