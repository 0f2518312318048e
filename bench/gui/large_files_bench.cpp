// The window over the largest files the program keeps, as an operator meets it: each
// action timed from the operator's click until the program is idle again (every event
// handled and the window drawn), beside the time the program takes to show its main
// window over the same files (shown_s).
//
// - History/search: 検索 for a text no entry holds, over a print history of N entries,
//   answered as an operator does (the whole history: はい; not found: OK).
// - History/print: 印字 of the current date's entries, the margins and orientation
//   answered, "PDFファイル" chosen, the report printed, and the view put back.
// - Import/suspect rows: the import window reads a UTF-8 file of N lines, one in a hundred
//   holding a character code page 932 lacks; the rows marked "?" stand alone on screen
//   while the warning is up, then every row again.
// - Batch: a Yamato batch run of N sheets to the PDF device over a history of 1,000,000
//   entries (TARVEX_GUI_HISTORY_ENTRIES), on the Qt desktop, and the same run on the
//   headless operator's desktop in the same process (headless_s), the click on the form's
//   一括 button to its closing message timed in both.
//
// It runs on the platform QT_QPA_PLATFORM names, offscreen unless set: under
// `tests/gui/on_x_screen.sh 1366x768 ./gui_large_bench` it is the real window on an X
// screen under openbox. TARVEX_GUI_HISTORY_ENTRIES and TARVEX_GUI_SHEETS make the batch
// smaller for a quick run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/startup.h"
#include "bench/support/large_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/files/paths.h"
#include "platform/forms/operator_input.h"
#include "platform/print/device.h"
#include "platform/print/devices/pdf_device.h"
#include "tests/gui/carrier_window.h"
#include "tests/gui/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvex;
using namespace tarvex::gui::testing;
using desktop::Answer;
using Clock = std::chrono::steady_clock;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

fs::path Folder() {
  static const fs::path folder = bench::NewTemporaryFolder("gui_large_bench");
  return folder;
}

// A history of `entries` entries, written once for the whole run.
const fs::path& HistoryFile(int entries) {
  static std::map<int, fs::path> written;
  fs::path& path = written[entries];
  if (path.empty()) {
    path = Folder() / ("history" + std::to_string(entries) + ".vkr");
    bench::WriteHistory(path, entries);
  }
  return path;
}

