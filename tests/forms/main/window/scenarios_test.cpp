// The operator's scenarios of start-up and shut-down, run by the headless player on
// the data folders of scenarios/.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "forms/designation/designation_defaults.h"
#include "forms/postcode/postcode_record.h"
#include "forms/postcode/rebuild.h"
#include "forms/settings/okuri.h"
#include "platform/files/record_file.h"
#include "platform/files/text_record.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;

// Root of the scripts; each test works on a copy of its data folder, while damaged and expected
// hold files that single tests place or compare against.
const fs::path kScenarios = fs::path(TARVEX_TEST_DATA) / "scenarios";

// Every test starts from a fresh copy of scenarios/data in folder_, and several Play calls in one
// test share that folder, so a restart script sees what the first script left at close.
class ScenarioTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The copy is recursive so subfolders such as ubin come along, which PostcodeScenarioTest
    // needs for ubin/Ken_all.csv.
    fs::copy(kScenarios / "data", folder_, fs::copy_options::recursive);
  }

  // Runs one script on the data folder as the program run by the player; its checks
  // must all hold.
  play::Outcome Play(const std::string& script) { return PlayScript(folder_, kScenarios, script); }
};

TEST_F(ScenarioTest, CloseButtonThenRestart) {
  Play("close_button.play");
  Play("close_button_restart.play");
}

TEST_F(ScenarioTest, CloseBoxAnsweredNoOrCancel) {
  Play("close_box_no.play");
}

TEST_F(ScenarioTest, CloseBoxAnsweredYesThenRestart) {
  Play("close_box_yes.play");
  Play("close_box_yes_restart.play");
}

TEST_F(ScenarioTest, UnreadableListFileIsKeptAsBackup) {
  fs::remove(PathOf("TOOKRIDD.vkr"));
  // A directory under the list's name cannot be read as a file: the start renames it to .bak, and
  // the close writes a fresh padded list in its place.
  fs::create_directory(PathOf("TOOKRIDD.vkr"));  // cannot be read as a file
  Play("unreadable_list.play");
  EXPECT_TRUE(fs::is_directory(PathOf("TOOKRIDD.vkr.bak")));
  // The expected list has 9 blank rows; each row holds 50 " \t" cells and one closing " \r\n"
  // cell, so 51 cells per row.
  std::string nine;
  for (int i = 0; i < 9; ++i) {
    for (int col = 0; col < 50; ++col) nine += " \t";
    nine += " \r\n";
  }
  EXPECT_EQ(Read("TOOKRIDD.vkr"), nine);
}

TEST_F(ScenarioTest, AListThatIsNotCodePage932TextIsMovedAsideWithoutReplacingEarlierOnes) {
  // UTF-8 text is not code page 932; with .bak and .bak.1 already taken, the list must go to the
  // next free suffix, .bak.2, leaving both earlier backups unchanged.
  const std::string utf8 = "ヤマト運輸\t \r\n";
  Write("TOOKRIDD.vkr", utf8);
  Write("TOOKRIDD.vkr.bak", "first");
  Write("TOOKRIDD.vkr.bak.1", "second");
  Play("utf8_list.play");
  EXPECT_EQ(Read("TOOKRIDD.vkr.bak"), "first");
  EXPECT_EQ(Read("TOOKRIDD.vkr.bak.1"), "second");
  EXPECT_EQ(Read("TOOKRIDD.vkr.bak.2"), utf8);
}

TEST_F(ScenarioTest, ListsAndHistoryThatAreNotCodePage932TextAreMovedAsideOnce) {
  // The copied data folder may already hold these names, so the damaged copies have to overwrite
  // them.
  for (const char* name : {"TOOKRIDD.vkr", "TOOKRIDD9.vkr", "okridatast.vkr"})
    fs::copy_file(kScenarios / "damaged" / name, PathOf(name), fs::copy_options::overwrite_existing);
  const play::Outcome outcome = Play("damaged_files.play");
  std::vector<std::string> told;
  // One box is expected per file, in this order, and none of the three may remain under its own
  // name once the script ends.
  for (const char* name : {"TOOKRIDD.vkr", "TOOKRIDD9.vkr", "okridatast.vkr"}) {
    told.push_back(std::string(name) + " を読めませんでした。元のファイルを " + name + ".bak に残しました");
    EXPECT_FALSE(fs::exists(PathOf(name))) << name;
  }
  EXPECT_EQ(BoxTexts(outcome.transcript), told);
}

