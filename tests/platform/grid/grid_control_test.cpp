/*
 * Tests GridControl as a control on a form. ListForm puts a 4-column, 5-row grid and a button on a
 * form, logs each grid event with the current row and column, and in Form_Load moves to row 1 and
 * writes "loaded" into cell (1,1). The fixture installs a scripted desktop, resets the registry,
 * shows the form, gives the button the focus and clears the log, so every test starts with the
 * grid unfocused at cell 1,1. The tests drive operator gestures, key paging, editing, clipboard
 * copying and properties read and written by name.
 */
#include "platform/grid/grid_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/static_controls.h"

namespace tarvex::grid {
namespace {

using ::testing::ElementsAre;

// A list form: a grid with a header row and a row-number column, and a button.
class ListForm : public forms::Form {
 public:
  ListForm() : Form("ListForm") {}

  forms::Slot<forms::CommandButton> Command1{this, "Command1"};
  forms::Slot<GridControl> VSFlexGrid1{this, "VSFlexGrid1"};

  std::vector<std::string> log;
  bool unloadOnClick = false;

 protected:
  void Design() override {
    VSFlexGrid1->SetCols(4);
    VSFlexGrid1->SetRows(5);
    // Form_Load later moves to row 1, which is where the tests start.
    VSFlexGrid1->SetRow(3);  // design writes run nothing
    VSFlexGrid1->GotFocus = [this] { Log("GotFocus"); };
    VSFlexGrid1->MouseDown = [this](int button, int, double, double) {
      Log("MouseDown " + std::to_string(button));
    };
    VSFlexGrid1->MouseUp = [this](int button, int, double, double) {
      Log("MouseUp " + std::to_string(button));
    };
    VSFlexGrid1->RowColChange = [this] { Log("RowColChange"); };
    VSFlexGrid1->KeyDown = [this](int& code, int) { Log("KeyDown " + std::to_string(code)); };
    VSFlexGrid1->KeyUp = [this](int& code, int) { Log("KeyUp " + std::to_string(code)); };
    VSFlexGrid1->Click = [this] {
      Log("Click");
      // Unloading from inside Click is what the test of a handler ending the gesture relies on.
      if (unloadOnClick) Unload();
    };
    VSFlexGrid1->DblClick = [this] {
      Log("DblClick");
      // The double-click is what opens the editor; an operator edit without it fails unless the
      // grid is editable.
      VSFlexGrid1->EditCell();
    };
  }
  void Form_Load() override {
    VSFlexGrid1->SetRow(1);
    VSFlexGrid1->SetTextMatrix(1, 1, "loaded");
  }

