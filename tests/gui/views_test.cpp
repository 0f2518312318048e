// The grid, the number box, the print preview and the printer dialog on the Qt desktop,
// driven through their widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "control/host/kz_tovel.h"
#include "control/host/numeric_control_loader.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/grid_view.h"
#include "gui/preview_view.h"
#include "gui/printer_dialog.h"
#include "gui/scale.h"
#include "gui/tovel_view.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/operator_input.h"
#include "platform/grid/grid_control.h"
#include "platform/print/devices/pdf_device.h"
#include "platform/print/print_preview_control.h"
#include "platform/print/render/renderer.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/window.h"
#include "tests/gui/gui_fixture.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

using Lines = std::vector<std::string>;

main_window::OKURISagawa& MainWindow() {
  return static_cast<main_window::OKURISagawa&>(Program::Forms().Main());
}

// The player's test form on screen: its grid, and the table and view that show it.
struct PlayGrid {
  DesktopRun run{play::testing::RegisterPlayForms};
  FormView& view = run.ShowMain();
  grid::GridControl& grid = dynamic_cast<grid::GridControl&>(*run.Main().FindControl("Grid1"));
  QTableView* table = static_cast<QTableView*>(view.WidgetOf("Grid1"));
  GridView* gridView = &dynamic_cast<GridView&>(*view.ViewOf("Grid1"));
};

QPoint CellCentre(QTableView& table, int row, int col) {
  return table.visualRect(GridIndex(table, row, col)).center();
}

// --- The grid ------------------------------------------------------------------------------

