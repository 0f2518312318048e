#include "platform/files/aside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/platform/files/files_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

using AsideTest = FilesTest;

// Each start that puts a damaged list aside keeps the copies made before.
TEST_F(AsideTest, EachCopyTakesTheFirstFreeNameAndNoneIsOverwritten) {
  const fs::path list = data_ / "TOOKRIDD.vkr";
  for (const char* contents : {"first", "second", "third"}) {
    MakeFile(list, contents);
    EXPECT_TRUE(KeepAside(list)) << contents;
  }
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak"), "first");
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak.1"), "second");
  EXPECT_EQ(Contents(data_ / "TOOKRIDD.vkr.bak.2"), "third");
  EXPECT_EQ(Contents(list), "third");  // a copy: the file itself stays for the loader

  // A name taken by anything, even a dangling link, is not free.
  fs::create_symlink(root_ / "nowhere", data_ / "TOOKRIDD.vkr.bak.3");
  EXPECT_EQ(KeepAside(list), data_ / "TOOKRIDD.vkr.bak.4");
}

// What cannot be copied (a folder in the file's place) is moved aside whole.
TEST_F(AsideTest, WhatCannotBeCopiedIsRenamed) {
  fs::create_directories(data_ / "okridatast.vkr" / "inner");
  MakeFile(data_ / "okridatast.vkr.bak", "older copy");
  EXPECT_EQ(KeepAside(data_ / "okridatast.vkr"), data_ / "okridatast.vkr.bak.1");
  EXPECT_FALSE(fs::exists(data_ / "okridatast.vkr"));
  EXPECT_TRUE(fs::is_directory(data_ / "okridatast.vkr.bak.1" / "inner"));
  EXPECT_EQ(Contents(data_ / "okridatast.vkr.bak"), "older copy");
}

// A FIFO or a device (here through a link) cannot be copied and is never read: it is
// moved aside as it is, in a child limited in time and memory so that a regression that
// waits on the FIFO or reads the device fails instead of holding the run.
TEST_F(AsideTest, AFifoOrADeviceIsMovedAsideUnread) {
  fs::create_directories(data_);
  ASSERT_EQ(mkfifo((data_ / "TOOKRIDD.vkr").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", data_ / "okridatast.vkr");
  for (const char* name : {"TOOKRIDD.vkr", "okridatast.vkr"}) {
    const test_support::ChildEnd end = test_support::RunLimited(
        256, 10, [&] { return KeepAside(data_ / name) == data_ / (std::string(name) + ".bak"); });
    EXPECT_TRUE(end.passed) << name << ": " << end.how;
    EXPECT_FALSE(fs::exists(fs::symlink_status(data_ / name))) << name;
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data_ / "TOOKRIDD.vkr.bak")));
  EXPECT_EQ(fs::read_symlink(data_ / "okridatast.vkr.bak"), "/dev/zero");
}

}  // namespace
}  // namespace tarvex::files
