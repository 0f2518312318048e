#include "forms/designation/designation_defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/keyed_pair_record.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/designation/designation_fixture.h"

namespace tarvex::designation::testing {
namespace {

namespace input = forms::input;

// Records 2 to 8 of the fixture: Check2 1, Check3 1, Check4 0, Check5 1, rows 12, 3, 4.
// Record 1 is zero bytes, as is every Text1 and Text2.
const DesignationDefaults kStored{1, 1, 0, 1, 12, 3, 4};

std::string Fixture() {
  return ReadBytes(fs::path(TARVEX_TEST_DATA) / "fixtures" / "takyukn_stored.vkr");
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A 410-byte record with the given Key blank-padded, zero bytes after.
std::string KeyRecord(const std::string& key) {
  std::string record = key + std::string(10 - key.size(), ' ');
  return record + std::string(400, '\0');
}

using DefaultsFileTest = DesignationTest;

TEST_F(DefaultsFileTest, StoresRecordsTwoToEightByteForByte) {
  const fs::path path = folder_ / "takyukn.vkr";
  ASSERT_TRUE(StoreDesignationDefaults(path, kStored));
  EXPECT_EQ(ReadBytes(path), Fixture());
}

TEST_F(DefaultsFileTest, StoringLeavesTheOtherRecordsAsTheyWere) {
  const fs::path path = folder_ / "takyukn.vkr";
  std::string before = std::string(410, 'x') + std::string(7 * 410, 'y') + std::string(410, 'z');
  WriteBytes(path, before);
  ASSERT_TRUE(StoreDesignationDefaults(path, kStored));
  const std::string after = ReadBytes(path);
  ASSERT_EQ(after.size(), 9u * 410);
  EXPECT_EQ(after.substr(0, 410), std::string(410, 'x'));
  EXPECT_EQ(after.substr(410, 7 * 410), Fixture().substr(410));
  EXPECT_EQ(after.substr(8 * 410), std::string(410, 'z'));
}

TEST_F(DefaultsFileTest, RecallsTheStoredValues) {
  const fs::path path = folder_ / "takyukn.vkr";
  WriteBytes(path, Fixture());
  EXPECT_EQ(RecallDesignationDefaults(path), kStored);
}

TEST_F(DefaultsFileTest, AMissingFileIsCreatedEmptyAndRecallsNothing) {
  const fs::path path = folder_ / "takyukn.vkr";
  EXPECT_EQ(RecallDesignationDefaults(path), std::nullopt);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(DefaultsFileTest, KeysAreRoundedAndOutOfRangeKeysReadAsMinusOne) {
  const fs::path path = folder_ / "takyukn.vkr";
  WriteBytes(path, std::string(410, '\0') + KeyRecord("2.5") + KeyRecord("3.5") + KeyRecord(" 7 ") +
                       KeyRecord("x") + KeyRecord("9999999999") + KeyRecord("-0.4"));
  EXPECT_EQ(RecallDesignationDefaults(path), (DesignationDefaults{2, 4, 7, 0, -1, 0, 0}));
}

// The earlier edition's index \dor00w.vkr belongs to another program and may be of any
// length: its first 30 records are read, the rest never, so a long (sparse) file names
// the prefix as a short one does, and a name past record 30 is not looked at.
TEST_F(DefaultsFileTest, TheIndexIsReadUpToRecordThirtyWhateverItsLength) {
  const fs::path path = folder_ / "dor00w.vkr";
  const auto index = [](int at) {
    files::KeyedPairRecord named;
    named.key = "見積";
    named.text1 = "C:\\dvwinv5\\";
    std::string bytes;
    for (int n = 1; n < at; ++n) bytes += KeyRecord("売上");
    return bytes + named.Encode();
  };
  struct Case {
    int at;                 // the record naming the prefix
    std::uintmax_t length;  // the file's length, its end sparse
    const char* prefix;
  };
  for (const Case& c : {Case{30, 30 * 410, "C:\\dvwinv5\\"}, Case{30, std::uintmax_t{3} << 30, "C:\\dvwinv5\\"},
                        Case{2, 190 * 410, "C:\\dvwinv5\\"}, Case{31, std::uintmax_t{3} << 30, ""}}) {
    WriteBytes(path, index(c.at));
    fs::resize_file(path, c.length);
    EXPECT_EQ(DefaultsPrefixFrom(path), c.prefix) << "record " << c.at << " of " << c.length << " bytes";
    EXPECT_EQ(fs::file_size(path), c.length);
  }
}

using DefaultsButtonsTest = DesignationTest;

TEST_F(DefaultsButtonsTest, StoreAsksAndWritesOnYesOnly) {
  Tookurijyou& d = Open("=2010年04月01日帯20種001A");
  ASSERT_TRUE(input::Click(*d.Command8));  // no answer queued: the default, Cancel
  desktop_.QueueAnswer(desktop::Answer::No);
  ASSERT_TRUE(input::Click(*d.Command8));
  EXPECT_FALSE(fs::exists(folder_ / "takyukn.vkr"));

  ASSERT_TRUE(input::Click(*d.Check4));  // 種 off
  ASSERT_TRUE(d.VSFlexGrid2->SetRow(3));
  ASSERT_TRUE(d.VSFlexGrid1->SetRow(12));
  ASSERT_TRUE(input::Click(*d.Check5));
  ASSERT_TRUE(input::Click(*d.Check5));
  ASSERT_TRUE(d.VSFlexGrid3->OperatorPick(4, 1));
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(input::Click(*d.Command8));
  EXPECT_EQ(ReadBytes(folder_ / "takyukn.vkr"), Fixture());
  const std::string question =
      "確認 | 現在の設定を保存しますか\r\r配達指定日(翌日固定)/配達時間帯指定/便種/品類 | yes-no-cancel | "
      "cancel";
  EXPECT_THAT(Boxes(),
              ::testing::ElementsAre(question + " | cancel", question + " | no", question + " | yes"));
}

TEST_F(DefaultsButtonsTest, StoreThatCannotWriteSaysSo) {
  fs::create_directory(folder_ / "takyukn.vkr");
  Tookurijyou& d = Open("");
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(input::Click(*d.Command8));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1],
            "ご案内 | 保存できませんでした\r\r" + (folder_ / "takyukn.vkr").string() + " | ok | ok | ok");
}

TEST_F(DefaultsButtonsTest, RecallWithoutAFilePresetsTomorrowAndLeavesAnEmptyFile) {
  Tookurijyou& d = Open("");
  ASSERT_TRUE(input::Click(*d.Command4));
  EXPECT_EQ(d.Check1->Value(), 0);
  EXPECT_EQ(d.Check2->Value() + d.Check3->Value() + d.Check4->Value() + d.Check5->Value(), 4);
  EXPECT_TRUE(d.kzDate1->Visible() && d.VSFlexGrid1->Visible() && d.VSFlexGrid2->Visible() &&
              d.VSFlexGrid3->Visible());
  EXPECT_EQ(d.kzDate1->Text(), "2010年03月06日");
  EXPECT_EQ(d.VSFlexGrid1->Row(), 7);
  EXPECT_EQ(d.VSFlexGrid2->Row(), 1);
  EXPECT_EQ(d.VSFlexGrid3->Row(), 1);
  ASSERT_TRUE(fs::exists(folder_ / "takyukn.vkr"));
  EXPECT_EQ(fs::file_size(folder_ / "takyukn.vkr"), 0u);
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "2010年03月06日帯16種140B数(1)");
}

TEST_F(DefaultsButtonsTest, RecallAppliesTheStoredChoicesWithTomorrow) {
  WriteBytes(folder_ / "takyukn.vkr", Fixture());
  Tookurijyou& d = Open("");
  ASSERT_TRUE(input::Click(*d.Command4));
  EXPECT_EQ(d.Check2->Value(), 1);
  EXPECT_EQ(d.Check3->Value(), 1);
  EXPECT_EQ(d.Check4->Value(), 0);
  EXPECT_EQ(d.Check5->Value(), 1);
  EXPECT_FALSE(d.VSFlexGrid2->Visible());
  EXPECT_EQ(d.kzDate1->Text(), "2010年03月06日");
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "2010年03月06日帯21E数(1)");
}