// A drag over the batch list raises the grid's events in the runtime's order, and what the
// handler paints shows in the view.
TEST(QtGridView, ADragInTheBatchListSelectsRowsAndTheHandlersPaintShows) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  grid::GridControl& list = *MainWindow().VSFlexGrid9;
  MainWindow().VSFlexGrid1->SetVisible(false);
  list.SetVisible(true);
  list.SetRows(9);
  for (int row = 1; row < 9; ++row) list.SetTextMatrix(row, 1, "行" + std::to_string(row));
  constexpr forms::Color kBlue = forms::Rgb(0, 0, 255);
  Lines events;
  list.MouseDown = [&](int button, int, double, double) {
    events.push_back("MouseDown " + std::to_string(button));
  };
  list.RowColChange = [&] { events.push_back("RowColChange " + std::to_string(list.Row())); };
  list.MouseUp = [&](int button, int, double, double) {
    events.push_back("MouseUp " + std::to_string(button) + " rows " + std::to_string(list.Row()) + "-" +
                     std::to_string(list.RowSel()));
  };
  list.Click = [&] {
    events.push_back("Click");
    // The handler marks the rows picked and leaves the current cell on the last of them.
    const grid::CellRange rows = list.NormalizedSelection();
    list.SetCellBackColor({rows.row1, list.FixedCols(), rows.row2, list.Cols() - 1}, kBlue);
    list.SetRow(rows.row2);
    list.SetCol(list.FixedCols());
  };

  auto* table = static_cast<QTableView*>(view.WidgetOf("VSFlexGrid9"));
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisible());
  QWidget* cells = table->viewport();
  QTest::mousePress(cells, Qt::LeftButton, {}, CellCentre(*table, 2, 2));
  QTest::mouseMove(cells, CellCentre(*table, 4, 2));
  QTest::mouseMove(cells, CellCentre(*table, 5, 3));
  // Under the held button the rows are already selected.
  EXPECT_EQ(list.RowSel(), 5);
  QTest::mouseRelease(cells, Qt::LeftButton, {}, CellCentre(*table, 5, 3));

  EXPECT_EQ(events, (Lines{"MouseDown 1", "RowColChange 2", "MouseUp 1 rows 2-5", "Click"}));
  EXPECT_TRUE(list.HasFocus());
  for (int row : {2, 3, 4, 5}) {
    EXPECT_EQ(GridIndex(*table, row, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255))
        << row;
  }
  EXPECT_NE(GridIndex(*table, 6, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
  // On screen: an empty cell of a marked row is blue.
  QApplication::processEvents();
  const QImage shown = cells->grab().toImage();
  const QRect cell = table->visualRect(GridIndex(*table, 3, 3));
  EXPECT_EQ(QColor(shown.pixel(cell.center() * shown.devicePixelRatio())), QColor(0, 0, 255));
}

TEST(QtGridView, TheViewShowsHiddenRowsWidthsFontsAndALongList) {
  PlayGrid shown;
  grid::GridControl& grid = shown.grid;
  QTableView* table = shown.table;
  grid.SetHeight(3000);
  // The fixed row stands above the cells, in the header, as high as the grid holds it.
  ASSERT_TRUE(table->horizontalHeader()->isVisible());
  EXPECT_EQ(table->horizontalHeader()->height(), ToPixels(grid.RowHeight(0)));
  EXPECT_FALSE(GridIndex(*table, 0, 1).isValid());
  grid.SetRows(10001);
  grid.SetTextMatrix(10000, 1, "最後");
  grid.SetRowHeight(2, 0);
  grid.SetRowHeight(4, 600);
  grid.SetColWidth(2, 2400);
  grid.SetCellFontBold({3, 1, 3, 1}, true);
  grid.SetCellFontSize({3, 2, 3, 2}, 14);
  // The table holds the data rows shown: the fixed row and the hidden one are not in it.
  EXPECT_FALSE(GridIndex(*table, 2, 1).isValid());
  EXPECT_EQ(table->model()->rowCount(), 9999);
  EXPECT_EQ(table->rowHeight(GridIndex(*table, 4, 1).row()), ToPixels(600));
  EXPECT_EQ(table->rowHeight(GridIndex(*table, 5, 1).row()), ToPixels(grid.RowHeight(5)));
  EXPECT_EQ(GridIndex(*table, 10000, 1).data().toString(), "最後");
  EXPECT_EQ(table->columnWidth(2), ToPixels(2400));
  EXPECT_TRUE(GridIndex(*table, 3, 1).data(Qt::FontRole).value<QFont>().bold());
  // 14 points of the grid's face, as the screen shows that face (ScreenFont).
  EXPECT_DOUBLE_EQ(GridIndex(*table, 3, 2).data(Qt::FontRole).value<QFont>().pointSizeF(),
                   ScreenFont(grid.FontName(), 14).pointSizeF());
  // The current cell set by the operator's keys is brought into view, at the end of the list too.
  grid.SetRow(9999);
  grid.SetCol(1);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(*table, 1, 1));
  grid.OperatorMove(10000, 1);
  QApplication::processEvents();
  EXPECT_TRUE(table->viewport()->rect().intersects(table->visualRect(GridIndex(*table, 10000, 1))))
      << table->viewport()->rect().height();
  grid.SetRowHeight(2, 240);
  ASSERT_TRUE(GridIndex(*table, 2, 1).isValid());
  EXPECT_EQ(table->rowHeight(GridIndex(*table, 2, 1).row()), ToPixels(240));
  // A press on the fixed row selects the column below it.
  QWidget* fixedRow = table->horizontalHeader()->viewport();
  QTest::mouseClick(fixedRow, Qt::LeftButton, {}, QPoint(table->columnViewportPosition(2) + 5, 5));
  const grid::CellRange column = grid.NormalizedSelection();
  EXPECT_EQ((std::vector<int>{column.row1, column.col1, column.row2, column.col2}),
            (std::vector<int>{1, 2, 10000, 2}));
}

