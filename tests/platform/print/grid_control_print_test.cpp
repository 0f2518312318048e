/*
 * Checks the five-argument PrintGrid that a form's grid control calls. The fixture registers two
 * sink devices, and the scripted desktop answers the printer dialog with the second one,
 * "Printer2". The test then reads back the one document that device received. HistoryForm's Design
 * sets the grid to 4 rows, 3 columns and a face before the test adds its texts. A second call,
 * cancelled at the dialog, must return false and send nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid_control.h"
#include "platform/print/grid_print.h"
#include "print_fixture.h"

namespace tarvex::print {
namespace {

class HistoryForm : public forms::Form {
 public:
  HistoryForm() : Form("MainForm") {}
  forms::Slot<grid::GridControl> VSFlexGrid7{this, "VSFlexGrid7"};

 protected:
  void Design() override {
    VSFlexGrid7->SetRows(4);
    VSFlexGrid7->SetCols(3);
    VSFlexGrid7->SetFontName("ＭＳ ゴシック");
  }
};

class GridControlPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The form registry is emptied before form_ loads, so each test starts with a fresh registry.
    Program::Forms().Reset();
    AddDevice(std::make_shared<SinkDevice>());
    AddDevice(sink_);  // the second device, which the operator picks
    form_.Load();
  }
  void TearDown() override {
    Program::Forms().Reset();
    PrintTest::TearDown();
  }

  // desktop_ is declared before scope_ so that it exists when scope_ installs it for the whole
  // test.
  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop scope_{desktop_};
  std::shared_ptr<SinkDevice> sink_ = std::make_shared<SinkDevice>("Printer2");
  HistoryForm form_;
};

// The five arguments as the history report passes them: document name, dialog,
// orientation 2 (landscape), margins in twips; the grid control's face and font size.
TEST_F(GridControlPrintTest, TheFormsCallPrintsOnTheDeviceChosenInTheDialog) {
  grid::GridControl& grid = *form_.VSFlexGrid7;
  grid.SetFontSize(7);
  grid.SetTextMatrix(0, 1, "氏名");
  grid.SetTextMatrix(2, 1, "山田太郎");
  grid.SetCellFontBold({2, 1, 2, 1}, true);
  desktop_.QueuePrinter("Printer2");
  ASSERT_TRUE(PrintGrid(grid, "送り状印字　出力日=2026/12/12", true, kLandscape, 12.5 * 56.7, 18 * 56.7));

  ASSERT_EQ(sink_->printed.size(), 1u);
  const Document& report = sink_->printed[0];
  EXPECT_EQ(report.name, "送り状印字　出力日=2026/12/12");
  // Landscape puts the long side of the paper across: 16838 twips wide by 11906 high.
  EXPECT_EQ(report.paperWidth, 16838);
  EXPECT_EQ(report.paperHeight, 11906);
  ASSERT_EQ(report.pages.size(), 1u);
  std::vector<TextItem> texts;
  for (const auto& item : report.pages[0].items) {
    if (const auto* text = std::get_if<TextItem>(&item)) texts.push_back(*text);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "氏名");
  EXPECT_EQ(texts[0].face, "ＭＳ ゴシック");
  EXPECT_EQ(texts[0].size, 7);
  EXPECT_FALSE(texts[0].bold);
  // Column 1's text starts after the left margin (12.5 * 56.7 = 708.75 twips) and column 0's
  // width, plus a 45-twip inset into the cell.
  EXPECT_EQ(texts[0].x, 12.5 * 56.7 + grid.ColWidth(0) + 45);
  EXPECT_TRUE(texts[1].bold);
  // Row 1 is empty but still takes its default height, so rows 0 and 2 lie two rows apart.
  EXPECT_EQ(texts[1].y - texts[0].y, 2 * grid::kDefaultRowHeight);

  // Cancel at the dialog: nothing goes out.
  desktop_.QueuePrinter(std::nullopt);
  EXPECT_FALSE(PrintGrid(grid, "x", true, kPortrait, 0, 0));
  EXPECT_EQ(sink_->printed.size(), 1u);
}

}  // namespace
}  // namespace tarvex::print
