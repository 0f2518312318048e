// The lists of the main window as an operator scrolls them sideways: the fixed column of row
// numbers stands at the left edge while the data columns scroll, painted with the table in one
// pass whatever moves its rows, its corner with it; Ctrl+Home brings column 1 back beside it;
// a pick on the row numbers leaves the columns where they stand; and the current cell carries a
// light focus rectangle while its grid has the keyboard focus of the active window. Every
// picture is what the window holds after the event loop: its backing store offscreen, the X
// server's pixels on a virtual X screen under openbox (gui_on_x_screen_fixed_columns). With
// TARVEX_SCREENSHOTS naming a folder, the pictures of the lists are saved there.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "forms/main/main_data/list_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/grid_view.h"
#include "platform/forms/operator_input.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

// Runs the event loop until what a change set going (the view's flush, the table's own layout
// and resize timers, the repaint and its way to the screen) has run: a fixed number of passes,
// each of which handles what the one before posted or made due.
void Settle() {
  for (int pass = 0; pass < 10; ++pass) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// What the window holds of `widget` once the event loop has run: its backing store offscreen,
// the X server's pixels of the window on a real screen.
QImage Held(QWidget& widget) {
  Settle();
  QWidget& window = *widget.window();
  const QPoint at = widget.mapTo(&window, QPoint(0, 0));
  return window.screen()
      ->grabWindow(window.winId(), at.x(), at.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// A fresh painting of `widget`, from what it holds now.
QImage Fresh(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of one size differ: the smallest rectangle round every pixel that does.
QRect Differs(const QImage& one, const QImage& other) {
  QRect differs;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x)
      if (one.pixel(x, y) != other.pixel(x, y)) differs |= QRect(x, y, 1, 1);
  return differs;
}

// Which of the table's parts a rectangle of it falls in, and where.
std::string Where(QTableView& table, const QRect& area) {
  std::string parts;
  for (QWidget* part : table.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (part->isVisible() && part->geometry().intersects(area))
      parts += " " + (part->objectName().isEmpty() ? std::string(part->metaObject()->className()) : part->objectName().toStdString());
  }
  return " (differs at " + std::to_string(area.x()) + "," + std::to_string(area.y()) + " " + std::to_string(area.width()) + "x" +
         std::to_string(area.height()) + ":" + parts + ")";
}

// Where what the window holds of `table` differs from a fresh painting of it; empty where none.
std::string StaleIn(QTableView& table) {
  // What the window holds first: it runs the event loop, which the fresh painting must follow.
  const QImage held = Held(table);
  const QRect differs = Differs(held, Fresh(table));
  return differs.isEmpty() ? std::string() : Where(table, differs);
}

// A list of the main window filled as a loaded list is: the row numbers in the fixed column,
// every row as high as the fixed row, nothing hidden, one fixed row and column.
void Fill(grid::Grid& grid, int rows) {
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetRows(1);
  grid.SetRows(1 + rows);
  grid.SetRowHiddenAll(false);
  grid.SetRowHeightAll(grid.RowHeight(0));
  for (int row = 1; row < grid.Rows(); ++row) {
    grid.SetTextMatrix(row, 0, std::to_string(row));
    for (int col = 1; col < grid.Cols(); ++col) grid.SetTextMatrix(row, col, "r" + std::to_string(row));
  }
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

// The main window started, its shipment list filled with 40 rows.
struct ShipmentList {
  DesktopRun run{StartProgram};
  FormView& window = run.ShowMain();
  main_window::OKURISagawa& main = static_cast<main_window::OKURISagawa&>(run.Main());
  grid::GridControl& grid = (Fill(*main.VSFlexGrid1, 40), *main.VSFlexGrid1);
  GridView& view = dynamic_cast<GridView&>(*window.ViewOf("VSFlexGrid1"));
  QTableView& table = *view.Table();
  QWidget& fixed = *view.FixedColumns();
};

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
    Fill(grid, 40);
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
    EXPECT_TRUE(Marked(Held(*table.viewport()), cellRect(2, 1)));
    QTest::keyClick(&table, Qt::Key_Down);
    QImage cells = Held(*table.viewport());
    EXPECT_TRUE(Marked(cells, cellRect(3, 1)));
    EXPECT_FALSE(Marked(cells, cellRect(2, 1)));
    ASSERT_TRUE(fixed.isVisible());
    const QRect fixedAt = fixed.geometry();
    EXPECT_EQ(fixedAt.width(), table.columnWidth(0));
    const QImage start = Held(fixed);

    // Ctrl+End: the last cell, the columns scrolled sideways, the row numbers where they were.
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(grid.Row(), grid.Rows() - 1);
    const int lastCol = grid.Col();
    EXPECT_GT(table.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(fixed.isVisible());
    EXPECT_EQ(fixed.geometry(), fixedAt);
    EXPECT_TRUE(Marked(Held(*table.viewport()), cellRect(grid.Row(), lastCol)));
    if (pictures != nullptr) ScreenPicture({&window}).save(QString(pictures) + "/" + list.what + "-ctrl-end.png");
    // They show what the table shows of its fixed column at those rows.
    const QImage standing = Held(fixed);
    const int across = table.horizontalScrollBar()->value();
    table.horizontalScrollBar()->setValue(0);
    fixed.hide();
    const QImage own = Held(table).copy(fixed.geometry());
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
    cells = Held(*table.viewport());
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
    EXPECT_FALSE(Marked(Held(*table.viewport()), cellRect(grid.Row(), grid.Col())));
  }
}

// The point of the fixed columns over a grid row's number, in the part of it shown.
QPoint NumberOf(GridView& view, int row) {
  QTableView& table = *view.Table();
  QWidget& fixed = *view.FixedColumns();
  const QRect cell = table.visualRect(view.IndexOf(row, 1));
  const int y = (std::max(cell.top(), 0) + std::min(cell.bottom(), table.viewport()->height() - 1)) / 2;
  return QPoint(fixed.width() / 2, fixed.mapFromGlobal(table.viewport()->mapToGlobal(QPoint(0, y))).y());
}

// Where the operator left the list when the rows change.
struct Start {
  const char* what;
  bool sideways;       // the columns scrolled to their end
  bool bottom;         // the rows scrolled to their end
  int clickedCell;     // a click on this data row's first data cell (0: none)
  int clickedNumber;   // a click on this row's number (0: none)
};

// A change of the rows the program makes; `top` is the first row in view.
struct Change {
  const char* what;
  std::function<void(grid::Grid&, int top)> make;
};

// Whatever moves or repaints the rows of the table moves and repaints the fixed columns in
// the same pass: after each change, from each place the operator may have left the list,
// what the window holds is what a fresh painting shows, row numbers beside their rows.
TEST(FixedColumnsOnScreen, EveryChangeOfTheRowsShowsBesideItsRowNumberAtOnce) {
  ShipmentList list;
  auto& [run, window, main, grid, view, table, fixed] = list;
  const int height = grid.RowHeight(0);

  const Start starts[] = {
      {"as loaded", false, false, 0, 0},          {"scrolled sideways", true, false, 0, 0},
      {"focused", false, false, 3, 0},            {"a row number clicked, sideways", true, false, 0, 5},
      {"at the bottom", false, true, 0, 0},       {"at the bottom, sideways", true, true, 0, 0},
  };
  const Change changes[] = {
      {"a row put in at the end", [](grid::Grid& g, int) { g.InsertRow(g.Rows()); }},
      {"a row put in above the rows in view", [](grid::Grid& g, int top) { g.InsertRow(std::max(1, top - 1)); }},
      {"a row put in in view", [](grid::Grid& g, int top) { g.InsertRow(top + 2); }},
      {"a row above made taller", [&](grid::Grid& g, int top) { g.SetRowHeight(std::max(1, top - 1), height * 3); }},
      {"a row above made shorter", [&](grid::Grid& g, int top) { g.SetRowHeight(std::max(1, top - 1), height / 2); }},
      {"a row in view made taller", [&](grid::Grid& g, int top) { g.SetRowHeight(top + 2, height * 3); }},
      {"a row in view made shorter", [&](grid::Grid& g, int top) { g.SetRowHeight(top + 2, height / 2); }},
      {"a row taken out", [](grid::Grid& g, int top) { g.RemoveRow(top + 2); }},
      {"a row hidden", [](grid::Grid& g, int top) { g.SetRowHidden(top + 2, true); }},
      {"a row number in view rewritten", [](grid::Grid& g, int top) { g.SetTextMatrix(top + 2, 0, "99"); }},
      {"the corner's caption rewritten", [](grid::Grid& g, int) { g.SetTextMatrix(0, 0, "No"); }},
      {"two fixed rows", [](grid::Grid& g, int) { g.SetFixedRows(2); }},
      {"two fixed columns", [](grid::Grid& g, int) { g.SetFixedCols(2); }},
  };
  const auto clickAt = [&](QWidget& widget, QPoint point) { QTest::mouseClick(&widget, Qt::LeftButton, {}, point); };
  std::vector<std::string> stale;
  for (const Start& start : starts) {
    for (const Change& change : changes) {
      const std::string name = std::string(start.what) + ": " + change.what;
      forms::input::Focus(*main.kzText28);
      Fill(grid, 40);
      table.horizontalScrollBar()->setValue(0);
      table.verticalScrollBar()->setValue(0);
      Settle();
      if (start.clickedCell > 0) clickAt(*table.viewport(), table.visualRect(view.IndexOf(start.clickedCell, 1)).center());
      if (start.sideways) table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
      if (start.bottom) table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
      if (start.clickedNumber > 0) clickAt(fixed, NumberOf(view, start.clickedNumber));
      const QImage before = Held(table);
      ASSERT_EQ(before, Fresh(table)) << name << ": before the change";
      const int top = view.GridRowOf(table.indexAt(QPoint(table.viewport()->width() - 1, 0)));
      ASSERT_GT(top, 0) << name;
      change.make(grid, top);
      if (const std::string where = StaleIn(table); !where.empty()) stale.push_back(name + where);
    }
  }
  std::string told;
  for (const std::string& name : stale) told += "\n  " + name;
  EXPECT_TRUE(stale.empty()) << stale.size() << " of " << std::size(starts) * std::size(changes)
                             << " changes left the window showing other rows than it should:" << told;
}

// The corner over the row numbers is the fixed row's cell of the fixed column wherever the
// columns stand sideways, whichever list was shown or hidden before: the batch list shown by
// ticking 一括CSV,TXT処理, then the shipment list shown again by unticking it.
TEST(FixedColumnsOnScreen, TheCornerOverTheRowNumbersStandsStill) {
  DesktopRun run(StartProgram);
  {
    // A batch list of 40 rows, read at the start while it is hidden.
    grid::Grid batch(1, 1);
    main_data::SetUpBatchList(batch);
    Fill(batch, 40);
    ASSERT_TRUE(main_data::SaveBatchList(batch, main_data::BatchListPath()).ok);
  }
  FormView& window = run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  ASSERT_EQ(main.VSFlexGrid9->Rows(), 41);
  Fill(*main.VSFlexGrid1, 40);
  QWidget& tick = run.WidgetOf(main, "Check5");
  for (const char* list : {"VSFlexGrid9", "VSFlexGrid1"}) {
    SCOPED_TRACE(list);
    Click(tick);
    auto& view = dynamic_cast<GridView&>(*window.ViewOf(list));
    QTableView& table = *view.Table();
    ASSERT_TRUE(table.isVisible());
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(view.IndexOf(2, 1)).center());
    const QHeaderView& header = *table.horizontalHeader();
    const QRect corner(table.viewport()->x(), header.y(), table.columnWidth(0), header.height());
    const QImage standing = Held(table).copy(corner);
    QTest::keyClick(&table, Qt::Key_End);
    ASSERT_GT(table.horizontalScrollBar()->value(), 0);
    const QImage held = Held(table);
    const QRect differs = Differs(held.copy(corner), standing);
    EXPECT_TRUE(differs.isEmpty()) << "the corner moved with the columns" << Where(table, differs.translated(corner.topLeft()));
    if (const char* pictures = std::getenv("TARVEX_SCREENSHOTS"); pictures != nullptr && list == std::string("VSFlexGrid9"))
      ScreenPicture({&window}).save(QString(pictures) + "/batch-list-end.png");
  }
}

// Whether a grid row is shown whole between the top and the bottom of the cells.
bool ShownWhole(GridView& view, int row) {
  const QRect cell = view.Table()->visualRect(view.IndexOf(row, 1));
  return cell.top() >= 0 && cell.bottom() < view.Table()->viewport()->height();
}

// A pick on the row numbers selects whole rows, as before, and leaves the columns where they
// stand sideways: the operator who scrolled to the addresses keeps them. The rows scroll only
// as far as the row picked needs.
TEST(FixedColumnsOnScreen, APickOnTheRowNumbersKeepsTheColumnsWhereTheyStand) {
  ShipmentList list;
  auto& [run, window, main, grid, view, table, fixed] = list;
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(view.IndexOf(2, 1)).center());
  QTest::keyClick(&table, Qt::Key_End);
  const int across = table.horizontalScrollBar()->value();
  ASSERT_GT(across, 0);
  // The last row in view, partly shown.
  const int partly = view.GridRowOf(table.indexAt(QPoint(0, table.viewport()->height() - 1)));
  ASSERT_GT(partly, 12);
  ASSERT_FALSE(ShownWhole(view, partly));
  const int last = grid.Cols() - 1;
  struct Pick {
    const char* what;
    int from;
    int to;  // the row the mouse is released over
    Qt::KeyboardModifiers modifiers;
    grid::CellRange selected;
  };
  const Pick picks[] = {
      {"a click", 5, 5, {}, {5, 1, 5, last}},
      {"a Shift+click", 8, 8, Qt::ShiftModifier, {5, 1, 8, last}},
      {"a drag down the numbers", 9, 11, {}, {9, 1, 11, last}},
      {"a click on the row partly shown at the bottom", partly, partly, {}, {partly, 1, partly, last}},
  };
  const char* pictures = std::getenv("TARVEX_SCREENSHOTS");
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.what);
    QTest::mousePress(&fixed, Qt::LeftButton, pick.modifiers, NumberOf(view, pick.from));
    if (pick.to != pick.from) QTest::mouseMove(&fixed, NumberOf(view, pick.to));
    QTest::mouseRelease(&fixed, Qt::LeftButton, pick.modifiers, NumberOf(view, pick.to));
    Settle();
    EXPECT_EQ(grid.NormalizedSelection(), pick.selected);
    EXPECT_EQ(table.horizontalScrollBar()->value(), across);
    EXPECT_TRUE(ShownWhole(view, pick.to));
    if (pictures != nullptr && pick.from == 5)
      ScreenPicture({&window}).save(QString(pictures) + "/shipment-list-row-number-click.png");
  }
}

