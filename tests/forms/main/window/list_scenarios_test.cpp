// The operator's scenarios of the lists (marking, filters, 白紙, move to top, saved
// lists), batch mode, the carrier buttons and the carrier codes, run by the headless
// player on the data folder of scenarios/lists/data: a shipment list of four rows and a
// batch list of five.
#include <gtest/gtest.h>

#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

const fs::path kLists = fs::path(TARVEX_TEST_DATA) / "scenarios" / "lists";

class ListScenarioTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::copy(kLists.parent_path() / "data", folder_, fs::copy_options::recursive);
    fs::copy(kLists / "data", folder_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  void Play(const std::string& script) { PlayScript(folder_, kLists, script); }
};

TEST_F(ListScenarioTest, BlueRowsByClickAndDragBothWays) {
  Play("blue_rows.play");
}

TEST_F(ListScenarioTest, RowFilterAndRelease) {
  Play("row_filter.play");
}

TEST_F(ListScenarioTest, BlankCells) {
  Play("blank_cells.play");
}

TEST_F(ListScenarioTest, MoveToTop) {
  Play("move_to_top.play");
}

TEST_F(ListScenarioTest, SavedListsSavedLoadedAndRefused) {
  Play("saved_lists.play");
}

TEST_F(ListScenarioTest, BatchModeOnAndOffAndClearing) {
  Play("batch_mode.play");
}

TEST_F(ListScenarioTest, CarrierButtonsConvertWidthsAndPrinterResetup) {
  Play("carrier_buttons.play");
}

TEST_F(ListScenarioTest, CarrierCodesRegisteredAndSaved) {
  Play("carrier_codes.play");
  Play("carrier_codes_restart.play");
}

}  // namespace
}  // namespace tarvex::main_window::testing
