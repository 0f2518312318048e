// The lists of the main window as an operator scrolls them sideways: the fixed column of row
// numbers stands at the left edge while the data columns scroll, Ctrl+Home brings column 1
// back beside it, and the current cell carries a light focus rectangle while its grid has
// the focus. Run offscreen with the other window tests, and on a virtual X screen under
// openbox (gui_on_x_screen_fixed_columns), where the pixels are read from the X server; with
// TARVEX_SCREENSHOTS naming a folder, the pictures of each list after Ctrl+End and Ctrl+Home
// are saved there.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/grid_view.h"
#include "platform/forms/operator_input.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

// What the screen shows of `widget` now: the X server's pixels on a real screen, the
// widget's own painting offscreen.
QImage OnScreen(QWidget& widget) {
  QApplication::processEvents();
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QTest::qWait(50);  // the painting on its way to the server
  QScreen& screen = *widget.screen();
  const QPoint at = widget.mapToGlobal(QPoint(0, 0)) - screen.geometry().topLeft();
  return screen.grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Whether the cell at `rect` of `image` carries the focus rectangle: along its top edge
// every other pixel is black (white over a dark cell) and the ones between are not.
bool Marked(const QImage& image, const QRect& rect) {
  if (rect.width() < 4 || !image.rect().contains(rect.topLeft())) return false;
  const QRgb mark = image.pixel(rect.left(), rect.top());
  if (mark != qRgb(0, 0, 0) && mark != qRgb(255, 255, 255)) return false;
  bool between = false;
  for (int x = rect.left(); x < rect.right() && x < image.width(); ++x) {
    const bool on = (x - rect.left()) % 2 == 0;
    if (on && image.pixel(x, rect.top()) != mark) return false;
    between = between || (!on && image.pixel(x, rect.top()) != mark);
  }
  return between;
}

struct List {
  const char* grid;
  const char* what;   // in the pictures' names
};

TEST(FixedColumnsOnScreen, TheRowNumbersStandStillAndTheCurrentCellIsMarked) {
  DesktopRun run(StartProgram);
  FormView& window = run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  const char* pictures = std::getenv("TARVEX_SCREENSHOTS");
  for (const List list : {List{"VSFlexGrid1", "shipment-list"}, List{"VSFlexGrid9", "batch-list"}}) {
    SCOPED_TRACE(list.grid);
    main.VSFlexGrid1->SetVisible(list.grid == std::string("VSFlexGrid1"));
    main.VSFlexGrid9->SetVisible(list.grid == std::string("VSFlexGrid9"));
    auto& grid = dynamic_cast<grid::GridControl&>(*main.FindControl(list.grid));
    grid.SetRows(1 + 40);
    for (int row = 1; row < grid.Rows(); ++row) {
      grid.SetTextMatrix(row, 0, std::to_string(row));
      for (int col = 1; col < grid.Cols(); ++col) grid.SetTextMatrix(row, col, "r" + std::to_string(row));
    }
    auto& view = dynamic_cast<GridView&>(*window.ViewOf(list.grid));
    QTableView& table = *view.Table();
    QWidget& fixed = *view.FixedColumns();
    QApplication::processEvents();
    ASSERT_GT(table.horizontalScrollBar()->maximum(), 0) << "the list is wider than its window";
    const auto cellRect = [&](int row, int col) { return table.visualRect(view.IndexOf(row, col)); };

    // The operator clicks a cell, then goes down a row: the rectangle follows.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellRect(2, 1).center());
    ASSERT_TRUE(grid.HasFocus());
    ASSERT_EQ(grid.Row(), 2);
    EXPECT_TRUE(Marked(OnScreen(*table.viewport()), cellRect(2, 1)));
    QTest::keyClick(&table, Qt::Key_Down);
    QImage cells = OnScreen(*table.viewport());
    EXPECT_TRUE(Marked(cells, cellRect(3, 1)));
    EXPECT_FALSE(Marked(cells, cellRect(2, 1)));
    ASSERT_TRUE(fixed.isVisible());
    const QRect fixedAt = fixed.geometry();
    EXPECT_EQ(fixedAt.width(), table.columnWidth(0));
    const QImage start = OnScreen(fixed);

    // Ctrl+End: the last cell, the columns scrolled sideways, the row numbers where they were.
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(grid.Row(), grid.Rows() - 1);
    const int lastCol = grid.Col();
    EXPECT_GT(table.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(fixed.isVisible());
    EXPECT_EQ(fixed.geometry(), fixedAt);
    EXPECT_TRUE(Marked(OnScreen(*table.viewport()), cellRect(grid.Row(), lastCol)));
    if (pictures != nullptr) ScreenPicture({&window}).save(QString(pictures) + "/" + list.what + "-ctrl-end.png");
    // They show what the table shows of its fixed column at those rows.
    const QImage standing = OnScreen(fixed);
    const int across = table.horizontalScrollBar()->value();
    table.horizontalScrollBar()->setValue(0);
    fixed.hide();
    const QImage own = OnScreen(table).copy(fixed.geometry());
    fixed.show();
    table.horizontalScrollBar()->setValue(across);
    EXPECT_EQ(standing, own);

    // Ctrl+Home: column 1 beside the row numbers, which are as they were at the start.
    QTest::keyClick(&table, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(table.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(table.columnViewportPosition(1), fixed.width());
    EXPECT_EQ(fixed.geometry(), fixedAt);
    cells = OnScreen(*table.viewport());
    EXPECT_TRUE(Marked(cells, cellRect(1, 1)));
    EXPECT_FALSE(Marked(cells, cellRect(3, 1)));
    if (pictures != nullptr) ScreenPicture({&window}).save(QString(pictures) + "/" + list.what + "-ctrl-home.png");

    // End scrolls sideways again; Home alone brings column 1 back beside them.
    QTest::keyClick(&table, Qt::Key_End);
    EXPECT_GT(table.horizontalScrollBar()->value(), 0);
    QTest::keyClick(&table, Qt::Key_Home);
    EXPECT_EQ(table.columnViewportPosition(1), fixed.width());

    // A click on a row number still picks its whole row.
    const QRect numberOf5 = cellRect(5, 0);
    QTest::mouseClick(&fixed, Qt::LeftButton, {}, fixed.mapFromGlobal(table.viewport()->mapToGlobal(numberOf5.center())));
    EXPECT_EQ(grid.NormalizedSelection(), (grid::CellRange{5, 1, 5, grid.Cols() - 1}));

    // The wheel over them scrolls the rows.
    const int top = table.verticalScrollBar()->value();
    const QPointF over(fixed.width() / 2.0, fixed.height() / 2.0);
    QWheelEvent wheel(over, fixed.mapToGlobal(over), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&fixed, &wheel);
    EXPECT_GT(table.verticalScrollBar()->value(), top);

    // Without the focus the grid marks no cell.
    forms::input::Focus(*main.kzText28);
    QApplication::processEvents();
    EXPECT_FALSE(Marked(OnScreen(*table.viewport()), cellRect(grid.Row(), grid.Col())));
  }
}

}  // namespace
}  // namespace tarvex::gui::testing