// The operator's mouse and keys as the window system gives them: to the window, at a point of
// one of its widgets, and Qt finds the widget under it and the one with the focus. A second
// press soon after a click at the same place is a double click: the widget under it is given
// press, release, double click, release.
struct ToWindow {
  QWidget& window;

  QWindow* Handle() const { return window.windowHandle(); }
  QPoint At(QWidget& widget, QPoint point) const { return widget.mapTo(&window, point); }
  void Click(QWidget& widget, QPoint point) const { QTest::mouseClick(Handle(), Qt::LeftButton, {}, At(widget, point)); }
  void DoubleClick(QWidget& widget, QPoint point) const {
    QTest::mouseDClick(Handle(), Qt::LeftButton, {}, At(widget, point));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const { QTest::keyClick(Handle(), key, modifiers); }
};

// The mouse buttons' events a widget is given, in order.
class ButtonEvents : public QObject {
 public:
  explicit ButtonEvents(QWidget& widget) { widget.installEventFilter(this); }
  std::vector<QEvent::Type> seen;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
      seen.push_back(type);
    return false;
  }
};

// After a pick on the row numbers while the columns are scrolled sideways, the current cell is
// column 1 of the row picked, out of view: a key that lands on it (Home, Left, Shift+Home) shows
// it beside the row numbers. A double click on a row number keeps the columns where they stand,
// as a click does, and the list's own double click acts as before. The mouse and the keys go to
// the window.
TEST(FixedColumnsOnScreen, AfterAPickOnTheRowNumbersAKeyShowsColumn1AndADoubleClickKeepsTheColumns) {
  DesktopRun run(StartProgram);
  FormView& window = run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  Fill(*main.VSFlexGrid9, 40);
  Fill(*main.VSFlexGrid1, 40);
  const ToWindow to{window};
  QWidget& tick = run.WidgetOf(main, "Check5");  // 一括CSV,TXT処理: the batch list shown
  to.Click(tick, tick.rect().center());
  grid::GridControl& grid = *main.VSFlexGrid9;
  auto& view = dynamic_cast<GridView&>(*window.ViewOf("VSFlexGrid9"));
  QTableView& table = *view.Table();
  QWidget& fixed = *view.FixedColumns();
  ASSERT_TRUE(table.isVisible());
  const auto cellRect = [&](int row, int col) { return table.visualRect(view.IndexOf(row, col)); };
  const auto across = [&] { return table.horizontalScrollBar()->value(); };
  const auto column1Beside = [&] { return table.columnViewportPosition(1) == fixed.width(); };
  to.Click(*table.viewport(), cellRect(2, 1).center());
  ASSERT_TRUE(grid.HasFocus());
  const char* pictures = std::getenv("TARVEX_SCREENSHOTS");

  struct Key {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Key key : {Key{"Home", Qt::Key_Home, {}}, Key{"Left", Qt::Key_Left, {}},
                        Key{"Shift+Home", Qt::Key_Home, Qt::ShiftModifier}}) {
    SCOPED_TRACE(key.what);
    to.Key(Qt::Key_End);
    const int sideways = across();
    ASSERT_GT(sideways, 0);
    to.Click(fixed, NumberOf(view, 5));
    ASSERT_EQ(grid.NormalizedSelection(), (grid::CellRange{5, 1, 5, grid.Cols() - 1}));
    ASSERT_EQ(across(), sideways) << "the pick on the row numbers kept the columns";
    ASSERT_EQ(grid.Col(), 1);
    to.Key(key.key, key.modifiers);
    Settle();
    EXPECT_TRUE(column1Beside()) << "column 1 stands " << table.columnViewportPosition(1) << " px from the cells' left, "
                                 << "the row numbers are " << fixed.width() << " px wide";
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(Marked(Held(*table.viewport()), cellRect(5, 1)));
    EXPECT_EQ(StaleIn(table), "");
    if (pictures != nullptr && key.key == Qt::Key_Home && key.modifiers == Qt::NoModifier)
      ScreenPicture({&window}).save(QString(pictures) + "/batch-list-row-number-home.png");
  }

  // A double click on a row number, the columns scrolled sideways: the row picked, the columns
  // where they were.
  to.Key(Qt::Key_End);
  const int sideways = across();
  ASSERT_GT(sideways, 0);
  {
    ButtonEvents given(fixed);
    to.DoubleClick(fixed, NumberOf(view, 7));
    const std::vector<QEvent::Type> gesture{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    ASSERT_EQ(given.seen, gesture) << "a double click as the window system gives it";
  }
  Settle();
  EXPECT_EQ(grid.NormalizedSelection(), (grid::CellRange{7, 1, 7, grid.Cols() - 1}));
  EXPECT_EQ(across(), sideways);
  EXPECT_EQ(StaleIn(table), "");
  if (pictures != nullptr) ScreenPicture({&window}).save(QString(pictures) + "/batch-list-row-number-double-click.png");

  // The shipment list's double click moves its row to the top once the operator says so in its
  // box, which takes the gesture's last release; the columns stay.
  to.Click(tick, tick.rect().center());
  auto& shipments = dynamic_cast<GridView&>(*window.ViewOf("VSFlexGrid1"));
  QTableView& list = *shipments.Table();
  ASSERT_TRUE(list.isVisible());
  to.Click(*list.viewport(), list.visualRect(shipments.IndexOf(2, 1)).center());
  to.Key(Qt::Key_End, Qt::ControlModifier);
  const int listSideways = list.horizontalScrollBar()->value();
  ASSERT_GT(listSideways, 0);
  const int moved = shipments.GridRowOf(list.indexAt(QPoint(0, list.viewport()->height() / 2)));
  ASSERT_GT(moved, 1);
  AnswerNextBox(desktop::Answer::Yes);
  to.DoubleClick(*shipments.FixedColumns(), NumberOf(shipments, moved));
  Settle();
  EXPECT_EQ(main.VSFlexGrid1->TextMatrix(1, 1), "r" + std::to_string(moved));
  EXPECT_EQ(main.VSFlexGrid1->Row(), 1);
  EXPECT_EQ(list.horizontalScrollBar()->value(), listSideways);
}

// The whole screen `window` is on, the other programs' windows with it.
QPixmap WholeScreen(QWidget& window) {
  Settle();
  return window.screen()->grabWindow(0);
}

// Another program's window on the same screen, out of the way of the main window's lists:
// a plain window at the screen's right, up while this is.
class OtherProgram {
 public:
  OtherProgram() {
    program_.start(QStringLiteral(TARVEX_OTHER_WINDOW), {QStringLiteral("1120"), QStringLiteral("60"),
                                                         QStringLiteral("220"), QStringLiteral("160")});
  }
  ~OtherProgram() {
    program_.kill();
    program_.waitForFinished(5000);
  }

 private:
  QProcess program_;
};

// The current cell's mark follows the keyboard focus: it goes while another window, of this
// program or of another, is active, and comes back with the focus; it never stands on a
// fixed cell.
TEST(FixedColumnsOnScreen, TheMarkFollowsTheKeyboardFocus) {
  ShipmentList list;
  auto& [run, window, main, grid, view, table, fixed] = list;
  const auto cellRect = [&](int row, int col) { return table.visualRect(view.IndexOf(row, col)); };
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellRect(3, 1).center());
  ASSERT_TRUE(Marked(Held(*table.viewport()), cellRect(3, 1)));
  const auto comeBack = [&] {
    window.activateWindow();
    WaitUntil("the main window to be active again", [&] { return window.isActiveWindow(); });
  };
  const char* pictures = std::getenv("TARVEX_SCREENSHOTS");

  // Another window of this program.
  {
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.setGeometry(1120, 60, 220, 160);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitUntil("another window of the program to be active", [&] { return other.isActiveWindow(); }));
    EXPECT_FALSE(Marked(Held(*table.viewport()), cellRect(3, 1))) << "another window of the program active";
  }
  comeBack();
  EXPECT_TRUE(Marked(Held(*table.viewport()), cellRect(3, 1))) << "back from another window";

  // Another program's window, where there is a window system to show it.
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    {
      OtherProgram other;
      ASSERT_TRUE(WaitUntil("another program's window to be made active", [&] { return !window.isActiveWindow(); }));
      EXPECT_FALSE(Marked(Held(*table.viewport()), cellRect(3, 1))) << "another program's window active";
      if (pictures != nullptr) WholeScreen(window).save(QString(pictures) + "/mark-another-program-active.png");
      comeBack();
      EXPECT_TRUE(Marked(Held(*table.viewport()), cellRect(3, 1))) << "back from another program";
      if (pictures != nullptr) WholeScreen(window).save(QString(pictures) + "/mark-back.png");
    }
    comeBack();
  }

  // Two fixed columns over the current one: no fixed cell is marked.
  ASSERT_EQ(grid.Col(), 1);
  grid.SetFixedCols(2);
  EXPECT_FALSE(Marked(Held(table), cellRect(3, 1).translated(table.viewport()->pos())));
}

}  // namespace
}  // namespace tarvex::gui::testing
