#include "platform/files/aside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/files/fault.h"
#include "tests/platform/files/files_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

using AsideTest = FilesTest;

// Each start that puts a damaged list aside keeps those it put aside before: the file
// goes to the first free name, none is replaced.
TEST_F(AsideTest, EachFileAsideTakesTheFirstFreeNameAndNoneIsReplaced) {
  const fs::path list = data_ / "TOOKRIDD.vkr";
  for (const char* contents : {"first", "second", "third"}) {
    MakeFile(list, contents);
    EXPECT_TRUE(KeepAside(list)) << contents;
    EXPECT_FALSE(fs::exists(list)) << contents;  // moved, so that no save lands on it
  }
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak"), "first");
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak.1"), "second");
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak.2"), "third");

  // A name taken by anything, even a dangling link, is not free.
  fs::create_symlink(root_ / "nowhere", data_ / "TOOKRIDD.vkr.bak.3");
  MakeFile(list, "fourth");
  EXPECT_EQ(KeepAside(list), data_ / "TOOKRIDD.vkr.bak.4");
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak.4"), "fourth");

  // Nothing there, nothing put aside.
  std::string error;
  EXPECT_FALSE(KeepAside(list, &error));
  EXPECT_NE(error.find("TOOKRIDD.vkr.bak"), std::string::npos) << error;
}

// Where the file system cannot rename without replacing, the file goes aside by a link;
// where it cannot link either, by a plain rename to a name seen free. Either way a name
// taken is passed over and nothing is replaced, so no later save lands on the file.
TEST_F(AsideTest, AFileGoesAsideWhereTheFileSystemLacksRenameOrLinks) {
  // Two tries each: the first name, taken, and the next.
  const std::vector<Fault> noRename = {{FaultPoint::kNoReplaceRename, 1, EINVAL},
                                       {FaultPoint::kNoReplaceRename, 2, EINVAL}};
  std::vector<Fault> noLinks = noRename;
  noLinks.insert(noLinks.end(), {{FaultPoint::kLink, 1, EPERM}, {FaultPoint::kLink, 2, EPERM}});
  const std::pair<const char*, std::vector<Fault>> ways[] = {{"linked", noRename}, {"renamed to a free name", noLinks}};
  const fs::path list = data_ / "TOOKRIDD9.vkr";
  for (const auto& [way, faults] : ways) {
    SCOPED_TRACE(way);
    MakeFile(data_ / "TOOKRIDD9.vkr.bak", "older copy");
    MakeFile(list, way);
    InjectFaults(faults);
    // The first name is taken: each way answers EEXIST for it, and the next is tried.
    EXPECT_EQ(KeepAside(list), data_ / "TOOKRIDD9.vkr.bak.1");
    EXPECT_FALSE(FaultPending()) << "the way was not taken";
    ClearFault();
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(Contents(data_ / "TOOKRIDD9.vkr.bak"), "older copy");
    EXPECT_EQ(Contents(data_ / "TOOKRIDD9.vkr.bak.1"), way);
    fs::remove(data_ / "TOOKRIDD9.vkr.bak.1");
  }
}

// A folder in the file's place is moved aside whole.
TEST_F(AsideTest, AFolderIsMovedAsideWhole) {
  fs::create_directories(data_ / "okridatast.vkr" / "inner");
  MakeFile(data_ / "okridatast.vkr.bak", "older copy");
  EXPECT_EQ(KeepAside(data_ / "okridatast.vkr"), data_ / "okridatast.vkr.bak.1");
  EXPECT_FALSE(fs::exists(data_ / "okridatast.vkr"));
  EXPECT_TRUE(fs::is_directory(data_ / "okridatast.vkr.bak.1" / "inner"));
  EXPECT_EQ(Contents(data_ / "okridatast.vkr.bak"), "older copy");
}

// Nothing put aside is read: a FIFO, a device (here through a link) and a file larger than
// the memory are moved aside as they are, in a child limited in time and memory so that a
// regression that waits on the FIFO or reads the device or the file fails instead of
// holding the run.
TEST_F(AsideTest, AFifoADeviceOrAFileLargerThanTheMemoryIsMovedAsideUnread) {
  fs::create_directories(data_);
  ASSERT_EQ(mkfifo((data_ / "TOOKRIDD.vkr").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", data_ / "okridatast.vkr");
  // Sparse: 3 GB that take no disk.
  MakeFile(data_ / "TOOKRIDD9.vkr");
  ASSERT_EQ(truncate((data_ / "TOOKRIDD9.vkr").c_str(), off_t{3} << 30), 0);
  for (const char* name : {"TOOKRIDD.vkr", "okridatast.vkr", "TOOKRIDD9.vkr"}) {
    const test_support::ChildEnd end = test_support::RunLimited(
        256, 10, [&] { return KeepAside(data_ / name) == data_ / (std::string(name) + ".bak"); });
    EXPECT_TRUE(end.passed) << name << ": " << end.how;
    EXPECT_FALSE(fs::exists(fs::symlink_status(data_ / name))) << name;
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data_ / "TOOKRIDD.vkr.bak")));
  EXPECT_EQ(fs::read_symlink(data_ / "okridatast.vkr.bak"), "/dev/zero");
  EXPECT_EQ(fs::file_size(data_ / "TOOKRIDD9.vkr.bak"), std::uintmax_t{3} << 30);
}

}  // namespace
}  // namespace tarvex::files