// The table holds the grid's data rows that are shown, each as high as the grid holds it,
// and follows the grid's changes from the event loop: a few rows put in, taken out or
// resized reach it as those rows alone, a step of many changes (a batch run's entries, a
// search that hides rows one by one) as the rows taken anew once.
TEST(QtGridView, TheTableFollowsTheGridsRowsAtTheCostOfWhatChanged) {
  PlayGrid form;
  grid::GridControl& grid = form.grid;
  QTableView* table = form.table;
  GridView* gridView = form.gridView;
  grid.SetRows(50'001);
  for (int row = 1; row < grid.Rows(); ++row) grid.SetTextMatrix(row, 1, std::to_string(row));
  QApplication::processEvents();
  // What the table was told: rows put in, rows taken out, or its rows anew.
  struct Told {
    int inserted = 0, removed = 0, resets = 0;
  } told;
  QAbstractItemModel& model = *table->model();
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++told.inserted; });
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++told.removed; });
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++told.resets; });
  // Every table row against the grid: the grid row it shows, its text and its height.
  const auto inStep = [&] {
    std::vector<int> shown;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
      if (grid.RowHeight(row) > 0) shown.push_back(row);
    }
    if (model.rowCount() != static_cast<int>(shown.size())) return false;
    for (int at = 0; at < model.rowCount(); ++at) {
      const int row = shown[static_cast<std::size_t>(at)];
      if (gridView->GridRowOf(model.index(at, 1)) != row ||
          model.index(at, 1).data().toString().toStdString() != grid.TextMatrix(row, 1) ||
          table->rowHeight(at) != std::max(1, ToPixels(grid.RowHeight(row))))
        return false;
    }
    return true;
  };
  ASSERT_TRUE(inStep());
  // A change of the whole layout keeps the rows in view where they were.
  grid.ShowCell(30'000, 1);
  QApplication::processEvents();
  const int top = gridView->GridRowOf(table->indexAt(QPoint(1, 1)));
  ASSERT_GT(top, 29'000);
  grid.SetColWidth(1, 2000);
  grid.SetRowHeight(top + 5, 500);
  QApplication::processEvents();
  EXPECT_EQ(gridView->GridRowOf(table->indexAt(QPoint(1, 1))), top);

  struct Step {
    const char* what;
    std::function<void()> change;
    Told expected;
  };
  const Step steps[] = {
      {"an entry put in at the top",
       [&] {
         for (int i = 0; i < 3; ++i) grid.InsertRow(1);
         grid.SetRowTexts(1, 1, std::vector<std::string_view>{"new"});
       },
       {3, 0, 0}},
      {"rows taken out, one resized, one put in below them",
       [&] {
         grid.RemoveRows(10, 5);
         grid.SetRowHeight(12, 600);
         grid.InsertRow(20);
         grid.RemoveRow(grid.Rows() - 1);
       },
       {1, 2, 0}},
      {"a row resized and one put in at its place, a row put in and resized, rows added at the end",
       [&] {
         grid.SetRowHeight(30, 600);
         grid.InsertRow(30);
         grid.InsertRow(2);
         grid.SetRowHeight(2, 90);
         grid.SetRows(grid.Rows() + 7);
       },
       {3, 0, 0}},
      {"a batch run's entries", [&] { for (int i = 0; i < 300; ++i) grid.InsertRow(1); }, {0, 0, 1}},
      {"a row hidden", [&] { grid.SetRowHidden(5, true); }, {0, 0, 1}},
      {"every row hidden but a few, one by one",
       [&] {
         grid.SetRowHiddenAll(true);
         for (int row : {0, 7, 9, 40'000}) grid.SetRowHidden(row, false);
         grid.SetRowHeight(9, 0);
       },
       {0, 0, 1}},
      {"a row put in while rows are hidden", [&] { grid.InsertRow(3); }, {0, 0, 1}},
      {"every row shown again", [&] { grid.SetRowHiddenAll(false); grid.SetRowHeightAll(300); }, {0, 0, 1}},
  };
  for (const Step& step : steps) {
    told = {};
    step.change();
    QApplication::processEvents();
    EXPECT_TRUE(inStep()) << step.what;
    EXPECT_EQ(told.inserted, step.expected.inserted) << step.what;
    EXPECT_EQ(told.removed, step.expected.removed) << step.what;
    EXPECT_EQ(told.resets > 0, step.expected.resets > 0) << step.what;
  }
}

TEST(QtGridView, TypingIntoAnEditableGridEditsTheCellInPlace) {
  PlayGrid shown;
  grid::GridControl& grid = shown.grid;
  QTableView* table = shown.table;
  GridView* gridView = shown.gridView;
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(*table, 2, 1));
  ASSERT_EQ(grid.Row(), 2);

  // The first character opens the editor over the cell; Enter writes the text.
  QTest::keyClick(table, Qt::Key_A);
  ASSERT_TRUE(grid.Editing());
  QLineEdit* editor = gridView->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->geometry(), table->visualRect(GridIndex(*table, 2, 1)));
  EXPECT_EQ(grid.TextMatrix(2, 1), "r2c1");  // nothing written while typing
  QTest::keyClicks(editor, "bc");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(gridView->Editor(), nullptr);
  EXPECT_EQ(grid.TextMatrix(2, 1), "abc");
  EXPECT_EQ(GridIndex(*table, 2, 1).data().toString(), "abc");

  // Esc leaves the cell as it was; an editor a handler opens shows the cell's text.
  QTest::keyClick(table, Qt::Key_X);
  QTest::keyClick(gridView->Editor(), Qt::Key_Escape);
  EXPECT_EQ(grid.TextMatrix(2, 1), "abc");
  grid.EditCell();
  ASSERT_NE(gridView->Editor(), nullptr);
  EXPECT_EQ(gridView->Editor()->text(), "abc");
  TypeKeys(*gridView->Editor(), QStringLiteral("新"));
  // An arrow key ends the editing, then moves.
  QTest::keyClick(gridView->Editor(), Qt::Key_Down);
  EXPECT_EQ(grid.TextMatrix(2, 1), "新");
  EXPECT_EQ(grid.Row(), 3);
}

// Text comes into a box or the grid's editor as a key's text, an input method's commit or
// a paste. The look-alikes input methods write come in as their code page 932 twins; a text
// holding any other character code page 932 cannot hold is refused whole with a beep, and
// the box or the editor keeps its text.
TEST(QtEntry, TextCodePage932CannotHoldIsRefusedWithABeep) {
  DesktopRun run(play::testing::RegisterPlayForms);
  FormView& view = run.ShowMain();
  const auto beeps = [&run] {
    const std::vector<std::string> lines = run.Lines();
    return std::count(lines.begin(), lines.end(), "beep");
  };
  using Entry = std::function<void(QWidget&, const QString&)>;
  const Entry key = [](QWidget& widget, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
  };
  const Entry compose = [](QWidget& widget, const QString& text) {
    QInputMethodEvent composed;
    composed.setCommitString(text);
    QApplication::sendEvent(&widget, &composed);
  };
  const Entry paste = [&run](QWidget& widget, const QString& text) {
    run.Desktop().SetClipboardText(text.toStdString());
    QTest::keyClick(&widget, Qt::Key_V, Qt::ControlModifier);
  };
  const std::pair<const char*, Entry> entries[] = {{"key", key}, {"input method", compose}, {"paste", paste}};

  auto& box = dynamic_cast<forms::KzText&>(*run.Main().FindControl("Text1"));
  QWidget& boxWidget = *view.WidgetOf("Text1");
  Click(boxWidget);
  auto& grid = dynamic_cast<grid::GridControl&>(*run.Main().FindControl("Grid1"));
  auto* table = static_cast<QTableView*>(view.WidgetOf("Grid1"));
  auto* gridView = dynamic_cast<GridView*>(view.ViewOf("Grid1"));
  ASSERT_NE(gridView, nullptr);

  for (const auto& [how, enter] : entries) {
    // The text box.
    Click(boxWidget);
    box.SetText("");
    const auto before = beeps();
    enter(boxWidget, QStringLiteral("1\u301C2\u2212"));
    EXPECT_EQ(box.Text(), "1\uFF5E2\uFF0D") << how;
    for (const QString& refused : {QStringLiteral("😀"), QStringLiteral("a𠮷")}) enter(boxWidget, refused);
    EXPECT_EQ(box.Text(), "1\uFF5E2\uFF0D") << how;
    EXPECT_EQ(static_cast<QLineEdit&>(boxWidget).text(), QStringLiteral("1\uFF5E2\uFF0D")) << how;
    EXPECT_EQ(beeps(), before + 2) << how;

    // The grid's in-place editor, opened by a first character.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(*table, 2, 1));
    QTest::keyClick(table, Qt::Key_A);
    QLineEdit* editor = gridView->Editor();
    ASSERT_NE(editor, nullptr) << how;
    enter(*editor, QStringLiteral("\u2014\u00A5"));
    for (const QString& refused : {QStringLiteral("😀"), QStringLiteral("𠮷b")}) enter(*editor, refused);
    EXPECT_EQ(editor->text(), QStringLiteral("a\u2015\\")) << how;
    EXPECT_EQ(beeps(), before + 4) << how;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(2, 1), "a\u2015\\") << how;
  }
  // A first character the cell cannot hold opens no editor.
  const auto before = beeps();
  key(*table, QStringLiteral("😀"));
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(grid.TextMatrix(2, 1), "a\u2015\\");
  EXPECT_EQ(beeps(), before + 1);
}

