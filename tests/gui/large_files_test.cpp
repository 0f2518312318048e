// The window over large files, as an operator meets it: the main window over a print history of
// 100,000 entries searched and shown whole again, and the import window reading 50,000 lines
// whose rows marked "?" stand alone while the warning is up. Run offscreen with the other
// window tests, and on a virtual X screen under openbox (gui_on_x_screen_large_files).
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTableView>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "forms/import/csvtxt.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/grid_view.h"
#include "platform/text/cp932.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

using desktop::Answer;

constexpr int kEntries = 100'000;

// A history of kEntries entries as the program writes it: three lines an entry, fourteen
// fields, each with a TAB, then a blank and CR LF; entry k's recipient "宛先k".
void WriteHistory(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::string lines;
  const auto line = [&](std::initializer_list<std::string> fields) {
    int count = 0;
    for (const std::string& field : fields) {
      lines += (field.empty() ? " " : field) + "\t";
      ++count;
    }
    for (; count < 14; ++count) lines += " \t";
    lines += " \r\n";
  };
  for (int k = 0; k < kEntries; ++k) {
    const std::string n = std::to_string(k);
    line({"2024年4月" + std::to_string(1 + k % 28) + "日", "差出人" + std::to_string(k % 97), "", "100-0005",
          "東京都千代田区丸の内", "1-" + n, "", "03-3211-" + std::to_string(1000 + k % 9000)});
    line({"黒猫", "宛先" + n + "号", "様", "530-0001", "大阪府大阪市北区梅田", "3-" + n, "", "06-6345-0001"});
    line({"1/1", "書籍", "", "", "", "", "", "", "0", "1.5", "1", "", "0"});
  }
  out << text::EncodeCp932(lines);
}

// The rows of the grid that are shown, below its fixed rows.
int ShownRows(const grid::Grid& grid) {
  int shown = 0;
  for (int row = grid.FixedRows(); row < grid.Rows(); ++row) shown += grid.RowHeight(row) > 0;
  return shown;
}

GridView& ViewOfGrid(FormView& form, const std::string& name) {
  auto* view = dynamic_cast<GridView*>(form.ViewOf(name));
  if (view == nullptr) throw std::logic_error("no grid " + name);
  return *view;
}

TEST(LargeFilesOnScreen, AHistoryOfAHundredThousandEntriesSearchedAndShownWholeAgain) {
  DesktopRun run(StartProgram);
  WriteHistory(run.Data() / "okridatast.vkr");
  FormView& window = run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  grid::GridControl& history = *main.VSFlexGrid7;
  ASSERT_EQ(history.Rows(), main_data::kHistoryHeaderRows + 3 * kEntries);
  GridView& view = ViewOfGrid(window, "VSFlexGrid7");
  QAbstractItemModel& table = *view.Table()->model();
  QApplication::processEvents();
  EXPECT_EQ(table.rowCount(), ShownRows(history));

  // One entry holds the name: its three rows alone are in the table, and on screen.
  main.kzText28->SetText("宛先77777号");
  AnswerNextBox(Answer::Yes);  // the whole history
  AnswerNextBox(Answer::Ok);   // 元に戻す場合は右側の[解除]をクリックして下さい
  Click(run.WidgetOf(main, "Command44"));
  QApplication::processEvents();
  const int rowA = main_data::kHistoryHeaderRows + 3 * 77'777;
  ASSERT_EQ(ShownRows(history), 3);
  EXPECT_EQ(table.rowCount(), 3);
  for (int row = rowA; row < rowA + 3; ++row) {
    const QModelIndex cell = view.IndexOf(row, 2);
    ASSERT_TRUE(cell.isValid()) << row;
    EXPECT_EQ(cell.data().toString().toStdString(), history.TextMatrix(row, 2));
    EXPECT_TRUE(view.Table()->viewport()->rect().intersects(view.Table()->visualRect(cell))) << row;
  }
  EXPECT_EQ(view.IndexOf(rowA + 1, 2).data().toString(), QStringLiteral("宛先77777号"));

  // 解除: every entry again, in the grid's order.
  Click(run.WidgetOf(main, "Command47"));
  QApplication::processEvents();
  EXPECT_EQ(table.rowCount(), 3 * kEntries);
  EXPECT_EQ(view.GridRowOf(table.index(3 * 77'777, 2)), rowA);
  EXPECT_EQ(table.index(3 * kEntries - 2, 2).data().toString(), QStringLiteral("宛先99999号"));
}

TEST(LargeFilesOnScreen, TheImportsMarkedRowsStandAloneWhileTheWarningIsUp) {
  constexpr int kLines = 50'000;
  DesktopRun run(StartProgram);
  {
    std::ofstream out(run.Data() / "rows.csv", std::ios::binary);
    for (int line = 0; line < kLines; ++line) {
      out << "山田太郎" << line << (line % 100 == 7 ? "😀" : "") << ",03-3211-0001,1000005,東京都千代田区,書籍\r\n";
    }
  }
  run.ShowMain();
  auto& main = static_cast<main_window::OKURISagawa&>(run.Main());
  bool warned = false;
  AnswerNextBox(Answer::Yes);  // csv､txt処理を開きますか
  WhenModal("csvtxt", [&](FormView& view) {
    auto& window = static_cast<import::csvtxt&>(view.Model());
    grid::GridControl& grid = *window.VSFlexGrid1;
    GridView& gridView = ViewOfGrid(view, "VSFlexGrid1");
    QAbstractItemModel& table = *gridView.Table()->model();
    ChooseInNextFileDialog(QString::fromStdString((run.Data() / "rows.csv").string()));
    OnceModal<QMessageBox>([&](QMessageBox&) {
      // The marked rows alone, the first of them in view.
      warned = true;
      EXPECT_EQ(grid.Rows(), kLines + 1);
      EXPECT_EQ(table.rowCount(), kLines / 100);
      EXPECT_EQ(gridView.GridRowOf(table.index(0, 1)), 8);
      EXPECT_EQ(table.index(0, 1).data().toString(), QStringLiteral("山田太郎7?"));
      EXPECT_EQ(gridView.Table()->indexAt(QPoint(1, 1)).row(), 0);
      AnswerNextBox(Answer::Ok);
    });
    Click(*view.WidgetOf("Command1"));
    QApplication::processEvents();
    EXPECT_EQ(table.rowCount(), kLines);
    AnswerNextBox(Answer::No);  // データをセットしますか
    Click(*view.WidgetOf("Command3"));
  });
  main.Check5->SetValue(1);
  main.Check5->SetValue(0);
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace tarvex::gui::testing
