// A full disk, a broken disk or a kill at each step of a rewrite: the file is always
// the old one or the new one, whole, and what a kill leaves behind goes at the next start.
#include "platform/files/fault.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/record_file.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

struct FaultCase {
  const char* fault;
  bool newFile;  // the new contents are in place although the write reports a failure
};

class FaultTest : public FilesTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void TearDown() override {
    ClearFault();
    FilesTest::TearDown();
  }
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(data_), {})); }
};

const std::string kOld = "old records";
const std::string kNew(300000, 'n');

TEST_P(FaultTest, AFailedStepLeavesTheOldFileOrTheNewOneAndSaysSo) {
  const fs::path file = data_ / "okri.vkr";
  MakeFile(file, kOld);
  const std::optional<Fault> fault = ParseFault(GetParam().fault);
  ASSERT_TRUE(fault);
  InjectFault(*fault);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(file, kNew, &error));
  EXPECT_NE(error.find(std::strerror(fault->error)), std::string::npos) << error;
  EXPECT_TRUE(Contents(file) == (GetParam().newFile ? kNew : kOld)) << "not the whole old or new file";
  EXPECT_EQ(Entries(), 1u) << "a temporary file was left";
  // The fault fires once: the next save goes through.
  EXPECT_TRUE(WriteFileAtomic(file, kNew, &error)) << error;
}

TEST_P(FaultTest, AKillLeavesTheOldFileOrTheNewOneAndTheNextStartTidiesUp) {
  const fs::path file = data_ / "okri.vkr";
  MakeFile(file, kOld);
  std::string text = GetParam().fault;
  text = text.substr(0, text.rfind(':')) + ":kill";
  const std::optional<Fault> fault = ParseFault(text);
  ASSERT_TRUE(fault);
  EXPECT_EXIT(
      {
        InjectFault(*fault);
        WriteFileAtomic(file, kNew);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  const std::string now = Contents(file);
  EXPECT_TRUE(now == kOld || now == kNew) << now.size() << " bytes";
  RemoveLeftTemporaries(data_);
  EXPECT_EQ(Entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachStep, FaultTest,
                         ::testing::Values(FaultCase{"write:1:ENOSPC", false}, FaultCase{"write:1:EIO", false},
                                           FaultCase{"sync:1:EIO", false}, FaultCase{"rename:1:EIO", false},
                                           // the folder's flush, after the rename
                                           FaultCase{"sync:2:EIO", true}));

TEST(FaultText, OnlyTheStepsCountsAndErrorsItKnows) {
  const std::optional<Fault> kill = ParseFault("rename:2:kill");
  ASSERT_TRUE(kill);
  EXPECT_EQ(kill->point, FaultPoint::kRename);
  EXPECT_EQ(kill->nth, 2);
  EXPECT_EQ(kill->error, 0);
  for (const char* bad : {"", "write", "write:0:EIO", "write:1", "write:x:EIO", "seek:1:EIO", "write:1:EPERM"})
    EXPECT_FALSE(ParseFault(bad)) << bad;
}

class RecordFileSaveTest : public FilesTest {
 protected:
  void TearDown() override {
    ClearFault();
    FilesTest::TearDown();
  }
};

// A save of several records is one rewrite: a failure leaves none of them.
TEST_F(RecordFileSaveTest, ASaveThatFailsLeavesEveryRecordAsItWas) {
  const fs::path path = data_ / "okriichi.vkr";
  MakeFile(path, std::string(20, 'a') + std::string(20, 'b') + std::string(20, 'c'));
  auto file = RecordFile::Open(path, 20, 204);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Put(1, "x"));
  ASSERT_TRUE(file->Put(3, "z"));
  InjectFault({FaultPoint::kSync, 1, ENOSPC});
  EXPECT_FALSE(file->Save());
  EXPECT_EQ(Contents(path), std::string(20, 'a') + std::string(20, 'b') + std::string(20, 'c'));
  ASSERT_TRUE(file->Save());
  EXPECT_EQ(Contents(path), "x" + std::string(19, '\0') + std::string(20, 'b') + "z" + std::string(19, '\0'));
}

}  // namespace
}  // namespace tarvex::files