// --- The number box ----------------------------------------------------------------------------

// Every message the box's window receives of the kinds given.
class MessageLog {
 public:
  MessageLog(winmsg::Hwnd window, std::vector<winmsg::UINT> kinds)
      : window_(window), kinds_(std::move(kinds)) {
    original_ = winmsg::SetWindowProc(
        window, [this](winmsg::Hwnd hwnd, winmsg::UINT message, winmsg::WPARAM w, winmsg::LPARAM l) {
          if (std::find(kinds_.begin(), kinds_.end(), message) != kinds_.end())
            lines_.push_back(Name(message) + " " + std::to_string(w));
          return winmsg::CallWindowProc(original_, hwnd, message, w, l);
        });
  }
  ~MessageLog() {
    if (winmsg::IsWindow(window_)) winmsg::SetWindowProc(window_, original_);
  }
  const std::vector<std::string>& Seen() const { return lines_; }

 private:
  static std::string Name(winmsg::UINT message) {
    switch (message) {
      case winmsg::WM_KEYDOWN:
        return "WM_KEYDOWN";
      case winmsg::WM_KEYUP:
        return "WM_KEYUP";
      case winmsg::WM_CHAR:
        return "WM_CHAR";
      case winmsg::WM_SETFOCUS:
        return "WM_SETFOCUS";
      default:
        return std::to_string(message);
    }
  }
  winmsg::Hwnd window_;
  std::vector<winmsg::UINT> kinds_;
  winmsg::WndProc original_;
  std::vector<std::string> lines_;
};

