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

}  // namespace
}  // namespace tarvex::main_window::testing