// The history as the data folder's, linked rather than copied: the program replaces the
// file when it saves, and a run that ends as these do saves nothing.
void PutHistory(const fs::path& data, int entries) {
  fs::create_hard_link(HistoryFile(entries), data / "okridatast.vkr");
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every event handled and the window drawn.
void Idle(QWidget& window) {
  QApplication::processEvents();
  window.repaint();
  QApplication::processEvents();
}

main_window::OKURISagawa& MainWindow() {
  return static_cast<main_window::OKURISagawa&>(Program::Forms().Main());
}

// The main window shown over the data folder's files: the seconds until it stands drawn.
double ShowMain(DesktopRun& run) {
  const Clock::time_point start = Clock::now();
  gui::FormView& view = run.ShowMain();
  Idle(view);
  return Since(start);
}

// The seconds of `act` (an operator's click), until the program is idle again.
double Timed(QWidget& window, const std::function<void()>& act) {
  const Clock::time_point start = Clock::now();
  act();
  Idle(window);
  return Since(start);
}

void BM_HistorySearch(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  double shown = 0, searched = 0;
  for (auto _ : state) {
    DesktopRun run(StartProgram);
    PutHistory(run.Data(), entries);
    shown = ShowMain(run);
    MainWindow().kzText28->SetText("該当しない語");
    AnswerNextBox(Answer::Yes);  // the whole history
    AnswerNextBox(Answer::Ok);   // 該当が見つかりません
    searched = Timed(run.ViewOf(run.Main()), [&] { Click(run.WidgetOf(run.Main(), "Command44")); });
    state.SetIterationTime(searched);
  }
  state.counters["shown_s"] = shown;
  state.counters["x_shown"] = searched / shown;
}
BENCHMARK(BM_HistorySearch)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_HistoryPrint(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  double shown = 0, printed = 0;
  for (auto _ : state) {
    DesktopRun run(StartProgram);
    PutHistory(run.Data(), entries);
    const auto pdf = print::devices::InstallHeadlessDevices({run.Data() / "printed"});
    shown = ShowMain(run);
    AnswerNextBox(Answer::Ok);   // the left and right margins as proposed
    AnswerNextBox(Answer::Ok);   // the top and bottom ones
    AnswerNextBox(Answer::Yes);  // landscape
    ChoosePdfAtThePrinterDialog();
    AnswerNextBox(Answer::Ok);  // 印字処理を完了しました
    printed = Timed(run.ViewOf(run.Main()), [&] { Click(run.WidgetOf(run.Main(), "Command43")); });
    state.SetIterationTime(printed);
    print::RemoveAllDevices();
  }
  state.counters["shown_s"] = shown;
  state.counters["x_shown"] = printed / shown;
}
BENCHMARK(BM_HistoryPrint)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// `lines` shipment lines in UTF-8, one in a hundred holding 😀, which code page 932 lacks.
fs::path ImportFile(int lines) {
  const fs::path path = Folder() / ("import" + std::to_string(lines) + ".csv");
  if (fs::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  for (int line = 0; line < lines; ++line) {
    out << "山田太郎" << line << (line % 100 == 0 ? "😀" : "") << ",03-3211-" << 1000 + line % 9000
        << ",1000005,東京都千代田区丸の内1-9-" << line % 50 << ",書籍\r\n";
  }
  return path;
}

void BM_ImportSuspectRows(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const fs::path file = ImportFile(lines);
  double read = 0;
  for (auto _ : state) {
    DesktopRun run(StartProgram);
    ShowMain(run);
    AnswerNextBox(Answer::Yes);  // csv､txt処理を開きますか
    WhenModal("csvtxt", [&](gui::FormView& view) {
      ChooseInNextFileDialog(QString::fromStdString(file.string()));
      AnswerNextBox(Answer::Ok);  // 印字不可能なデータが存在している可能性が有ります
      read = Timed(view, [&] { Click(*view.WidgetOf("Command1")); });
      AnswerNextBox(Answer::No);  // データをセットしますか
      Click(*view.WidgetOf("Command3"));
    });
    MainWindow().Check5->SetValue(1);
    MainWindow().Check5->SetValue(0);
    state.SetIterationTime(read);
  }
}
BENCHMARK(BM_ImportSuspectRows)->Arg(20'000)->Arg(200'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The batch run on the Yamato form over the batch list: batch mode on, the form opened (not
// cool, "PDFファイル"), 一括 pressed and its question answered, the form closed. `click`
// presses a control of a form as the desktop's operator does; the seconds from 一括 to the
// closing message.
double YamatoBatch(const std::function<void(forms::Form&, const std::string&)>& click,
                   const std::function<void(const std::string&, std::function<void(forms::Form&)>)>& whenModal) {
  double seconds = 0;
  whenModal("OKURIyamato2", [&](forms::Form& form) {
    const Clock::time_point start = Clock::now();
    click(form, "Command1");
    seconds = Since(start);
    click(form, "prend");
  });
  click(Program::Forms().Main(), "Check5");
  click(Program::Forms().Main(), "Command8");
  return seconds;
}

void BM_BatchOverALargeHistory(benchmark::State& state) {
  const int entries = FromEnvironment("TARVEX_GUI_HISTORY_ENTRIES", 1'000'000);
  const int sheets = FromEnvironment("TARVEX_GUI_SHEETS", 10'000);
  double window = 0, headless = 0;
  for (auto _ : state) {
    {
      DesktopRun run(StartProgram);
      PutHistory(run.Data(), entries);
      bench::SaveBatchList(sheets);
      const auto pdf = print::devices::InstallProgramDevices({run.Data() / "printed"});
      ShowMain(run);
      AnswerNextBox(Answer::No);  // クール伝票ですか
      ChoosePdfAtThePrinterDialog();
      window = YamatoBatch(
          [&](forms::Form& form, const std::string& control) {
            if (control == "Command1") {
              AnswerNextBox(Answer::Yes);  // 一括実行を実行してよろしいですか
              AnswerNextBox(Answer::Ok);   // 一括印字処理を完了
            }
            Click(run.WidgetOf(form, control));
            if (control == "Command1") Idle(run.ViewOf(run.Main()));
          },
          [&](const std::string& name, std::function<void(forms::Form&)> step) {
            WhenModal(name, [step](gui::FormView& view) { step(view.Model()); });
          });
      print::RemoveAllDevices();
    }
    {
      // The same run on the headless operator's desktop, in a data folder of its own.
      const fs::path data = Folder() / "headless";
      fs::remove_all(data);
      fs::create_directories(data);
      files::SetDataFolder(data);
      PutHistory(data, entries);
      bench::SaveBatchList(sheets);
      desktop::ScriptedDesktop scripted;
      desktop::ScopedDesktop installed(scripted);
      const auto pdf = print::devices::InstallHeadlessDevices({data / "printed"});
      forms::FormRegistry& registry = Program::Forms();
      registry.Reset();
      StartProgram(registry);
      registry.Main().Show();
      scripted.QueueAnswer(Answer::No);
      scripted.QueuePrinter("PDFファイル");
      std::function<void(forms::Form&)> modal;
      scripted.SetModalLoop([&](forms::Form& form) {
        if (modal) std::exchange(modal, nullptr)(form);
      });
      headless = YamatoBatch(
          [&](forms::Form& form, const std::string& control) {
            if (control == "Command1") {
              scripted.QueueAnswer(Answer::Yes);
              scripted.QueueAnswer(Answer::Ok);
            }
            forms::input::Click(*form.FindControl(control));
          },
          [&](const std::string&, std::function<void(forms::Form&)> step) { modal = std::move(step); });
      registry.Reset();
      print::RemoveAllDevices();
      fs::remove_all(data);
    }
    state.SetIterationTime(window);
  }
  state.counters["sheets"] = sheets;
  state.counters["entries"] = entries;
  state.counters["headless_s"] = headless;
  state.counters["x_headless"] = headless > 0 ? window / headless : 0;
}
BENCHMARK(BM_BatchOverALargeHistory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  App();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(Folder(), error);
  return 0;
}
