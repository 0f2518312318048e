// A full disk, a broken disk or a kill at each step of a rewrite: the file is always
// the old one or the new one, whole, and what a kill leaves behind goes at the next start.
#include "platform/files/fault.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/record_file.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

struct FaultCase {
  const char* fault;
  bool newFile;    // the new contents are in place although the write reports a failure
  int pieces = 1;  // the new contents written as one piece or as several, each its own write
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

// Writes kNew over the file in `pieces` pieces of about the same size.
bool WriteNew(const fs::path& file, int pieces, std::string* error = nullptr) {
  if (pieces == 1) return WriteFileAtomic(file, kNew, error);
  return WriteFileAtomic(
      file,
      [pieces](const PutBytes& put) {
        const std::size_t size = kNew.size() / static_cast<std::size_t>(pieces);
        for (std::size_t at = 0; at < kNew.size(); at += size) {
          if (!put(std::string_view(kNew).substr(at, size))) return false;
        }
        return true;
      },
      error);
}

TEST_P(FaultTest, AFailedStepLeavesTheOldFileOrTheNewOneAndSaysSo) {
  const fs::path file = data_ / "okri.vkr";
  MakeFile(file, kOld);
  const std::optional<Fault> fault = ParseFault(GetParam().fault);
  ASSERT_TRUE(fault);
  InjectFault(*fault);
  std::string error;
  EXPECT_FALSE(WriteNew(file, GetParam().pieces, &error));
  EXPECT_FALSE(FaultPending());
  EXPECT_NE(error.find(std::strerror(fault->error)), std::string::npos) << error;
  EXPECT_TRUE(Contents(file) == (GetParam().newFile ? kNew : kOld)) << "not the whole old or new file";
  EXPECT_EQ(Entries(), 1u) << "a temporary file was left";
  // The fault fires once: the next save goes through.
  EXPECT_TRUE(WriteNew(file, GetParam().pieces, &error)) << error;
  EXPECT_TRUE(Contents(file) == kNew);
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
        WriteNew(file, GetParam().pieces);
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
                                           FaultCase{"sync:2:EIO", true},
                                           // the second and the last of three pieces
                                           FaultCase{"write:2:ENOSPC", false, 3}, FaultCase{"write:3:EIO", false, 3}));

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
