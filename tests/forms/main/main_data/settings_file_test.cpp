/*
 * Tests reading and writing the main settings file, a run of 20-byte records counted from 1,
 * through ReadMainSettings and WriteMainSettings. Each test builds a file in the fixture's folder
 * dir_ with MakeFile (or makes none) and reads the result back with Contents. Record cuts one
 * record out of the bytes, and Padded gives the bytes one record is expected to hold. The tests
 * check which record each value lands in, that records a write does not name keep their bytes, how
 * empty and short files read, what each edition reads and writes, and the padded texts a write
 * hands back even when it fails.
 */
#include "forms/main/main_data/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/forms/main/main_data/main_data_fixture.h"

namespace tarvex::main_data {
namespace {

using SettingsFileTest = MainDataTest;

// Width of one record in bytes: record n starts at byte (n - 1) * kRecord.
constexpr std::size_t kRecord = 20;

// Record n counted from 1, so n = 2 gives bytes 20 to 39. The cut is shorter when the file ends
// inside the record.
std::string Record(const std::string& file, std::size_t n) {
  return file.substr((n - 1) * kRecord, kRecord);
}
// resize pads with spaces up to 20 bytes and also cuts longer input, so Padded("2.5") is "2.5"
// followed by 17 spaces.
std::string Padded(std::string bytes) {
  bytes.resize(kRecord, ' ');
  return bytes;
}

// The fixture holds a value for every field. The offsets show that a number at the start of a
// record is read and any text after it dropped, and that a record with no number reads as 0.
TEST_F(SettingsFileTest, ReadsEveryValueOfTheLayout) {
  MakeFile(dir_ / "okriichi.vkr", Fixture("okriichi_full.vkr"));
  std::optional<MainSettings> read = ReadMainSettings(dir_ / "okriichi.vkr");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->offsets[0], 12);
  EXPECT_EQ(read->offsets[1], -3);
  EXPECT_EQ(read->offsets[2], 7.5);  // "  7.5xyz"
  EXPECT_EQ(read->offsets[4], 0);    // "abc"
  EXPECT_EQ(read->offsets[6], -99999);
  EXPECT_EQ(read->offsets[25], 26);
  EXPECT_EQ(read->niigataX, 4);
  EXPECT_EQ(read->niigataY, -5);
  EXPECT_EQ(read->jpExpressY, 6);
  EXPECT_EQ(read->jpExpressX, -7);
  // Nothing of the two texts is trimmed.
  EXPECT_EQ(read->accountNumber,
            "01234"
            "5678901234          ");
  EXPECT_EQ(read->subscriberName,
            "ｶﾆｭｳ "
            "ｼｬﾒｲ "
            "髙橋                ");
  // These compare to the value alone, with no trailing padding, unlike the two texts above.
  EXPECT_EQ(read->yamatoOriginCode, "0301");
  EXPECT_EQ(read->fukuyamaOriginCode, "1234567");
  EXPECT_EQ(read->billingPhone, "03-5555-6666");
  EXPECT_EQ(read->companyName, "株式会社カルネド");
  EXPECT_EQ(read->yamatoCustomerCode, "012345678901");
}

// The fixture is 205 records long. After the write the file keeps that length, records 36 to 199
// and record 205 keep the fixture's bytes, and each record the write names holds its new value.
TEST_F(SettingsFileTest, WriteKeepsRecordsItDoesNotNameAndNeverShortens) {
  const std::string original = Fixture("okriichi_full.vkr");
  ASSERT_EQ(original.size(), 205 * kRecord);
  MakeFile(dir_ / "okriichi.vkr", original);

  MainSettings settings;
  // offsets[i] = i - 5, so record 2 gets -4, record 6 gets 0 and record 26 gets 20. Offset 0 is
  // then set to 2.5 to show that a fraction is written as is.
  for (std::size_t i = 0; i < settings.offsets.size(); ++i) settings.offsets[i] = static_cast<double>(i) - 5;
  settings.offsets[0] = 2.5;
  settings.niigataX = 11;
  settings.niigataY = -12;
  settings.jpExpressY = 99999;
  settings.jpExpressX = -99999;
  settings.accountNumber = "00120-3-45678";
  settings.subscriberName = "ｶ)髙橋商店";
  settings.yamatoOriginCode = "0302";
  settings.fukuyamaOriginCode = "";
  settings.billingPhone = "0120-111-222";
  settings.companyName = "あいうえおかきくけこさしすせそ";  // 30 bytes: cut to 20
  settings.yamatoCustomerCode = "98765";
  ASSERT_TRUE(WriteMainSettings(dir_ / "okriichi.vkr", settings).ok);

  const std::string written = Contents(dir_ / "okriichi.vkr");
  ASSERT_EQ(written.size(), original.size());
  // Starts at record 36 and covers 164 records, through record 199: the span between position
  // record 35 and the first text record, 200.
  EXPECT_EQ(written.substr(35 * kRecord, 164 * kRecord), original.substr(35 * kRecord, 164 * kRecord));
  EXPECT_EQ(Record(written, 205), Record(original, 205));

  // Records 1 to 26 hold the offsets and records 32 to 35 the four positions. The account number
  // is split into its first five characters and the rest, and the subscriber name is split over
  // records 29 and 30. Record 31 and an empty origin code are all spaces, and record 203 is
  // exactly 20 bytes with no padding.
  const std::pair<std::size_t, std::string> expected[] = {
      {1, Padded("2.5")},
      {2, Padded("-4")},
      {6, Padded("0")},
      {26, Padded("20")},
      {27, Padded("00120")},
      {28, Padded("-3-45678")},
      {29, Padded("\xb6)\xfb\xfc\x8b\xb4\x8f\xa4")},  // ｶ)髙橋商
      {30, Padded("\x93\x58")},                       // 店
      {31, Padded("")},
      {32, Padded("11")},
      {33, Padded("-12")},
      {34, Padded("99999")},
      {35, Padded("-99999")},
      {200, Padded("0302")},
      {201, Padded("")},
      {202, Padded("0120-111-222")},
      {203, "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1"},
      {204, Padded("98765")},
  };
  for (const auto& [n, bytes] : expected) EXPECT_EQ(Record(written, n), bytes) << "record " << n;
}

// No file is made first, so the write creates one of 204 records. The padded copies add a fixed
// run of spaces: 27 after the account number (14 + 27 = 41 characters) and 38 after the subscriber
// name.
TEST_F(SettingsFileTest, AccountNumberAndSubscriberNameComeBackPadded) {
  MainSettings settings;
  settings.accountNumber = "12345678901234";                   // 14 characters
  settings.subscriberName = "ﾕｰﾋﾞﾝﾌﾘｶｴ ｶﾆｭｳｼｬﾒｲ 12345678901";  // 30 characters
  PaddedTexts padded;
  ASSERT_TRUE(WriteMainSettings(dir_ / "okriichi.vkr", settings, &padded).ok);
  EXPECT_EQ(padded.accountNumber, "12345678901234" + std::string(27, ' '));
  EXPECT_EQ(padded.subscriberName, settings.subscriberName + std::string(38, ' '));

  const std::string file = Contents(dir_ / "okriichi.vkr");
  EXPECT_EQ(file.size(), 204 * kRecord);
  // The 14-digit account number is split into 5 and 9 characters.
  EXPECT_EQ(Record(file, 27), Padded("12345"));
  EXPECT_EQ(Record(file, 28), Padded("678901234"));
  // A record the write never names stays zero bytes in a new file.
  EXPECT_EQ(Record(file, 100), std::string(kRecord, '\0'));  // never written

  std::optional<MainSettings> read = ReadMainSettings(dir_ / "okriichi.vkr");
  ASSERT_TRUE(read);
  // Read back, the account number carries 11 trailing spaces, 25 characters in all, not the 41 of
  // the padded copy.
  EXPECT_EQ(read->accountNumber, "12345678901234" + std::string(11, ' '));
  EXPECT_EQ(read->subscriberName, settings.subscriberName);

  // Written again from the padded boxes, the file does not change.
  settings.accountNumber = read->accountNumber;
  settings.subscriberName = read->subscriberName;
  ASSERT_TRUE(WriteMainSettings(dir_ / "okriichi.vkr", settings).ok);
  EXPECT_EQ(Contents(dir_ / "okriichi.vkr"), file);
}

// Files of 0 and 19 bytes are both shorter than one record.
TEST_F(SettingsFileTest, FileWithoutAWholeRecordGivesNothing) {
  for (const std::string bytes : {"", "1234567890123456789"}) {
    MakeFile(dir_ / "okriichi.vkr", bytes);
    EXPECT_FALSE(ReadMainSettings(dir_ / "okriichi.vkr"));
  }
  // A missing file is created empty.
  EXPECT_FALSE(ReadMainSettings(dir_ / "new.vkr"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "new.vkr"));
}

// The single byte "7" still reads as offset 1, and every record past the end reads as 0 or empty.
TEST_F(SettingsFileTest, RecordsBeyondAShortFileReadAsZeroAndEmpty) {
  // One whole record and a partial second.
  MakeFile(dir_ / "okriichi.vkr", Padded("42") + "7");
  std::optional<MainSettings> read = ReadMainSettings(dir_ / "okriichi.vkr");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->offsets[0], 42);
  EXPECT_EQ(read->offsets[1], 7);
  EXPECT_EQ(read->offsets[2], 0);
  EXPECT_EQ(read->accountNumber, "");
  EXPECT_EQ(read->subscriberName, "");
  EXPECT_EQ(read->yamatoOriginCode, "");
}

