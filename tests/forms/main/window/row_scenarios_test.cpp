// The operator's scenarios of the row buttons: the exchange between the entry panel and
// the lists, row addition, insertion and deletion, paste and copy. They run through the
// headless player on the data folder of scenarios/rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/form_observer.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;

const fs::path kRowScenarios = fs::path(TARVEX_TEST_DATA) / "scenarios" / "rows";

// The switch that shows the batch list in place of the shipment list belongs to batch
// mode, built on its own; these scenarios show the batch list from the start so that
// its cells can be picked, and pick the shipment list only while batch mode is off.
class ShowBatchList : public forms::FormObserver {
 public:
  void ControlsCreated(forms::Form& form) override {
    dynamic_cast<OKURISagawa&>(form).VSFlexGrid9->SetVisible(true);
  }
};

class RowScenarioTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::copy(kRowScenarios / "data", folder_, fs::copy_options::recursive);
  }

  play::Outcome Play(const std::string& script) {
    return PlayScript(folder_, kRowScenarios, script, [this](forms::FormRegistry& forms) {
      StartProgram(forms);
      forms.Get("OKURISagawa")->AddObserver(showBatchList_);
    });
  }

  // Outlives the forms, which keep it until the fixture's TearDown resets them.
  ShowBatchList showBatchList_;
};

TEST_F(RowScenarioTest, RecallsOutsideBatchMode) {
  Play("recall_normal.play");
}

TEST_F(RowScenarioTest, RecallsInBatchModeCarryAmountDesignationAndNotice) {
  Play("recall_batch.play");
}

TEST_F(RowScenarioTest, RowSetWritesTheEntryPanelIntoTheCurrentRow) {
  Play("row_set.play");
}

TEST_F(RowScenarioTest, AddInsertAndDeleteRenumberTheLists) {
  Play("add_insert_delete.play");
}

TEST_F(RowScenarioTest, PasteOfSpreadsheetTextAndCopyBack) {
  const play::Outcome outcome = Play("paste.play");
  // The first paste runs on the three questions' default buttons: Yes, then No (the
  // paste row is empty: overwrite), then Yes.
  EXPECT_THAT(
      outcome.transcript,
      HasSubstr("box\tnone\t重要\t処理を実行しますか\tyes-no-cancel\tyes\tyes\tdefault\n"
                "box\tnone\tご確認\t2行のデータです 行を挿入しますか 「いいえ」は上書になります"
                "\tyes-no-cancel\tno\tno\tdefault\n"
                "box\tnone\t最終行確認位置での表示です\t2列×2行のデータです そのエリアでコピーしますか"
                "\tyes-no-cancel\tyes\tyes\tdefault\n"));
  // On a row with data the insert question's default is Yes.
  EXPECT_THAT(outcome.transcript,
              HasSubstr("box\tnone\tご確認\t3行のデータです 行を挿入しますか 「いいえ」は上書になります"
                        "\tyes-no-cancel\tyes\tyes\tdefault\n"));
}

// Text typed and pasted as Linux input methods and other programs write it: every file
// holds the code page 932 twins of the look-alikes, never a "?", and reads them back.
TEST_F(RowScenarioTest, LookalikesReachEveryFileAsTheirTwinsAndOtherCharactersAreRefused) {
  const play::Outcome outcome = Play("lookalikes.play");
  EXPECT_THAT(outcome.transcript,
              HasSubstr("box\tnone\tご案内\t貼付できない文字があります（2行目 6列目）\tok\tok\tok\tdefault\n"));
  std::size_t beeps = 0;
  for (std::size_t at = 0; (at = outcome.transcript.find("\nbeep\n", at)) != std::string::npos; ++at) ++beeps;
  EXPECT_EQ(beeps, 2u);  // the two refused typings

  // The temporary save: one 200-byte record per box.
  const std::string saved = Read("okri.vkr");
  const auto record = [&saved](std::size_t n) { return saved.substr((n - 1) * 200, 200); };
  const auto padded = [](std::string text) {
    text.resize(200, ' ');
    return text;
  };
  EXPECT_EQ(record(6), padded("Yamada\x81\x5CShop"));
  EXPECT_EQ(record(3), padded("Umeda 1\x81\x60" "2"));
  EXPECT_EQ(record(8), padded("06\x81\x7C" "1111\x81\x7C" "2222"));
  EXPECT_EQ(record(16), padded("\\500"));
  EXPECT_EQ(record(7), padded("Taro Yamada"));
  // The list: row 1 set from the panel, row 5 pasted.
  const std::string list = Read("TOOKRIDD.vkr");
  EXPECT_TRUE(list.starts_with("Yamada\x81\x5CShop\t")) << list;
  EXPECT_THAT(list, HasSubstr("\r\n1\x81\x60" "2\t\x81\x7C" "5\t"));
  EXPECT_THAT(list, HasSubstr("\tUmeda 1\x81\x60" "2\t"));
  EXPECT_EQ(list.find('?'), std::string::npos);
  // The online CSV line, which writes names full-width and telephone numbers half-width:
  // "ａ―Ｓ", "１～２", "￥５００", "06-1111-2222".
  const std::string csv = Read("送りＣＳＶ.csv");
  EXPECT_THAT(csv, HasSubstr("\x82\x81\x81\x5C\x82\x72"));
  EXPECT_THAT(csv, HasSubstr("\x82\x50\x81\x60\x82\x51"));
  EXPECT_THAT(csv, HasSubstr("\x81\x8F\x82\x54\x82\x4F\x82\x4F"));
  EXPECT_THAT(csv, HasSubstr(",06-1111-2222,"));
  EXPECT_EQ(csv.find('?'), std::string::npos) << csv;

  Play("lookalikes_restart.play");
}

}  // namespace
}  // namespace tarvex::main_window::testing