bool HasText(const winmsg::DisplayList& list, const std::string& text) {
  return std::any_of(list.ops.begin(), list.ops.end(), [&](const winmsg::DrawOp& op) {
    return op.kind == winmsg::DrawKind::kText && op.text.find(text) != std::string::npos;
  });
}

TEST(QtTovelView, ADigitTypedIntoTheAmountBoxReachesItAsMessagesAndRaisesChange) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  tovelhost::KzTovel& box = *MainWindow().kzTovel1;
  auto* boxView = dynamic_cast<TovelView*>(view.ViewOf("kzTovel1"));
  ASSERT_NE(boxView, nullptr);
  QWidget& widget = *boxView->Widget();
  QApplication::processEvents();
  // The widget shows what the engine painted, the engine window as large as the widget:
  // the box's value.
  EXPECT_EQ(boxView->Surface().size(), widget.size());
  EXPECT_TRUE(HasText(winmsg::GetLastPaint(box.Window()), "0"));
  const QImage before = boxView->Surface();

  box.SetText("");
  int changes = 0;
  box.Change = [&] { ++changes; };
  MessageLog messages(box.Window(), {winmsg::WM_KEYDOWN, winmsg::WM_CHAR, winmsg::WM_KEYUP});
  Click(widget);
  EXPECT_TRUE(box.HasFocus());
  EXPECT_EQ(winmsg::GetFocus(), box.Window());
  QTest::keyClick(&widget, Qt::Key_7);
  EXPECT_EQ(messages.Seen(), (Lines{"WM_KEYDOWN 55", "WM_CHAR 55", "WM_KEYUP 55"}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.Value(), 7.0);
  QApplication::processEvents();
  EXPECT_TRUE(HasText(winmsg::GetLastPaint(box.Window()), "7"));
  EXPECT_NE(boxView->Surface(), before);
}

// A form of two number boxes and a text box whose handlers write every event down.
class TwoBoxes : public forms::Form {
 public:
  TwoBoxes() : Form("TwoBoxes") {}
  forms::Slot<tovelhost::KzTovel> kzTovel1{this, "kzTovel1"};
  forms::Slot<tovelhost::KzTovel> kzTovel2{this, "kzTovel2"};
  forms::Slot<forms::KzText> Text1{this, "Text1"};
  static Lines& Log() {
    static Lines log;
    return log;
  }

 protected:
  void Design() override {
    SetCaption("数値");
    SetClientSize(4000, 2000);
    for (tovelhost::KzTovel* box : {&*kzTovel1, &*kzTovel2}) box->SetDesign({.value = std::nullopt});
    kzTovel1->Move(120, 120, 1600, 330);
    kzTovel2->Move(120, 600, 1600, 330);
    Text1->Move(120, 1080, 1600, 330);
    for (tovelhost::KzTovel* box : {&*kzTovel1, &*kzTovel2}) Watch(*box);
  }