TEST_F(DefaultsButtonsTest, RecallSwitchesTheStoredChoicesOffAndOn) {
  Tookurijyou& d = Open("=2010年04月01日帯20A");
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(input::Click(*d.Command8));

  // The dialog shows what is stored: everything goes off, the rows back to 16, 140, B.
  ASSERT_TRUE(input::Click(*d.Command4));
  EXPECT_EQ(d.Check2->Value() + d.Check3->Value() + d.Check4->Value() + d.Check5->Value(), 0);
  EXPECT_FALSE(d.kzDate1->Visible() || d.VSFlexGrid1->Visible() || d.VSFlexGrid3->Visible());
  EXPECT_EQ(d.VSFlexGrid1->Row(), 7);
  EXPECT_EQ(d.VSFlexGrid2->Row(), 1);
  EXPECT_EQ(d.VSFlexGrid3->Row(), 1);
  EXPECT_EQ(d.kzDate1->Text(), "2010年04月01日");

  // Pressed again: the stored state comes back, with tomorrow as the date.
  ASSERT_TRUE(input::Click(*d.Command4));
  EXPECT_EQ(d.Check2->Value(), 1);
  EXPECT_EQ(d.Check3->Value(), 1);
  EXPECT_EQ(d.Check4->Value(), 0);
  EXPECT_EQ(d.Check5->Value(), 1);
  EXPECT_EQ(d.VSFlexGrid1->Row(), 11);
  EXPECT_EQ(d.VSFlexGrid3->Row(), 0);
  EXPECT_EQ(d.kzDate1->Text(), "2010年03月06日");
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "2010年03月06日帯20A数(1)");
}

}  // namespace
}  // namespace tarvex::designation::testing
