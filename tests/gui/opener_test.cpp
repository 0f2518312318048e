// The desktop's opener: on a desktop where nothing opens the file the operator is told
// where the workbook is, once the opener has ended, while the windows stay live, and only
// then; what the opener writes goes to the program's log, which keeps within its bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "gui/opener.h"
#include "platform/files/program_log.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/workbook_templates.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

namespace fs = std::filesystem;

// For the test's duration, PATH leads first to a folder of the test's own: with a stand-in
// `xdg-open` that writes a line to each of its outputs and then runs `ending` (by default
// it exits with 3, as the real one does when it finds no program for the file); or,
// without it, to that folder alone, so that there is no opener at all.
class StandInOpener {
 public:
  enum Kind { kStandIn, kNone };
  explicit StandInOpener(Kind kind, const std::string& ending = "exit 3")
      : folder_(fs::path(::testing::TempDir()) / ("opener-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    QByteArray path = QByteArray::fromStdString(folder_.string());
    if (kind == kStandIn) {
      const fs::path script = folder_ / "xdg-open";
      std::ofstream(script) << "#!/bin/sh\n"
                               "echo \"stand-in opener: $1\"\n"
                               "echo 'no program opens it' >&2\n"
                            << ending << "\n";
      fs::permissions(script, fs::perms::owner_all);
      path += ":" + path_;
    }
    qputenv("PATH", path);
  }
  ~StandInOpener() {
    qputenv("PATH", path_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  StandInOpener(const StandInOpener&) = delete;
  StandInOpener& operator=(const StandInOpener&) = delete;

 private:
  fs::path folder_;
  QByteArray path_ = qgetenv("PATH");
};

// The box that comes up, answered OK, as "title | text".
QString NextBoxAnsweredOk() {
  QString shown;
  OnceModal<QMessageBox>([&shown](QMessageBox& box) {
    shown = box.windowTitle() + " | " + box.text();
    QTest::mouseClick(box.findChild<QAbstractButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  EXPECT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 20000));
  return shown;
}

TEST(QtOpener, AWorkbookThatNothingOpensIsToldWithItsPath) {
  const fs::path& templates = test_support::WorkbookTemplates();
  const StandInOpener opener(StandInOpener::kStandIn);
  DesktopRun run(StartProgram);
  const fs::path chosen = run.Data() / "page.xlsx";
  fs::copy_file(templates / "page.xlsx", chosen);
  const fs::path workbook = run.Data() / "自由レイアウト" / "0001 page.xlsx";
  run.ShowMain();

  QRect output, dialog;
  std::string lastLineAtReturn;
  QString told;
  WhenModal("jiyuuRi", [&](FormView& view) {
    OnceModal<QFileDialog>([&](QFileDialog& choose) {
      output = view.frameGeometry();
      dialog = choose.frameGeometry();
      choose.selectFile(QString::fromStdString(chosen.string()));
      QMetaObject::invokeMethod(&choose, "accept");
    });
    Click(*view.WidgetOf("Command20"));
    // The command has returned with the opener started and not yet waited for.
    lastLineAtReturn = run.Lines().back();
    told = NextBoxAnsweredOk();
    Click(*view.WidgetOf("Command1"));
  });
  Click(run.WidgetOf(run.Main(), "Command20"));

  // The template's dialog opened over the output window, not in the screen's corner.
  EXPECT_EQ(dialog.topLeft(), output.topLeft());
  ASSERT_TRUE(fs::exists(workbook));
  EXPECT_EQ(lastLineAtReturn, "url\t" + workbook.string());
  EXPECT_EQ(told, QStringLiteral("ご案内 | ファイルを開けるプログラムがありません\n\n") +
                      QString::fromStdString(workbook.string()));
  EXPECT_EQ(run.Lines().back(), "box\tnone\tご案内\tファイルを開けるプログラムがありません\\r\\r" +
                                    workbook.string() + "\tok\tok\tok\tqueued");
  const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
  for (const std::string& line : {"xdg-open: " + workbook.string(), "stand-in opener: " + workbook.string(),
                                  std::string("no program opens it"), std::string("xdg-open: ended with 3")})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

// A machine without any opener: the address is told the same way.
TEST(QtOpener, NoOpenerAtAllIsToldWithTheAddress) {
  const StandInOpener none(StandInOpener::kNone);
  DesktopRun run(play::testing::RegisterPlayForms);
  run.ShowMain();
  run.Desktop().OpenUrl("https://tarvex.example/qelt60/");
  EXPECT_EQ(
      NextBoxAnsweredOk(),
      QStringLiteral("ご案内 | ファイルを開けるプログラムがありません\n\nhttps://tarvex.example/qelt60/"));
  const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
  EXPECT_NE(log.find("xdg-open: could not start"), std::string::npos) << log;
}

// The operator is told only when no program could be started for the file: the opener
// missing, or its status 3. A program that opened the file and ended with an error later
// (the opener, with no desktop environment, runs it in the foreground and then ends with
// 4), a file gone meanwhile, or a killed opener are only logged.
TEST(QtOpener, TellsOnlyWhenNoProgramCouldBeStarted) {
  struct Case {
    const char* what;
    std::string ending;  // nothing: no opener at all
    bool told;
    const char* logged;
  };
  const Case cases[] = {
      {"opened", "exit 0", false, "xdg-open: ended with 0"},
      {"wrong arguments", "exit 1", false, "xdg-open: ended with 1"},
      {"no such file", "exit 2", false, "xdg-open: ended with 2"},
      {"no program found", "exit 3", true, "xdg-open: ended with 3"},
      {"a program that opened it ended with an error", "sh -c 'sleep 0.3; exit 1' || exit 4", false,
       "xdg-open: ended with 4"},
      {"no permission", "exit 5", false, "xdg-open: ended with 5"},
      {"killed", "kill -9 $$", false, "xdg-open: killed"},
      {"no opener", "", true, "xdg-open: could not start"},
  };
  DesktopRun run(play::testing::RegisterPlayForms);
  const std::string workbook = (run.Data() / "0001 page.xlsx").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StandInOpener opener(c.ending.empty() ? StandInOpener::kNone : StandInOpener::kStandIn, c.ending);
    fs::remove(run.Data() / "tarvex.log");
    std::vector<std::string> told;
    {
      Opener opening([&told](const std::string& url) { told.push_back(url); });
      opening.Open(workbook);
      EXPECT_TRUE(QTest::qWaitFor([&opening] { return opening.Running() == 0; }, 10000));
      // The report, if any, comes from the event loop after the end.
      QTest::qWait(50);
    }
    EXPECT_EQ(told, c.told ? std::vector<std::string>{workbook} : std::vector<std::string>{});
    const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
    EXPECT_NE(log.find("xdg-open: " + workbook + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged << " in\n" << log;
  }
}

// A log that has reached its bound goes aside as tarvex.log.1 when the next opener starts;
// the new log holds that opener's lines, its start and its end.
TEST(QtOpener, ALogAtItsBoundGoesAside) {
  const StandInOpener opener(StandInOpener::kStandIn, "exit 0");
  DesktopRun run(play::testing::RegisterPlayForms);
  const std::string full(files::kProgramLogBound, 'a');
  std::ofstream(run.Data() / "tarvex.log", std::ios::binary) << full;
  Opener opening([](const std::string&) {});
  opening.Open("https://tarvex.example/");
  EXPECT_TRUE(QTest::qWaitFor([&opening] { return opening.Running() == 0; }, 10000));
  EXPECT_EQ(test_support::ReadBytes(run.Data() / "tarvex.log.1"), full);
  const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
  for (const char* line : {"xdg-open: https://tarvex.example/\n", "stand-in opener: https://tarvex.example/\n",
                           "xdg-open: ended with 0\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  EXPECT_LT(log.size(), 1000u);
}

}  // namespace
}  // namespace tarvex::gui::testing
