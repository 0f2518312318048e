#include "platform/files/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

using FileIdentityTest = FilesTest;

// Gives the file at `path` the modification time of `identity`, moved on by `nanoseconds`.
void SetTime(const fs::path& path, const FileIdentity& identity, long nanoseconds = 0) {
  const timespec time{static_cast<time_t>(identity.modifiedSeconds),
                      static_cast<long>(identity.modifiedNanoseconds) + nanoseconds};
  const timespec times[2] = {time, time};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Two looks at a path: the same file unchanged; the same file written in place (another
// time by a nanosecond, or another size at the same time); another file put in its place
// by a rename, of the same size and time.
TEST_F(FileIdentityTest, TellsTheSameFileUnchangedFromOneChangedAndFromAnother) {
  const fs::path path = data_ / "vkrubin.dic";
  struct Case {
    const char* what;
    std::function<void(const FileIdentity&)> change;
    bool sameFile;
    bool unchanged;
  };
  const Case cases[] = {
      {"untouched", [](const FileIdentity&) {}, true, true},
      {"written in place, a nanosecond later",
       [&](const FileIdentity& before) {
         MakeFile(path, "ABCD");
         SetTime(path, before, before.modifiedNanoseconds < 999999999 ? 1 : -1);
       },
       true, false},
      {"grown at the same time",
       [&](const FileIdentity& before) {
         MakeFile(path, "abcde");
         SetTime(path, before);
       },
       true, false},
      {"replaced by another of the same size and time",
       [&](const FileIdentity& before) {
         const fs::path other = data_ / "new.dic";
         MakeFile(other, "wxyz");
         SetTime(other, before);
         fs::rename(other, path);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeFile(path, "abcd");
    const std::optional<FileIdentity> before = FileIdentity::At(path);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 4);
    c.change(*before);
    const std::optional<FileIdentity> after = FileIdentity::At(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->SameFile(*before), c.sameFile);
    EXPECT_EQ(*after == *before, c.unchanged);
  }
}

// A link is followed, or looked at itself; an open file is the one at its path.
TEST_F(FileIdentityTest, ALinkIsFollowedOrLookedAtItself) {
  const fs::path path = data_ / "stock.bmp";
  MakeFile(path, "BM");
  fs::create_symlink(path, data_ / "link.bmp");
  const std::optional<FileIdentity> file = FileIdentity::At(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(FileIdentity::At(data_ / "link.bmp"), file);
  EXPECT_FALSE(FileIdentity::AtEntry(data_ / "link.bmp")->SameFile(*file));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(FileIdentity::OfOpen(fd), file);
  close(fd);
  EXPECT_EQ(FileIdentity::At(data_ / "missing.bmp"), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace tarvex::files
