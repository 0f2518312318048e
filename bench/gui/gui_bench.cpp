// Start-up of the main window on the Qt desktop with a shipment list of 10,000 rows:
// the forms registered, the window loaded (the list read into its grid), built and
// drawn once, as the operator first sees it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "forms/main/main_data/list_files.h"
#include "gui/form_view.h"
#include "gui/qt_desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_control.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvex;

constexpr int kRows = 10'000;

std::string CellText(int row, int col) {
  if ((col >= 9 && col <= 20) || col == 29 || col == 31 || (col >= 33 && col <= 40) || col > 48) return {};
  if (col == 47) return std::to_string((row * 7919) % 100'000);
  if (col == 48) return "1";
  return "東京都千代田区丸の内" + std::to_string(row % 997) + "-" + std::to_string(col);
}

// A data folder holding the list.
fs::path DataFolder() {
  std::string pattern = (fs::temp_directory_path() / "gui_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  files::SetDataFolder(pattern);
  grid::Grid list;
  main_data::SetUpShipmentList(list);
  list.SetRows(kRows + 1);
  for (int row = 1; row <= kRows; ++row) {
    list.SetTextMatrix(row, 0, std::to_string(row));
    for (int col = 1; col < list.Cols(); ++col) list.SetTextMatrix(row, col, CellText(row, col));
  }
  if (!main_data::SaveShipmentList(list, main_data::ShipmentListPath()).ok) std::abort();
  return pattern;
}

void BM_MainWindowShown(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "gui_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  const fs::path folder = DataFolder();
  int loaded = 0;
  for (auto _ : state) {
    gui::QtDesktop desktop;
    desktop::ScopedDesktop installed(desktop);
    forms::FormRegistry& registry = Program::Forms();
    registry.Reset();
    // A message box at start-up would wait for an operator: the measure is void then.
    QTimer::singleShot(5'000, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        auto* box = dynamic_cast<QMessageBox*>(modal);
        std::fprintf(stderr, "start-up waits on a box: %s\n", box ? box->text().toUtf8().constData() : "?");
        std::abort();
      }
    });
    StartProgram(registry);
    forms::Form& main = registry.Main();
    main.Show();
    // The list the window shows is the whole file: the header and every row.
    auto* list = dynamic_cast<grid::GridControl*>(main.FindControl("VSFlexGrid1"));
    loaded = list == nullptr ? 0 : list->Rows() - 1;
    if (loaded != kRows) {
      state.SkipWithError("the shipment list did not load all its rows");
      break;
    }
    gui::FormView* view = desktop.ViewOf(main);
    if (view == nullptr) std::abort();
    view->repaint();
    QApplication::processEvents();
    state.PauseTiming();
    desktop.Forget();
    registry.Reset();  // as a killed program: the list is not saved back
    state.ResumeTiming();
  }
  state.counters["rows"] = loaded;
  fs::remove_all(folder);
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
