// The grid's keys and Shift+clicks through the real window: key and mouse events sent to the
// grid's table, the current cell, the selection, the events the play form notes and the cell
// brought into view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "gui/control_view.h"
#include "gui/scale.h"
#include "platform/forms/operator_input.h"
#include "platform/grid/grid_control.h"
#include "tests/gui/gui_fixture.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

using Lines = std::vector<std::string>;

std::string CellText(int row, int col) {
  return "r" + std::to_string(row) + "c" + std::to_string(col);
}

// The play form's grid as a list of 20 data rows under a fixed row, a fixed column and five
// data columns, each cell holding "rNcM". Rows 1 and 6 are hidden by their flag, rows 5 and
// 20 by a height of 0; column 1 is hidden, column 5 is 0 wide. The shown data cells are
// rows 2-4 and 7-19 by columns 2-4. The cells in view are 5.5 rows high: a page is 5 rows.
class QtGridKeys : public ::testing::Test {
 protected:
  QtGridKeys()
      : run_(play::testing::RegisterPlayForms),
        view_(run_.ShowMain()),
        grid_(dynamic_cast<grid::GridControl&>(*run_.Main().FindControl("Grid1"))),
        table_(static_cast<QTableView*>(view_.WidgetOf("Grid1"))) {
    grid_.SetRows(21);
    grid_.SetCols(6);
    for (int row = 0; row < 21; ++row) {
      for (int col = 0; col < 6; ++col) grid_.SetTextMatrix(row, col, CellText(row, col));
    }
    grid_.SetRowHidden(1, true);
    grid_.SetRowHeight(5, 0);
    grid_.SetRowHidden(6, true);
    grid_.SetRowHeight(20, 0);
    grid_.SetColHidden(1, true);
    grid_.SetColWidth(5, 0);
    // Wide enough for every column; as high as its frame and fixed row and 5.5 rows.
    grid_.SetWidth(9000);
    QApplication::processEvents();
    const int row = ToPixels(grid::kDefaultRowHeight);
    const int chrome = table_->height() - table_->viewport()->height();
    grid_.SetHeight(ToTwips(chrome + row * 5 + row / 2));
    QApplication::processEvents();
    forms::input::Focus(grid_);
  }

  // Where the cell holding "rNcM" is on screen, found by its text, whichever row of the
  // table shows it.
  QModelIndex IndexOf(int row, int col) const {
    const QAbstractItemModel& model = *table_->model();
    const QModelIndexList found =
        model.match(model.index(0, col), Qt::DisplayRole, QString::fromStdString(CellText(row, col)), 1,
                    Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
  }
  QRect CellRect(int row, int col) const {
    const QModelIndex index = IndexOf(row, col);
    return index.isValid() ? table_->visualRect(index) : QRect();
  }
  bool InView(int row, int col) const {
    const QRect cell = CellRect(row, col);
    return cell.isValid() && table_->viewport()->rect().contains(cell);
  }
  // The operator scrolls the cell into view, then clicks it.
  void ClickCell(int row, int col, Qt::KeyboardModifiers modifiers = {}) {
    table_->scrollTo(IndexOf(row, col));
    QApplication::processEvents();
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, modifiers, CellRect(row, col).center());
  }
  grid::CellRange Selection() const { return grid_.Selection(); }
  // The notes of the grid's events since `from`, but for the keys of Shift and Ctrl, which
  // QTest presses before the key they go with.
  Lines GridNotesFrom(std::size_t from) const {
    const Lines lines = run_.Lines();
    Lines notes;
    for (std::size_t at = from; at < lines.size(); ++at) {
      if (!lines[at].starts_with("note\tGrid1 ")) continue;
      const std::string note = lines[at].substr(11);
      bool modifier = false;
      for (const char* key : {"KeyDown 16 ", "KeyUp 16 ", "KeyDown 17 ", "KeyUp 17 "})
        modifier |= note.starts_with(key);
      if (!modifier) notes.push_back(note);
    }
    return notes;
  }

  DesktopRun run_;
  FormView& view_;
  grid::GridControl& grid_;
  QTableView* table_;
};

struct KeyCase {
  grid::CellRange start;  // the current cell, then the selection's other end
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  grid::CellRange expected;
};