 private:
  static void Watch(tovelhost::KzTovel& box) {
    const std::string name = box.Name() + " ";
    auto put = [name](std::string line) { Log().push_back(name + line); };
    auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    box.GotFocus = [put] { put("GotFocus"); };
    box.LostFocus = [put] { put("LostFocus"); };
    box.KeyDown = [put](int& key, int shift) {
      put("KeyDown " + std::to_string(key) + " " + std::to_string(shift));
    };
    box.KeyPress = [put](int& key) { put("KeyPress " + std::to_string(key)); };
    box.KeyUp = [put](int& key, int shift) {
      put("KeyUp " + std::to_string(key) + " " + std::to_string(shift));
    };
    box.Change = [put] { put("Change"); };
    box.MouseDown = [put, n](int b, int s, double x, double y) {
      put("MouseDown " + std::to_string(b) + " " + std::to_string(s) + " " + n(x) + " " + n(y));
    };
    box.MouseUp = [put, n](int b, int s, double x, double y) {
      put("MouseUp " + std::to_string(b) + " " + std::to_string(s) + " " + n(x) + " " + n(y));
    };
    box.Click = [put] { put("Click"); };
    box.DblClick = [put] { put("DblClick"); };
    box.KeyExit = [put](int action) { put("KeyExit " + std::to_string(action)); };
  }
};

void RegisterTwoBoxes(forms::FormRegistry& forms) {
  ASSERT_TRUE(tovelhost::EnsureNumericControlRegistered().ok);
  forms.Register<TwoBoxes>("TwoBoxes");
  forms.SetMain("TwoBoxes");
}

