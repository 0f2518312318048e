#include "platform/files/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files/text_record.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public FilesTest {
 protected:
  std::unique_ptr<RecordFile> OpenRecords(const char* name, std::size_t length) {
    std::string error;
    std::unique_ptr<RecordFile> file = RecordFile::Open(data_ / name, length, 204, &error);
    EXPECT_NE(file, nullptr) << error;
    return file;
  }
};

// A missing file is created empty; a read-only
// file reads as any other and refuses the save, untouched.
TEST_F(RecordFileTest, OpensForReadingOnly) {
  auto created = OpenRecords("new.dat", 20);
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(fs::exists(data_ / "new.dat"));
  EXPECT_EQ(created->Length(), 0u);
  EXPECT_EQ(created->RecordCount(), 0u);

  MakeFile(data_ / "okriichi.vkr", std::string(20, 'r'));
  fs::permissions(data_ / "okriichi.vkr", fs::perms(0444));
  auto readOnly = OpenRecords("okriichi.vkr", 20);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(readOnly->Get(1), std::string(20, 'r'));
  ASSERT_TRUE(readOnly->Put(1, "w"));
  std::string error;
  EXPECT_FALSE(readOnly->Save(&error));
  EXPECT_NE(error.find("okriichi.vkr"), std::string::npos) << error;
  EXPECT_EQ(Contents(data_ / "okriichi.vkr"), std::string(20, 'r'));

  MakeFile(data_ / "plain");
  EXPECT_EQ(RecordFile::Open(data_ / "plain" / "x.dat", 20, 204, &error), nullptr);
  EXPECT_NE(error.find("x.dat"), std::string::npos) << error;
  EXPECT_EQ(RecordFile::Open(data_ / "zero.dat", 0, 204, &error), nullptr);
  fs::create_directory(data_ / "folder.dat");
  EXPECT_EQ(RecordFile::Open(data_ / "folder.dat", 20, 204, &error), nullptr);
  // A link that leads nowhere is not made a file.
  fs::create_symlink(data_ / "nowhere.dat", data_ / "dangling.dat");
  error.clear();
  EXPECT_EQ(RecordFile::Open(data_ / "dangling.dat", 20, 204, &error), nullptr);
  EXPECT_NE(error.find("dangling.dat"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(data_ / "dangling.dat"));
  EXPECT_FALSE(fs::exists(data_ / "nowhere.dat"));
}

// A file is taken up to its most records and what another program may have written past
// them; a byte more is refused from its size, unread, and stays as it is.
TEST_F(RecordFileTest, AFileLargerThanItsRecordsCanMakeItIsRefused) {
  const std::size_t most = 3 * 20 + RecordFile::kBeyondRecords;
  MakeFile(data_ / "okriichi.vkr", std::string(most, 'r'));
  EXPECT_NE(RecordFile::Open(data_ / "okriichi.vkr", 20, 3), nullptr);
  MakeFile(data_ / "okriichi.vkr", std::string(most + 1, 'r'));
  std::string error;
  EXPECT_EQ(RecordFile::Open(data_ / "okriichi.vkr", 20, 3, &error), nullptr);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_NE(error.find("okriichi.vkr"), std::string::npos) << error;
  EXPECT_EQ(fs::file_size(data_ / "okriichi.vkr"), most + 1);
}

// A reader that needs only the first records reads those, whatever the file's length: a
// sparse file of 3 GB costs what its first records cost. A missing file is created empty
// as Open creates it, and what was read in part is never saved over the whole.
TEST_F(RecordFileTest, OnlyTheFirstRecordsOfAFileOfAnyLength) {
  const fs::path path = data_ / "dor00w.vkr";
  MakeFile(path, std::string(20, 'a') + std::string(20, 'b') + std::string(20, 'c'));
  fs::resize_file(path, std::uintmax_t{3} << 30);
  std::string error;
  const std::unique_ptr<RecordFile> file = RecordFile::OpenFirst(path, 20, 2, &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(file->Length(), 40u);
  EXPECT_EQ(file->Get(1), std::string(20, 'a'));
  EXPECT_EQ(file->Get(2), std::string(20, 'b'));
  EXPECT_EQ(file->Get(3), std::string(20, '\0'));
  ASSERT_TRUE(file->Put(1, "w"));
  EXPECT_FALSE(file->Save(&error));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(fs::file_size(path), std::uintmax_t{3} << 30);

  // Shorter than the records asked for: what there is.
  MakeFile(data_ / "short.dat", std::string(30, 's'));
  EXPECT_EQ(RecordFile::OpenFirst(data_ / "short.dat", 20, 30)->Length(), 30u);
  const std::unique_ptr<RecordFile> made = RecordFile::OpenFirst(data_ / "new.dat", 20, 30);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Length(), 0u);
  EXPECT_TRUE(fs::exists(data_ / "new.dat"));
  fs::create_directory(data_ / "folder.dat");
  EXPECT_EQ(RecordFile::OpenFirst(data_ / "folder.dat", 20, 30), nullptr);
}

TEST_F(RecordFileTest, ReadsBeyondTheEndAsNuls) {
  MakeFile(data_ / "short.dat", std::string(20, 'a') + "bcdef");
  auto file = OpenRecords("short.dat", 20);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->RecordCount(), 2u);
  EXPECT_EQ(file->Get(1), std::string(20, 'a'));
  EXPECT_EQ(file->Get(2), "bcdef" + std::string(15, '\0'));
  EXPECT_EQ(file->Get(3), std::string(20, '\0'));
  EXPECT_EQ(file->Get(0), std::string(20, '\0'));
  EXPECT_EQ(file->Get(UINT64_MAX), std::string(20, '\0'));
}