TEST_F(QtGridKeys, EachKeyMovesTheCurrentCellOrWithShiftTheSelectionOverTheShownCells) {
  ASSERT_EQ(ToTwips(table_->viewport()->height()) / grid::kDefaultRowHeight, 5);
  const Qt::KeyboardModifiers none;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const KeyCase cases[] = {
      // One shown cell; hidden rows and columns passed over; nothing at the edges.
      {{8, 3, 8, 3}, Qt::Key_Up, none, {7, 3, 7, 3}},
      {{7, 3, 7, 3}, Qt::Key_Up, none, {4, 3, 4, 3}},
      {{2, 3, 2, 3}, Qt::Key_Up, none, {2, 3, 2, 3}},
      {{4, 3, 4, 3}, Qt::Key_Down, none, {7, 3, 7, 3}},
      {{19, 3, 19, 3}, Qt::Key_Down, none, {19, 3, 19, 3}},
      {{8, 3, 8, 3}, Qt::Key_Left, none, {8, 2, 8, 2}},
      {{8, 2, 8, 2}, Qt::Key_Left, none, {8, 2, 8, 2}},
      {{8, 3, 8, 3}, Qt::Key_Right, none, {8, 4, 8, 4}},
      {{8, 4, 8, 4}, Qt::Key_Right, none, {8, 4, 8, 4}},
      // From a fixed row (a program's Row 0) to the first shown data row.
      {{0, 3, 0, 3}, Qt::Key_Down, none, {2, 3, 2, 3}},
      // Without Shift a block collapses onto the cell the current one moves to.
      {{8, 3, 10, 4}, Qt::Key_Down, none, {9, 3, 9, 3}},
      // A page of 5 shown rows, less at the ends.
      {{2, 3, 2, 3}, Qt::Key_PageDown, none, {9, 3, 9, 3}},
      {{17, 3, 17, 3}, Qt::Key_PageDown, none, {19, 3, 19, 3}},
      {{12, 3, 12, 3}, Qt::Key_PageUp, none, {7, 3, 7, 3}},
      {{8, 3, 8, 3}, Qt::Key_PageUp, none, {2, 3, 2, 3}},
      {{8, 3, 8, 3}, Qt::Key_PageDown, ctrl, {13, 3, 13, 3}},
      // The row's first and last shown data column; with Ctrl the grid's first and last cell.
      {{8, 3, 8, 3}, Qt::Key_Home, none, {8, 2, 8, 2}},
      {{8, 3, 8, 3}, Qt::Key_End, none, {8, 4, 8, 4}},
      {{8, 3, 8, 3}, Qt::Key_Home, ctrl, {2, 2, 2, 2}},
      {{8, 3, 8, 3}, Qt::Key_End, ctrl, {19, 4, 19, 4}},
      // Shift moves the selection's other end from where it is; the current cell stays.
      {{8, 3, 8, 3}, Qt::Key_Up, shift, {8, 3, 7, 3}},
      {{7, 3, 7, 3}, Qt::Key_Up, shift, {7, 3, 4, 3}},
      {{8, 3, 10, 4}, Qt::Key_Down, shift, {8, 3, 11, 4}},
      {{8, 3, 4, 3}, Qt::Key_Down, shift, {8, 3, 7, 3}},
      {{19, 4, 19, 4}, Qt::Key_Down, shift, {19, 4, 19, 4}},
      {{8, 3, 8, 3}, Qt::Key_Left, shift, {8, 3, 8, 2}},
      {{8, 3, 8, 4}, Qt::Key_Right, shift, {8, 3, 8, 4}},
      {{2, 3, 2, 3}, Qt::Key_PageDown, shift, {2, 3, 9, 3}},
      {{8, 3, 12, 3}, Qt::Key_PageUp, shift, {8, 3, 7, 3}},
      {{8, 3, 8, 3}, Qt::Key_Home, shift, {8, 3, 8, 2}},
      {{8, 3, 8, 3}, Qt::Key_End, shift, {8, 3, 8, 4}},
      {{8, 3, 8, 3}, Qt::Key_Home, shift | ctrl, {8, 3, 2, 2}},
      {{8, 3, 8, 3}, Qt::Key_End, shift | ctrl, {8, 3, 19, 4}},
      // A current cell in a fixed row has no selection to extend: Shift moves it.
      {{0, 3, 0, 3}, Qt::Key_Down, shift, {2, 3, 2, 3}},
      // From a hidden current row (a program's Row, a list filtered): to a shown row the
      // key's way; with none that way nothing moves, along the row neither.
      {{5, 3, 5, 3}, Qt::Key_Down, none, {7, 3, 7, 3}},
      {{5, 3, 5, 3}, Qt::Key_Home, ctrl, {2, 2, 2, 2}},
      {{20, 3, 20, 3}, Qt::Key_Up, none, {19, 3, 19, 3}},
      {{5, 3, 5, 3}, Qt::Key_Right, none, {5, 3, 5, 3}},
      {{5, 3, 5, 3}, Qt::Key_End, none, {5, 3, 5, 3}},
      {{6, 3, 6, 3}, Qt::Key_Home, none, {6, 3, 6, 3}},
      {{20, 3, 20, 3}, Qt::Key_Down, none, {20, 3, 20, 3}},
      {{20, 3, 20, 3}, Qt::Key_PageDown, none, {20, 3, 20, 3}},
      {{5, 3, 5, 3}, Qt::Key_Right, shift, {5, 3, 5, 3}},
      // A hidden current column likewise.
      {{8, 1, 8, 1}, Qt::Key_Down, none, {8, 1, 8, 1}},
      {{8, 1, 8, 1}, Qt::Key_Right, none, {8, 2, 8, 2}},
  };
  for (const KeyCase& c : cases) {
    const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    const std::string code = std::to_string(KeyCodeOf(press));
    const std::string shiftState = std::to_string(ShiftOf(c.modifiers));
    SCOPED_TRACE(::testing::Message() << "key " << code << " shift " << shiftState << " from " << c.start.row1
                                      << "," << c.start.col1 << "-" << c.start.row2 << "," << c.start.col2);
    grid_.Select(c.start.row1, c.start.col1, c.start.row2, c.start.col2);
    const std::size_t from = run_.Lines().size();
    QTest::keyClick(table_, c.key, c.modifiers);

    EXPECT_EQ(Selection(), c.expected);
    Lines events{"KeyDown " + code + " " + shiftState, "KeyUp " + code + " " + shiftState};
    const bool moved = c.expected.row1 != c.start.row1 || c.expected.col1 != c.start.col1;
    if (moved)
      events.push_back("RowColChange " + std::to_string(c.expected.row1) + " " +
                       std::to_string(c.expected.col1));
    EXPECT_EQ(GridNotesFrom(from), events);
    // The cell the key moved to is brought into view.
    if (c.expected != c.start) {
      QApplication::processEvents();
      EXPECT_TRUE(InView(c.expected.row2, c.expected.col2));
    }
  }
}