TEST_F(ScenarioTest, ReadOnlyFilesAreReadAndTheirSavesRefused) {
  fs::copy_file(kScenarios / "expected" / "okri.vkr", PathOf("okri.vkr"));
  ASSERT_TRUE(designation::StoreDesignationDefaults(PathOf("takyukn.vkr"), {1, 0, 1, 0, 0, 2, 0}));
  {
    // The printer file gets one record in Text200Record layout, and it must be saved before its
    // permissions are dropped.
    auto printer = files::RecordFile::Open(PathOf("vkrkuromepr.vkr"), files::Text200Record::kLength, 1);
    ASSERT_TRUE(printer && files::Text200Record::Write(*printer, 1, "PDFファイル") && printer->Save());
  }
  // Mode 0444 lets the program read all four files but makes each of their saves fail.
  for (const char* name : {"okriichi.vkr", "okri.vkr", "takyukn.vkr", "vkrkuromepr.vkr"})
    fs::permissions(PathOf(name), fs::perms(0444));
  const auto before = Snapshot();
  const play::Outcome outcome = Play("read_only_files.play");
  const auto path = [this](const char* name) { return PathOf(name).string(); };
  // The boxes come in order: the refused temporary save with the system's text for EACCES, the
  // settings question, the refused designation save, two notices, then the refused settings save.
  EXPECT_EQ(BoxTexts(outcome.transcript),
            (std::vector<std::string>{
                "一時保存できませんでした\\r\\r" + path("okri.vkr") + ": " + std::strerror(EACCES),
                "現在の設定を保存しますか\\r\\r配達指定日(翌日固定)/配達時間帯指定/便種/品類",
                "保存できませんでした\\r\\r" + path("takyukn.vkr"), "クール伝票ですか", "商品の５行と６行目は印字出来ません",
                "保存できませんでした\\r\\r" + path("okriichi.vkr")}));
  const auto after = Snapshot();
  for (const char* name : {"okriichi.vkr", "okri.vkr", "takyukn.vkr", "vkrkuromepr.vkr"})
    EXPECT_EQ(after.at(name), before.at(name)) << name;
  // OK went on to the end: the window unloaded and wrote its lock record.
  EXPECT_EQ(after.at("okuril.lan"), test_support::ReadBytes(kScenarios / "expected" / "okuril.lan"));
}

TEST_F(ScenarioTest, AFolderThatCannotBeLockedIsNotWorkedOn) {
  fs::remove(PathOf("okuril.lan"));
  // The link points into a folder that does not exist, so the lock file can neither be opened nor
  // created; an unchanged snapshot shows nothing else was written.
  fs::create_symlink(folder_ / "missing" / "okuril.lan", PathOf("okuril.lan"));
  const auto before = Snapshot();
  const play::Outcome outcome = Play("lock_unavailable.play");
  EXPECT_THAT(outcome.transcript, HasSubstr("\tご案内\tこのデータフォルダをロックできませんでした\\r\\r" +
                                            PathOf("okuril.lan").string() + "\tok\tok\tok\tdefault\n"));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScenarioTest, SecondProgramIsRefused) {
  const auto before = Snapshot();
  // This descriptor holds an exclusive flock for the whole play, so the program finds the folder
  // busy; okuril.lan is dropped from the comparison because the test created it.
  const int fd = ::open(PathOf("okuril.lan").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const play::Outcome outcome = Play("second_instance.play");
  ::close(fd);
  EXPECT_THAT(outcome.transcript,
              HasSubstr("box\tnone\tご案内\tこのデータフォルダは使用中です\tok\tok\tok\tdefault\n"));
  auto after = Snapshot();
  after.erase("okuril.lan");
  EXPECT_EQ(after, before);
}

// The entry panel's postcode check and search, on a dictionary built from the national
// file of data/ubin.
class PostcodeScenarioTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    // The dictionary is rebuilt from the national file before each test, and the test stops with
    // the rebuild's error text if the status is not Done.
    const postcode::RebuildResult result =
        postcode::RebuildDictionary(PathOf("ubin/Ken_all.csv"), PathOf("ubin/vkrubin.dic"), Edition::Tarvex);
    ASSERT_EQ(result.status, postcode::RebuildStatus::Done) << result.error;
  }
};

// This test uses ScenarioTest rather than PostcodeScenarioTest, so no dictionary exists until the
// script builds it through the dialog; it must then hold exactly six records of the Tarvex length.
TEST_F(ScenarioTest, DictionaryRebuiltThroughTheAddressSearchDialog) {
  ASSERT_FALSE(fs::exists(PathOf("ubin/vkrubin.dic")));
  Play("postcode_rebuild.play");
  EXPECT_EQ(fs::file_size(PathOf("ubin/vkrubin.dic")), 6 * postcode::PostcodeRecord::Length(Edition::Tarvex));
}

TEST_F(PostcodeScenarioTest, AddressCheckMarks) {
  Play("address_marks.play");
}

TEST_F(PostcodeScenarioTest, SearchByCode) {
  Play("search_by_code.play");
}

TEST_F(PostcodeScenarioTest, AddressSearchAnswers) {
  Play("address_search.play");
}

TEST_F(ScenarioTest, DesignationSetFromTheDialog) {
  Play("designation_set.play");
}

TEST_F(ScenarioTest, DesignationWithAnAmountTypedInTheDialog) {
  Play("designation_amount.play");
}

TEST_F(ScenarioTest, DesignationBlankAndCancel) {
  Play("designation_blank.play");
  Play("designation_cancel.play");
}

TEST_F(ScenarioTest, UpdateCommandWithoutAnAddress) {
  // The script expects the path taken when no update address is built in, so builds that set one
  // skip the test.
  if (!settings::BuildUpdateAddress().empty()) GTEST_SKIP() << "this build sets an update address";
  Play("update_no_address.play");
}

}  // namespace
}  // namespace tarvex::main_window::testing