// The real control and engine under the Qt desktop's pump: the events and their order as
// the box raises them for a person's keys, input method, Tab and mouse.
TEST(QtTovelView, KeysTabAndTheMouseRaiseTheBoxsEventsInOrder) {
  DesktopRun run([](forms::FormRegistry& forms) { RegisterTwoBoxes(forms); });
  FormView& view = run.ShowMain();
  auto& form = static_cast<TwoBoxes&>(run.Main());
  QWidget& first = *view.WidgetOf("kzTovel1");
  QWidget& second = *view.WidgetOf("kzTovel2");
  form.Text1->SetFocus();
  TwoBoxes::Log().clear();
  Lines& log = TwoBoxes::Log();

  // A click gives the box the focus first; the point is the box's client point in twips.
  const QPoint centre = first.rect().center();
  QTest::mouseClick(&first, Qt::LeftButton, {}, centre);
  ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "kzTovel1 GotFocus");
  EXPECT_TRUE(log[1].starts_with("kzTovel1 MouseDown 1 0 "));
  EXPECT_EQ(log[2], "kzTovel1 MouseUp 1 0 " + log[1].substr(std::string("kzTovel1 MouseDown 1 0 ").size()));
  EXPECT_EQ(log[3], "kzTovel1 Click");
  log.clear();

  // A digit; a full-width digit from an input method, one KeyPress of both bytes; Enter.
  QTest::keyClick(&first, Qt::Key_1);
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("２"));
  QApplication::sendEvent(&first, &composed);
  QTest::keyClick(&first, Qt::Key_Return);
  EXPECT_EQ(form.kzTovel1->Text(), "12");
  EXPECT_EQ(log,
            (Lines{"kzTovel1 KeyDown 49 0", "kzTovel1 KeyPress 49", "kzTovel1 Change", "kzTovel1 KeyUp 49 0",
                   "kzTovel1 KeyDown 229 0", "kzTovel1 KeyPress " + std::to_string(std::int16_t(0x8251)),
                   "kzTovel1 Change", "kzTovel1 KeyUp 229 0", "kzTovel1 KeyDown 13 0", "kzTovel1 KeyPress 13",
                   "kzTovel1 KeyUp 13 0"}));
  log.clear();

  // Tab: the container takes it (no KeyDown); the box loses the window focus and reports
  // its exit by Tab, then the form's focus moves on; the key's release reaches the box that
  // has the focus now.
  const Lines tab{"kzTovel1 KeyExit 0", "kzTovel1 LostFocus", "kzTovel2 GotFocus", "kzTovel2 KeyUp 9 0"};
  QTest::keyClick(&first, Qt::Key_Tab);
  EXPECT_EQ(log, tab);
  EXPECT_TRUE(form.kzTovel2->HasFocus());
  EXPECT_EQ(winmsg::GetFocus(), form.kzTovel2->Window());
  EXPECT_EQ(QApplication::focusWidget(), &second);
  log.clear();

  // Shift+Tab back: Shift is a key of its own.
  QTest::keyClick(&second, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(log, (Lines{"kzTovel2 KeyDown 16 1", "kzTovel2 KeyExit 1", "kzTovel2 LostFocus",
                        "kzTovel1 GotFocus", "kzTovel1 KeyUp 9 1", "kzTovel1 KeyUp 16 0"}));
  EXPECT_EQ(winmsg::GetFocus(), form.kzTovel1->Window());
  log.clear();

  // Tab by the operator's key action (a script's) raises the same events.
  ASSERT_TRUE(forms::input::Key(*form.kzTovel1, 9, 0));
  EXPECT_EQ(log, tab);
  ASSERT_TRUE(forms::input::Key(*form.kzTovel2, 9, forms::kShiftMask));
  EXPECT_TRUE(form.kzTovel1->HasFocus());
  EXPECT_EQ(winmsg::GetFocus(), form.kzTovel1->Window());
  log.clear();

  // A double-click: the first click's events, DblClick, the second MouseUp, no second Click.
  DoubleClick(first);
  ASSERT_EQ(log.size(), 5u) << ::testing::PrintToString(log);
  EXPECT_TRUE(log[0].starts_with("kzTovel1 MouseDown 1 0"));
  EXPECT_TRUE(log[1].starts_with("kzTovel1 MouseUp 1 0"));
  EXPECT_EQ(log[2], "kzTovel1 Click");
  EXPECT_EQ(log[3], "kzTovel1 DblClick");
  EXPECT_TRUE(log[4].starts_with("kzTovel1 MouseUp 1 0"));
  log.clear();

  // Backspace raises the same events by the widget and by the operator's key action (a
  // script's): the key, its character, the edit's Change, the key's release.
  const Lines backspace{"kzTovel1 KeyDown 8 0", "kzTovel1 KeyPress 8", "kzTovel1 Change",
                        "kzTovel1 KeyUp 8 0"};
  QTest::keyClick(&first, Qt::Key_End);
  log.clear();
  QTest::keyClick(&first, Qt::Key_Backspace);
  EXPECT_EQ(log, backspace);
  EXPECT_EQ(form.kzTovel1->Text(), "1");
  log.clear();
  ASSERT_TRUE(forms::input::Key(*form.kzTovel1, 8, 0));
  EXPECT_EQ(log, backspace);
  EXPECT_NE(form.kzTovel1->Text(), "1");
  log.clear();

  // A click into the text box takes the focus from the box: no KeyExit without a key.
  Click(*view.WidgetOf("Text1"));
  EXPECT_EQ(log, (Lines{"kzTovel1 LostFocus"}));
  EXPECT_EQ(winmsg::GetFocus(), winmsg::kNoWindow);
}

// --- The print preview ---------------------------------------------------------------------------

// The carrier stock, drawn by the test: a pale red sheet with a blue band at its top.
std::filesystem::path DrawStock(const std::filesystem::path& folder) {
  QImage stock(600, 400, QImage::Format_RGB32);
  stock.fill(QColor(255, 220, 220));
  QPainter painter(&stock);
  painter.fillRect(0, 0, 600, 60, QColor(0, 0, 200));
  painter.end();
  const std::filesystem::path path = folder / "stock.bmp";
  stock.save(QString::fromStdString(path.string()), "BMP");
  return path;
}

// A waybill page as a carrier form builds it: the stock's picture behind, a text on it.
void BuildWaybill(print::PrintPreviewControl& printer) {
  StartWaybill(printer, "stock.bmp");
  printer.SetFontSize(26);
  printer.SetCurrentX(1440);
  printer.SetCurrentY(2880);
  printer.SetText("東京都千代田区");
  ASSERT_TRUE(printer.EndDoc());
}