TEST_F(RecordFileTest, PutLengthensButNeverShortens) {
  auto file = OpenRecords("lock.dat", 20);
  ASSERT_NE(file, nullptr);
  std::string error;
  ASSERT_TRUE(file->Put(204, "x", &error)) << error;
  EXPECT_EQ(file->Length(), 4080u);
  EXPECT_EQ(file->RecordCount(), 204u);
  EXPECT_EQ(file->Get(1), std::string(20, '\0'));
  EXPECT_EQ(file->Get(204), "x" + std::string(19, '\0'));

  ASSERT_TRUE(file->Put(2, std::string(30, 'L') + "cut off"));
  EXPECT_EQ(file->Get(2), std::string(20, 'L'));
  EXPECT_EQ(file->Get(3), std::string(20, '\0'));
  EXPECT_EQ(file->Length(), 4080u);
  EXPECT_TRUE(file->Save());
  EXPECT_EQ(fs::file_size(data_ / "lock.dat"), 4080u);

  EXPECT_FALSE(file->Put(0, "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(file->Put(UINT64_MAX, "x"));
  EXPECT_EQ(file->Length(), 4080u);
}

TEST_F(RecordFileTest, TheRestOfALongerFileIsKept) {
  MakeFile(data_ / "long.dat", std::string(100, 'z'));
  auto file = OpenRecords("long.dat", 20);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Put(1, "a"));
  ASSERT_TRUE(file->Save());
  EXPECT_EQ(Contents(data_ / "long.dat"), "a" + std::string(19, '\0') + std::string(80, 'z'));
}

TEST_F(RecordFileTest, TextRecordsRoundTripJapaneseText) {
  {
    auto file = OpenRecords("names.dat", Text20Record::kLength);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(Text20Record::Write(*file, 1, "ヤマト運輸"));
    ASSERT_TRUE(Text20Record::Write(*file, 2, "①Ⅰ～－\\"));
    ASSERT_TRUE(file->Save());
  }
  EXPECT_EQ(Contents(data_ / "names.dat"),
            "\x83\x84\x83\x7D\x83\x67\x89\x5E\x97\x41          "
            "\x87\x40\x87\x54\x81\x60\x81\x7C\x5C           ");
  auto file = OpenRecords("names.dat", Text20Record::kLength);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Text20Record::Read(*file, 1), "ヤマト運輸          ");
  EXPECT_EQ(Text20Record::Read(*file, 2), "①Ⅰ～－\\           ");
  // Never written: NULs come back as U+0000 for the reader to clean.
  EXPECT_EQ(Text20Record::Read(*file, 3), std::string(20, '\0'));
}

TEST_F(RecordFileTest, TextIsCutAtACharacterBoundary) {
  // 19 single bytes and a double-byte character: its lead byte would be the 20th.
  const std::string text = std::string(19, 'A') + "運";
  EXPECT_EQ(Text20Record::Encode(text), std::string(19, 'A') + " ");
  EXPECT_EQ(Text200Record::Encode(text).size(), 200u);
  EXPECT_EQ(Text200Record::Encode(text).substr(0, 21), std::string(19, 'A') + "\x89\x5E");
  // A record cut by someone else after a lead byte loses that byte.
  EXPECT_EQ(Text20Record::Decode(std::string(19, 'A') + "\x89"), std::string(19, 'A'));
}

}  // namespace
}  // namespace tarvex::files