TEST_F(QtGridKeys, AShiftClickExtendsTheSelectionFromTheCurrentCell) {
  ClickCell(8, 3);
  ASSERT_EQ(Selection(), (grid::CellRange{8, 3, 8, 3}));
  std::size_t from = run_.Lines().size();
  ClickCell(10, 4, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{8, 3, 10, 4}));
  // The current cell stays: no RowColChange.
  Lines notes = GridNotesFrom(from);
  ASSERT_EQ(notes.size(), 3U);
  EXPECT_TRUE(notes[0].starts_with("MouseDown 1 1 ")) << notes[0];
  EXPECT_TRUE(notes[1].starts_with("MouseUp 1 1 ")) << notes[1];
  EXPECT_EQ(notes[2], "Click 8 3 10 4");

  ClickCell(3, 2, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{8, 3, 3, 2}));
  // Shift with a key goes on from the cell clicked.
  QTest::keyClick(table_, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{8, 3, 4, 2}));
}

// A press on the fixed column selects whole rows; Shift then extends by whole rows, whatever
// column it comes to, until a move of the current cell starts a selection of cells again.
TEST_F(QtGridKeys, FromTheFixedColumnShiftExtendsByWholeRows) {
  ClickCell(7, 0);
  ASSERT_EQ(Selection(), (grid::CellRange{7, 1, 7, 5}));
  const std::size_t from = run_.Lines().size();
  ClickCell(10, 3, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{7, 1, 10, 5}));
  QTest::keyClick(table_, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{7, 1, 11, 5}));
  QTest::keyClick(table_, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(table_, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{7, 1, 11, 5}));
  QTest::keyClick(table_, Qt::Key_PageUp, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{7, 1, 4, 5}));
  ClickCell(2, 0, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{7, 1, 2, 5}));
  EXPECT_EQ(GridNotesFrom(from).back(), "Click 7 1 2 5");
  for (const std::string& note : GridNotesFrom(from)) EXPECT_FALSE(note.starts_with("RowColChange")) << note;

  // A move of the current cell ends the rows: Shift extends by cells again.
  QTest::keyClick(table_, Qt::Key_Right);
  QTest::keyClick(table_, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{7, 2, 8, 2}));

  // Shift on the fixed column after a cell: the current row's to the row pressed, the
  // current cell going to the first data column.
  ClickCell(8, 3);
  const std::size_t before = run_.Lines().size();
  ClickCell(10, 0, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{8, 1, 10, 5}));
  EXPECT_EQ(GridNotesFrom(before)[1], "RowColChange 8 1");

  // From the fixed row, whole columns alike.
  QWidget* fixedRow = table_->horizontalHeader()->viewport();
  QTest::mouseClick(fixedRow, Qt::LeftButton, {}, QPoint(table_->columnViewportPosition(3) + 5, 5));
  ASSERT_EQ(Selection(), (grid::CellRange{1, 3, 20, 3}));
  QTest::keyClick(table_, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(table_, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (grid::CellRange{1, 3, 20, 4}));
}

}  // namespace
}  // namespace tarvex::gui::testing