// Records 1 to 33 hold their own numbers, records 34 to 199 are zero bytes and record 200 is
// "0301". The tarvex read maps record 33 to niigataY and reads the zero records 34 and 35 as 0.
// The quilmar write gives 200 records and leaves everything from record 34 on unchanged, so
// jpExpressX and companyName are not written.
TEST_F(SettingsFileTest, QuilmarKeepsRecordsOneToThirtyThreeAndTwoHundredOnly) {
  std::string file;
  for (int n = 1; n <= 33; ++n) file += Padded(std::to_string(n));
  file += std::string(166 * kRecord, '\0');
  file += Padded("0301");
  MakeFile(dir_ / "okriichi.vkr", file);

  std::optional<MainSettings> read = ReadMainSettings(dir_ / "okriichi.vkr", Edition::Tarvex);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->niigataY, 33);
  EXPECT_EQ(read->jpExpressY, 0);
  EXPECT_EQ(read->jpExpressX, 0);
  EXPECT_EQ(read->yamatoOriginCode, "0301");
  EXPECT_EQ(read->fukuyamaOriginCode, "");
  EXPECT_EQ(read->companyName, "");

  MainSettings settings = *read;
  settings.jpExpressX = 5;
  settings.companyName = "not kept";
  ASSERT_TRUE(WriteMainSettings(dir_ / "okriichi.vkr", settings, nullptr, Edition::Quilmar).ok);
  const std::string written = Contents(dir_ / "okriichi.vkr");
  EXPECT_EQ(written.size(), 200 * kRecord);
  EXPECT_EQ(written.substr(33 * kRecord), file.substr(33 * kRecord));
}

// The write to a folder that does not exist fails, yet the padded texts are filled: from empty
// values they are 27 and 38 spaces.
TEST_F(SettingsFileTest, FailedWriteStillPads) {
  PaddedTexts padded;
  EXPECT_FALSE(WriteMainSettings(dir_ / "missing folder" / "okriichi.vkr", MainSettings{}, &padded).ok);
  EXPECT_EQ(padded.accountNumber, std::string(27, ' '));
  EXPECT_EQ(padded.subscriberName, std::string(38, ' '));
}

}  // namespace
}  // namespace tarvex::main_data