TEST(QtPreviewView, ACarrierPageShowsOverItsStockAtTheZoomAndScrolls) {
  DesktopRun run(RegisterPreviewForm);
  DrawStock(run.Data());
  const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
  FormView& view = run.ShowMain();
  auto& printer = *static_cast<PreviewForm&>(run.Main()).VSPrinter1;
  auto* preview = dynamic_cast<PreviewView*>(view.ViewOf("VSPrinter1"));
  ASSERT_NE(preview, nullptr);
  printer.Move(0, 0, 6000, 4000);
  BuildWaybill(printer);
  QApplication::processEvents();

  // The page at 85 %: 12240 twips is 8.5 inches.
  const QRect page = preview->PageRect(0);
  EXPECT_EQ(page.width(), static_cast<int>(std::lround(12240 * 0.85 * PixelsPerTwip())));
  EXPECT_GT(preview->Pages()->width(), page.width());
  const QImage shown = preview->Pages()->grab().toImage();
  const qreal ratio = shown.devicePixelRatio();
  auto at = [&](double x, double y) {
    return QColor(
        shown.pixel((QPointF(page.topLeft()) + QPointF(x, y) * preview->Scale()).toPoint() * ratio));
  };
  // The stock: its band and its sheet, stretched over the page.
  EXPECT_EQ(at(6000, 300), QColor(0, 0, 200));
  EXPECT_EQ(at(10000, 7000), QColor(255, 220, 220));
  // The text where it prints, as the renderer draws it for the printer.
  const QRect line = QRectF(QPointF(page.topLeft()) + QPointF(1440, 2880) * preview->Scale(),
                            QSizeF(26 * 20 * 7, 26 * 20) * preview->Scale())
                         .toRect();
  const int darkShown = DarkPixels(shown, QRect(line.topLeft() * ratio, line.size() * ratio));
  EXPECT_GT(darkShown, 50);
  const double dpi = 0.85 * PixelsPerTwip() * 1440 * ratio;
  const QImage printed = print::render::ThreadRenderer().PageImage(*printer.Built(), 0, dpi);
  const QRect printedLine =
      QRectF(QPointF(1440, 2880) * dpi / 1440, QSizeF(26 * 20 * 7, 26 * 20) * dpi / 1440).toRect();
  EXPECT_NEAR(darkShown, DarkPixels(printed, printedLine), darkShown / 10 + 5);

  // The page is larger than the control: it scrolls. A new zoom resizes it.
  QScrollBar* bar = preview->Area()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  EXPECT_EQ(preview->Area()->widget()->y(), -bar->maximum());
  printer.SetZoom(42.5);
  EXPECT_EQ(preview->PageRect(0).width(), static_cast<int>(std::lround(12240 * 0.425 * PixelsPerTwip())));
  // Cleared, the preview shows no page.
  printer.Clear();
  EXPECT_EQ(preview->Pages()->size(), QSize(0, 0));
}

// --- The printer dialog ----------------------------------------------------------------------------

TEST(QtPrinterDialog, OffersTheDevicesWithTheCurrentOneChosen) {
  DesktopRun run(play::testing::RegisterPlayForms);
  run.ShowMain();
  const desktop::PrinterDialogRequest request{{"PDFファイル", "TarvexPDF", "事務所"}, "TarvexPDF"};
  QStringList offered;
  QString chosen;
  OnceModal<PrinterDialog>([&](PrinterDialog& dialog) {
    for (int i = 0; i < dialog.Devices()->count(); ++i) offered << dialog.Devices()->item(i)->text();
    chosen = dialog.Devices()->currentItem()->text();
    QListWidget* list = dialog.Devices();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QTest::mouseClick(dialog.findChild<QAbstractButton*>("ok"), Qt::LeftButton);
  });
  EXPECT_EQ(run.Desktop().PrinterDialog(request), "事務所");
  EXPECT_EQ(offered, (QStringList{"PDFファイル", "TarvexPDF", "事務所"}));
  EXPECT_EQ(chosen, "TarvexPDF");
  EXPECT_EQ(run.Lines().back(), "printer\tTarvexPDF\t事務所\tqueued");

  // キャンセル.
  OnceModal<PrinterDialog>([](PrinterDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QAbstractButton*>("cancel"), Qt::LeftButton);
  });
  EXPECT_EQ(run.Desktop().PrinterDialog(request), std::nullopt);
}

}  // namespace
}  // namespace tarvex::gui::testing
