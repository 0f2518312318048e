#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/files/keyed_pair_record.h"
#include "platform/files/text_record.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

using KeyedPairRecordTest = FilesTest;

TEST_F(KeyedPairRecordTest, SetFieldsArePaddedAndUnsetFieldsStayZero) {
  KeyedPairRecord record;
  record.key = "01";
  record.text2 = "東京";
  std::string bytes = record.Encode();
  ASSERT_EQ(bytes.size(), 410u);
  EXPECT_EQ(bytes.substr(0, 10), "01        ");
  EXPECT_EQ(bytes.substr(10, 200), std::string(200, '\0'));
  EXPECT_EQ(bytes.substr(210, 4), "\x93\x8C\x8B\x9E");
  EXPECT_EQ(bytes.substr(214), std::string(196, ' '));
}

TEST_F(KeyedPairRecordTest, RoundTripsThroughAFileAndCleansFields) {
  auto file = RecordFile::Open(ResolvePath("\\takyukn.vkr"), KeyedPairRecord::kLength, 8);
  ASSERT_TRUE(file);
  KeyedPairRecord record{"key", "①番地　", std::string("a\0b", 3)};
  ASSERT_TRUE(record.Write(*file, 2));
  EXPECT_EQ(file->Length(), 820u);

  KeyedPairRecord back = KeyedPairRecord::Read(*file, 2);
  EXPECT_EQ(back.key, "key");
  EXPECT_EQ(back.text1, "①番地　");
  EXPECT_EQ(back.text2, "a b");
  // Record 1 was never written: every field reads as the empty text.
  KeyedPairRecord empty = KeyedPairRecord::Read(*file, 1);
  EXPECT_EQ(empty.key, "");
  EXPECT_EQ(empty.text1, "");
  // A field too long for its bytes is cut at a character boundary.
  record.key = "あいうえおか";
  EXPECT_EQ(record.Encode().substr(0, 10), "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8");
}

// A text that code page 932 cannot hold is never written as "?": the record is not put,
// the error names the file, and the file keeps what it held.
TEST_F(KeyedPairRecordTest, RecordsRefuseTextCodePage932CannotHold) {
  const std::filesystem::path path = ResolvePath("\\okri.vkr");
  {
    auto file = RecordFile::Open(path, Text200Record::kLength, 8);
    ASSERT_TRUE(file);
    ASSERT_TRUE(Text200Record::Write(*file, 1, "kept") && file->Save());
  }
  auto file = RecordFile::Open(path, KeyedPairRecord::kLength, 8);
  ASSERT_TRUE(file);
  const std::string before = file->Get(1);
  const std::function<bool(std::string*)> writes[] = {
      [&](std::string* error) { return Text200Record::Write(*file, 1, "a😀", error); },
      [&](std::string* error) { return Text20Record::Write(*file, 1, "𠮷", error); },
      [&](std::string* error) { return KeyedPairRecord{"k", "東京", "\u301C"}.Write(*file, 1, error); },
  };
  for (const auto& write : writes) {
    std::string error;
    EXPECT_FALSE(write(&error));
    EXPECT_EQ(error, path.string() + ": " + std::strerror(EILSEQ));
  }
  EXPECT_EQ(file->Get(1), before);
  // What is cut off beyond the field is not written, so it loses nothing to a "?".
  EXPECT_TRUE(Text20Record::Write(*file, 1, std::string(20, 'x') + "😀"));
}

}  // namespace
}  // namespace tarvex::files
