// The import window on the screen: its caption row follows the column-number boxes as the
// operator types into them and as 呼出 loads the map; a reading that warns of marked rows
// leaves the grid's row numbers in view.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "app/startup.h"
#include "forms/import/csvtxt.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/text/cp932.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

// A map of the 27 boxes, one column number a line.
std::string ColumnMap(const std::vector<int>& columns) {
  std::string map;
  for (int column : columns) map += std::to_string(column) + "\r\n";
  return map;
}

// The main window's 一括CSV,TXT処理 opens the import window; `step` runs while it is up and
// then it closes.
void InImportWindow(DesktopRun& run, const std::function<void(FormView&, import::csvtxt&)>& step) {
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  bool shown = false;
  AnswerNextBox(desktop::Answer::Yes);  // csv､txt処理を開きますか
  WhenModal("csvtxt", [&](FormView& view) {
    shown = true;
    step(view, static_cast<import::csvtxt&>(view.Model()));
    AnswerNextBox(desktop::Answer::No);  // データをセットしますか
    Click(*view.WidgetOf("Command3"));
  });
  main.Check5->SetValue(1);
  main.Check5->SetValue(0);
  EXPECT_TRUE(shown);
}

void ReadFile(DesktopRun& run, FormView& view, const std::string& name) {
  ChooseInNextFileDialog(QString::fromStdString((run.Data() / name).string()));
  Click(*view.WidgetOf("Command1"));
}

// What the screen shows of a widget: its window's pixels as the window system has them,
// which only a repaint the widget was told of changes (QWidget::grab paints afresh).
QImage OnScreen(QWidget& widget) {
  QApplication::processEvents();
  QWidget* window = widget.window();
  const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
  return shown.copy(QRect(widget.mapTo(window, QPoint(0, 0)), widget.size()))
      .convertToFormat(QImage::Format_RGB32);
}

// The view as it would paint itself now.
QImage Painted(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(QtImportWindow, TheCaptionRowOnScreenFollowsTheTypedBoxesAndTheLoadedMap) {
  DesktopRun run(StartProgram);
  std::ofstream(run.Data() / "rows.csv", std::ios::binary) << text::EncodeCp932(
      "山田太郎,03-3211-0001,1000005,東京都千代田区丸の内1-9-1,書籍\r\n"
      "佐藤花子,06-6345-0002,5300001,大阪府大阪市北区梅田3-1,衣類\r\n");
  // Recipient name (box 14) in column 1, telephone (16) in 2, postcode (17) in 3.
  std::vector<int> columns(27, 0);
  columns[13] = 1;
  columns[15] = 2;
  columns[16] = 3;
  std::ofstream(run.Data() / "in外部.vkr", std::ios::binary) << ColumnMap(columns);
  run.ShowMain();
  InImportWindow(run, [&](FormView& view, import::csvtxt& window) {
    ReadFile(run, view, "rows.csv");
    grid::GridControl& grid = *window.VSFlexGrid1;
    ASSERT_EQ(grid.TextMatrix(0, 4), "4");
    QHeaderView* captions = static_cast<QTableView*>(view.WidgetOf("VSFlexGrid1"))->horizontalHeader();
    QImage before = OnScreen(*captions);
    ASSERT_EQ(before, Painted(*captions));

    // The recipient's name goes to column 4 as the operator types 4, to none at Backspace,
    // to column 5 at 5: each key raises the box's Change, which rewrites the captions, and
    // the screen shows them.
    QWidget* name = view.WidgetOf("kzNumber14");
    Click(*name);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    const struct {
      Qt::Key key;
      int column;
    } keys[] = {{Qt::Key_4, 4}, {Qt::Key_Backspace, 0}, {Qt::Key_5, 5}};
    for (const auto& typed : keys) {
      QTest::keyClick(name, typed.key);
      EXPECT_EQ(window.kzNumber14->Value(), typed.column);
      EXPECT_EQ(grid.TextMatrix(0, 1), "1");
      EXPECT_EQ(grid.TextMatrix(0, 4), typed.column == 4 ? "4/先氏名0" : "4");
      EXPECT_EQ(grid.TextMatrix(0, 5), typed.column == 5 ? "5/先氏名0" : "5");
      const QImage shown = OnScreen(*captions);
      EXPECT_EQ(shown, Painted(*captions)) << "after the key for column " << typed.column;
      EXPECT_NE(shown, before);
      before = shown;
    }

    // 呼出 loads the map written meanwhile: the telephone goes to column 1.
    columns[15] = 1;
    std::ofstream(run.Data() / "in外部.vkr", std::ios::binary) << ColumnMap(columns);
    Click(*view.WidgetOf("Command10"));
    EXPECT_EQ(grid.TextMatrix(0, 1), "1/先TEL");
    const QImage loaded = OnScreen(*captions);
    EXPECT_EQ(loaded, Painted(*captions));
    EXPECT_NE(loaded, before);
  });
}

TEST(QtImportWindow, AfterTheWarningOfMarkedRowsTheRowNumbersStayInView) {
  DesktopRun run(StartProgram);
  // UTF-8 with a character code page 932 cannot hold: its row is marked and the operator warned.
  std::string rows;
  for (int row = 0; row < 3; ++row) {
    for (int field = 0; field < 30; ++field)
      rows += (field > 0 ? "," : "") + std::string("内容") + std::to_string(field);
    rows += row == 1 ? ",😀\r\n" : "\r\n";
  }
  std::ofstream(run.Data() / "rows.csv", std::ios::binary) << rows;
  // The last box names column 30: loading the map makes it the grid's current column.
  std::vector<int> columns(27, 0);
  columns[26] = 30;
  std::ofstream(run.Data() / "in外部.vkr", std::ios::binary) << ColumnMap(columns);
  run.ShowMain();
  // The second opening loads the map into a window that is already made.
  for (int opening = 1; opening <= 2; ++opening) {
    InImportWindow(run, [&](FormView& view, import::csvtxt& window) {
      auto* table = static_cast<QTableView*>(view.WidgetOf("VSFlexGrid1"));
      EXPECT_EQ(window.VSFlexGrid1->Col(), 30);
      AnswerNextBox(desktop::Answer::Ok);  // 印字不可能なデータが存在している可能性が有ります…
      ReadFile(run, view, "rows.csv");
      ASSERT_EQ(window.VSFlexGrid1->TextMatrix(2, 31), "?");
      QApplication::processEvents();
      EXPECT_EQ(table->horizontalScrollBar()->value(), 0) << "opening " << opening;
      EXPECT_EQ(table->columnViewportPosition(0), 0) << "opening " << opening;
      // The operator's keys still bring the cell they move to into view.
      window.VSFlexGrid1->SetRow(1);
      window.VSFlexGrid1->SetCol(29);
      QTest::keyClick(table, Qt::Key_Right);
      EXPECT_EQ(window.VSFlexGrid1->Col(), 30);
      EXPECT_GT(table->horizontalScrollBar()->value(), 0);
    });
  }
}

}  // namespace
}  // namespace tarvex::gui::testing
