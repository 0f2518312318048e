#include <gtest/gtest.h>

#include <string>

#include "platform/files/keyed_pair_record.h"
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
  auto file = RecordFile::Open(ResolvePath("\\takyukn.vkr"), KeyedPairRecord::kLength);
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

}  // namespace
}  // namespace tarvex::files