 private:
  void Log(const std::string& event) {
    // The position is read as the event fires, so "MouseDown 1 1,1" shows the cell before the move
    // and "RowColChange 2,3" the cell after it.
    log.push_back(event + " " + std::to_string(VSFlexGrid1->Row()) + "," +
                  std::to_string(VSFlexGrid1->Col()));
  }
};

class GridControlTest : public ::testing::Test {
 protected:
  GridControlTest() : scope_(desktop_) {
    Program::Forms().Reset();
    form_.Show();
    // Moving the focus to the button leaves the grid unfocused, so the first operator gesture on
    // it raises GotFocus.
    form_.Command1->SetFocus();
    form_.log.clear();
  }
  ~GridControlTest() override { Program::Forms().Reset(); }

  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop scope_;
  // Declared last, so it is destroyed first, while the scope and the desktop still exist.
  ListForm form_;
};

TEST_F(GridControlTest, OperatorActionsFocusTheGridThenRaiseTheMouseEvents) {
  // Expected order: focus, then MouseDown at the old cell 1,1, the move to 2,3, MouseUp and Click
  // at the new cell.
  ASSERT_TRUE(form_.VSFlexGrid1->OperatorPick(2, 3));
  EXPECT_THAT(form_.log, ElementsAre("GotFocus 1,1", "MouseDown 1 1,1", "RowColChange 2,3", "MouseUp 1 2,3",
                                     "Click 2,3"));
  form_.log.clear();
  // A drag down the row-number column, column 0, puts the current cell at 3,1 and selects rows 3
  // to 4 across the data columns 1 to 3.
  ASSERT_TRUE(form_.VSFlexGrid1->OperatorSelect(3, 0, 4, 0));
  EXPECT_THAT(form_.log, ElementsAre("MouseDown 1 2,3", "RowColChange 3,1", "MouseUp 1 3,1", "Click 3,1"));
  EXPECT_EQ(form_.VSFlexGrid1->NormalizedSelection(), (CellRange{3, 1, 4, 3}));

  form_.log.clear();
  // Program writes raise no events, unlike the operator gestures above.
  form_.VSFlexGrid1->SetRow(4);
  form_.VSFlexGrid1->Select(1, 1, 2, 2);
  EXPECT_TRUE(form_.log.empty());
}

// Without a view, a page is the grid's own height less its fixed rows.
TEST_F(GridControlTest, KeysRaiseTheirEventsThenMoveByAPageOfTheGridsOwnHeight) {
  GridControl& grid = *form_.VSFlexGrid1;
  grid.SetRows(12);
  // Traced: 3.5 data rows give a page of 3 whole rows, so PageDown from row 1 lands on row 4.
  grid.SetHeight(kDefaultRowHeight * 4 + kDefaultRowHeight / 2);  // the fixed row and 3.5 rows
  ASSERT_TRUE(grid.OperatorKey(34));                              // PageDown
  EXPECT_THAT(form_.log, ElementsAre("GotFocus 1,1", "KeyDown 34 1,1", "KeyUp 34 1,1", "RowColChange 4,1"));
  // Shift extends the selection from row 4 by a page to row 7; only KeyDown and KeyUp are added,
  // bringing the log to 6 lines.
  ASSERT_TRUE(grid.OperatorKey(34, forms::kShiftMask));
  EXPECT_EQ(grid.Selection(), (CellRange{4, 1, 7, 1}));
  EXPECT_EQ(form_.log.size(), 6U);  // the current cell stayed
  // A key that moves nothing raises its events only.
  ASSERT_TRUE(grid.OperatorKey(65));
  EXPECT_EQ(grid.Selection(), (CellRange{4, 1, 7, 1}));
  EXPECT_EQ(form_.log.back(), "KeyUp 65 4,1");
}

TEST_F(GridControlTest, EditingThroughTheEditorTheDoubleClickOpened) {
  EXPECT_FALSE(form_.VSFlexGrid1->OperatorEdit(2, 2, "typed"));  // a plain click opens no editor
  EXPECT_EQ(form_.VSFlexGrid1->TextMatrix(2, 2), "");

  ASSERT_TRUE(form_.VSFlexGrid1->OperatorDoubleClick(2, 2));
  EXPECT_EQ(form_.log.back(), "MouseUp 1 2,2");
  EXPECT_TRUE(form_.VSFlexGrid1->Editing());
  EXPECT_TRUE(form_.VSFlexGrid1->OperatorType("typed"));
  EXPECT_EQ(form_.VSFlexGrid1->TextMatrix(2, 2), "typed");

  // With the grid editable, typing needs no double-click first.
  form_.VSFlexGrid1->SetEditable(true);
  EXPECT_TRUE(form_.VSFlexGrid1->OperatorEdit(3, 1, "direct"));
  EXPECT_EQ(form_.VSFlexGrid1->TextMatrix(3, 1), "direct");
}

TEST_F(GridControlTest, AHandlerThatUnloadsTheFormEndsTheGesture) {
  form_.unloadOnClick = true;
  // The gesture still reports success; the log ending at Click shows the rest of the double-click,
  // DblClick included, never ran.
  EXPECT_TRUE(form_.VSFlexGrid1->OperatorDoubleClick(2, 2));
  EXPECT_FALSE(form_.IsLoaded());
  EXPECT_EQ(form_.log.back(), "Click 2,2");
}

TEST_F(GridControlTest, RefusesAGridTheOperatorCannotReach) {
  // A hidden grid refuses the gesture before any event, GotFocus included.
  form_.VSFlexGrid1->SetVisible(false);
  EXPECT_FALSE(form_.VSFlexGrid1->OperatorPick(2, 2));
  EXPECT_TRUE(form_.log.empty());
}

TEST_F(GridControlTest, CopiesToTheDesktopClipboard) {
  form_.VSFlexGrid1->Select(1, 1, 2, 2);
  form_.VSFlexGrid1->SetTextMatrix(2, 2, "b");
  form_.VSFlexGrid1->CopyToClipboard();
  // Traced: the selection 1,1 to 2,2 holds "loaded", "" and "", "b"; a TAB separates cells, a CR
  // separates rows, and nothing follows the last row.
  EXPECT_EQ(desktop_.ClipboardText(), "loaded\t\r\tb");
}

TEST_F(GridControlTest, PropertiesByName) {
  GridControl& grid = *form_.VSFlexGrid1;
  // TextMatrix takes its indexes with or without a blank after the comma; Text is the current
  // cell's text; a row past the end gives nullopt.
  EXPECT_EQ(grid.Property("Rows"), "5");
  EXPECT_EQ(grid.Property("TextMatrix(1, 1)"), "loaded");
  EXPECT_EQ(grid.Property("Text"), "loaded");
  EXPECT_EQ(grid.Property("TextMatrix(9,1)"), std::nullopt);

  EXPECT_TRUE(grid.SetProperty("Rows", "7"));
  EXPECT_TRUE(grid.SetProperty("TextMatrix(6,3)", "x"));
  EXPECT_TRUE(grid.SetProperty("CellBackColor(6,3)", "RGB(150,200,250)"));
  // A row height of 0 hides the row, read back as RowHidden(6) "true".
  EXPECT_TRUE(grid.SetProperty("RowHeight(6)", "0"));
  EXPECT_TRUE(grid.SetProperty("FontSize", "8"));
  EXPECT_EQ(grid.TextMatrix(6, 3), "x");
  EXPECT_EQ(grid.CellBackColor({6, 3, 6, 3}), Rgb(150, 200, 250));
  EXPECT_EQ(grid.Property("RowHidden(6)"), "true");
  EXPECT_EQ(grid.FontSize(), 8);
  EXPECT_EQ(grid.Property("FontSize"), "8");

  // Refused: Row 7 is past the last of 7 rows, 0 to 6, as is TextMatrix(7,0); "many" is no number
  // and Nothing no property; none of these writes raises an event.
  EXPECT_FALSE(grid.SetProperty("Row", "7"));
  EXPECT_FALSE(grid.SetProperty("TextMatrix(7,0)", "x"));
  EXPECT_FALSE(grid.SetProperty("Rows", "many"));
  EXPECT_FALSE(grid.SetProperty("Nothing(1)", "1"));
  EXPECT_TRUE(form_.log.empty());
}

}  // namespace
}  // namespace tarvex::grid
