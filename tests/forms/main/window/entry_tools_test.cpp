// The entry panel's tools: block operations, item lines and skip marks, the switches,
// the temporary save and recall, and the online shipping-service CSV.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/postcode/rebuild.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;

const fs::path kScenarios = fs::path(TARVEX_TEST_DATA) / "scenarios";

// The scenarios' data folder with the postcode dictionary built from its national file.
class EntryToolsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::copy(kScenarios / "data", folder_, fs::copy_options::recursive);
    const postcode::RebuildResult built =
        postcode::RebuildDictionary(PathOf("ubin/Ken_all.csv"), PathOf("ubin/vkrubin.dic"), Edition::Tarvex);
    ASSERT_EQ(built.status, postcode::RebuildStatus::Done) << built.error;
  }

  // Runs scenarios/<script> through the player; every check must hold. The transcript.
  std::string Play(const std::string& script) {
    std::ifstream in(kScenarios / script, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const fs::path out = folder_.string() + "_out";
    const play::Outcome outcome = play::Play({Edition::Tarvex, folder_, out, desktop::Date{2010, 3, 5}}, text,
                                             kScenarios, StartProgram);
    fs::remove_all(out);
    EXPECT_EQ(outcome.exitCode, play::kPassed) << script << ": " << outcome.FailureText() << "\n"
                                               << outcome.transcript;
    return outcome.transcript;
  }

  // The message-box record of the transcript for a question and its answer.
  static std::string Box(const std::string& title, const std::string& text, const std::string& buttons,
                         const std::string& answer) {
    return "box\tnone\t" + title + "\t" + text + "\t" + buttons + "\tyes\t" + answer + "\tqueued\n";
  }

  std::string Fixture(const std::string& name) const {
    std::ifstream in(kScenarios / "expected" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// --- Scenarios ------------------------------------------------------------------------------

TEST_F(EntryToolsTest, CopyMoveExchangeAndClearOfTheAddressBlocks) {
  const std::string transcript = Play("block_copy_move.play");
  EXPECT_THAT(transcript, HasSubstr(Box("確認", "ｺﾋﾟｰ→ を実行しますか", "yes-no", "no")));
  EXPECT_THAT(transcript, HasSubstr(Box("確認", "⇔ 左右入替 を実行しますか", "yes-no", "yes")));
  EXPECT_THAT(transcript, HasSubstr(Box("確認", "お届け先/荷受人のデータを全て白紙にしますか",
                                        "yes-no-cancel", "cancel")));
}

TEST_F(EntryToolsTest, ClearAllAndTheSwitches) {
  EXPECT_THAT(Play("clear_all.play"),
              HasSubstr(Box("確認", "全てのデータを消しますか", "yes-no-cancel", "yes")));
  Play("entry_options.play");
}

TEST_F(EntryToolsTest, ItemLinesRotateAndSplitUnderTheirSkipMarks) {
  Play("item_lines.play");
}

TEST_F(EntryToolsTest, TemporarySaveAndRecallThroughOkriVkr) {
  Play("temporary_save.play");
}

TEST_F(EntryToolsTest, OnlineCsvNewAndAppended) {
  const std::string transcript = Play("online_csv.play");
  const std::string file = (folder_ / "送りＣＳＶ.csv").string();
  EXPECT_THAT(transcript,
              HasSubstr(Box("ご案内　現在の内容を表示しています",
                            "ＣＳＶで新規に処理しますか\\r\\r保存名 = " + file, "yes-no-cancel", "yes")));
  EXPECT_THAT(transcript,
              HasSubstr(Box("ご案内 現在の内容を表示しています",
                            "ＣＳＶに追記処理しますか\\r\\r保存名 = " + file, "yes-no-cancel", "no")));
}

}  // namespace
}  // namespace tarvex::main_window::testing
