// The desktop's opener: on a desktop where nothing opens the file the operator is told
// where the workbook is, once the opener has ended (after a failure, once the desktop has
// said it has no program for the file's type), while the windows stay live, and only then;
// what the opener and the questions write goes to the program's log, which keeps within
// its bound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "tests/support/scoped_env.h"
#include "tests/support/under_ci.h"
#include "tests/support/workbook_templates.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

namespace fs = std::filesystem;

// The type the stand-in `xdg-mime` gives every file.
constexpr char kTestType[] = "application/x-tarvex-test";

// For the test's duration, PATH leads first to a folder of the test's own: with a stand-in
// `xdg-open` that writes a line to each of its outputs and then runs `ending` (by default
// it exits with 3, as the real one does when it finds no program for the file), and a
// stand-in `xdg-mime` that gives each existing file the type kTestType and registers a
// program, "stand-in.desktop", for the type `registered` alone, each query's words on its
// standard error; or, without them, to that folder alone, so that there is no opener at all.
class StandInOpener {
 public:
  enum Kind { kStandIn, kNone };
  explicit StandInOpener(Kind kind, const std::string& ending = "exit 3",
                         const std::string& registered = kTestType)
      : folder_(fs::path(::testing::TempDir()) / ("opener-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    QByteArray path = QByteArray::fromStdString(folder_.string());
    if (kind == kStandIn) {
      Script("xdg-open",
             "echo \"stand-in opener: $1\"\n"
             "echo 'no program opens it' >&2\n" +
                 ending + "\n");
      const std::string filetype =
          std::string("  filetype) [ -e \"$3\" ] || exit 2; echo ") + kTestType + " ;;\n";
      const std::string answer =
          "  default) if [ \"$3\" = '" + registered + "' ]; then echo stand-in.desktop; fi ;;\n";
      Script("xdg-mime",
             "echo \"stand-in xdg-mime: $*\" >&2\n"
             "case \"$2\" in\n" +
                 filetype + answer + "esac\n");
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
  void Script(const char* name, const std::string& body) const {
    const fs::path script = folder_ / name;
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
  }

  fs::path folder_;
  QByteArray path_ = qgetenv("PATH");
};

// Opens `url` with an Opener of its own and waits until it has settled, and for a report
// from the event loop after that: the files and addresses it told of.
std::vector<std::string> OpenAndWait(const std::string& url) {
  std::vector<std::string> told;
  Opener opening([&told](const std::string& opened) { told.push_back(opened); });
  opening.Open(url);
  EXPECT_TRUE(QTest::qWaitFor([&opening] { return opening.Running() == 0; }, 10000));
  QTest::qWait(50);
  return told;
}

// The box that comes up, answered OK, as "title | text".
QString NextBoxAnsweredOk() {
  QString shown;
  OnceModal<QMessageBox>([&shown](QMessageBox& box) {
    shown = box.windowTitle() + " | " + box.text();
    AnswerNextBox(desktop::Answer::Ok);
  });
  WaitUntil("the box answered OK", [&shown] { return !shown.isEmpty(); });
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
      ChooseFile(choose, QString::fromStdString(chosen.string()));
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
// 4), a file gone meanwhile, or a killed opener are only logged. (The desktop, asked after
// each failure, has a program for the file's type.)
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
  std::ofstream(workbook) << "workbook";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StandInOpener opener(c.ending.empty() ? StandInOpener::kNone : StandInOpener::kStandIn, c.ending);
    fs::remove(run.Data() / "tarvex.log");
    EXPECT_EQ(OpenAndWait(workbook),
              c.told ? std::vector<std::string>{workbook} : std::vector<std::string>{});
    const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
    EXPECT_NE(log.find("xdg-open: " + workbook + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged << " in\n" << log;
  }
}

// After any other failure the desktop is asked which program is registered for the file's
// type, and the operator is told when there is none: under a desktop environment the
// opener hands the file to the desktop's own opener, which fails at once when nothing is
// registered, and ends with 4 as it does after a program that opened the file and later
// ended with an error; without one the opener says so itself (3), and is not asked after.
// A web address is asked about by its scheme's handler, a file:// address as its file; a
// file whose type the desktop cannot tell (gone meanwhile) is only logged.
TEST(QtOpener, AfterAFailureTellsWhenTheDesktopHasNoProgramForTheType) {
  DesktopRun run(play::testing::RegisterPlayForms);
  const std::string workbook = (run.Data() / "0001 page.xlsx").string();
  std::ofstream(workbook) << "workbook";
  const std::string gone = (run.Data() / "0002 page.xlsx").string();
  const std::string address = "https://tarvex.example/";
  const std::string laterFails = "sh -c 'sleep 0.3; exit 1' || exit 4";
  const std::string askedType = "xdg-mime: query filetype " + workbook + "\n";
  const std::string askedDefault = std::string("xdg-mime: query default ") + kTestType + "\n";
  struct Case {
    const char* what;
    const char* desktop;  // XDG_CURRENT_DESKTOP; nullptr for none
    std::string url;
    std::string ending;
    std::string registered;
    bool told;
    std::vector<std::string> logged;
    std::vector<std::string> notLogged;
  };
  const Case cases[] = {
      {"nothing registered, no desktop environment", nullptr, workbook, "exit 3", "", true,
       {"xdg-open: ended with 3\n"}, {"xdg-mime"}},
      {"a program that opened it failed later, no desktop environment", nullptr, workbook, laterFails, kTestType,
       false,
       {"xdg-open: ended with 4\n", askedType, std::string(kTestType) + "\n", askedDefault,
        std::string("stand-in xdg-mime: query default ") + kTestType + "\n", "stand-in.desktop\n",
        "xdg-mime: ended with 0\n"},
       {}},
      {"nothing registered, GNOME", "GNOME", workbook, "exit 4", "", true,
       {"xdg-open: ended with 4\n", askedType, std::string(kTestType) + "\n", askedDefault,
        "xdg-mime: ended with 0\n"},
       {"stand-in.desktop"}},
      {"a program that opened it failed later, GNOME", "GNOME", workbook, laterFails, kTestType, false,
       {"xdg-open: ended with 4\n", askedType, askedDefault, "stand-in.desktop\n"}, {}},
      {"nothing registered, a file:// address, GNOME", "GNOME", "file://" + workbook, "exit 4", "", true,
       {askedType, askedDefault}, {}},
      {"no browser registered, GNOME", "GNOME", address, "exit 4", kTestType, true,
       {"xdg-open: ended with 4\n", "xdg-mime: query default x-scheme-handler/https\n"}, {"query filetype"}},
      {"a browser registered, GNOME", "GNOME", address, "exit 4", "x-scheme-handler/https", false,
       {"xdg-open: ended with 4\n", "xdg-mime: query default x-scheme-handler/https\n", "stand-in.desktop\n"},
       {"query filetype"}},
      {"the file gone, GNOME", "GNOME", gone, "exit 4", "", false,
       {"xdg-mime: query filetype " + gone + "\n", "xdg-mime: ended with 2\n"}, {"query default"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
    const StandInOpener opener(StandInOpener::kStandIn, c.ending, c.registered);
    fs::remove(run.Data() / "tarvex.log");
    EXPECT_EQ(OpenAndWait(c.url), c.told ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
    EXPECT_NE(log.find("xdg-open: " + c.url + "\n"), std::string::npos) << log;
    for (const std::string& line : c.logged)
      EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    for (const std::string& line : c.notLogged)
      EXPECT_EQ(log.find(line), std::string::npos) << line << " in\n" << log;
  }
}

// The system's own opener under GNOME, on a workbook of a type for which nothing is
// registered (the desktop's folders all the test's own): `gio open` fails at once, and the
// operator is told.
TEST(QtOpener, TheSystemsOpenerUnderGnomeWithNothingRegisteredIsTold) {
  for (const char* program : {"/usr/bin/xdg-open", "/usr/bin/xdg-mime", "/usr/bin/gio"}) {
    if (access(program, X_OK) != 0)
      TARVEX_SKIP_OUTSIDE_CI(std::string(program) + " is missing (Debian's xdg-utils, libglib2.0-bin)");
  }
  DesktopRun run(play::testing::RegisterPlayForms);
  const fs::path own = run.Data() / "desktop";
  for (const char* folder : {"home", "data", "data-dirs", "config", "config-dirs"})
    fs::create_directories(own / folder);
  const test_support::ScopedEnv path("PATH", "/usr/bin:/bin");
  const test_support::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  const test_support::ScopedEnv home("HOME", (own / "home").c_str());
  const test_support::ScopedEnv data("XDG_DATA_HOME", (own / "data").c_str());
  const test_support::ScopedEnv dataDirs("XDG_DATA_DIRS", (own / "data-dirs").c_str());
  const test_support::ScopedEnv config("XDG_CONFIG_HOME", (own / "config").c_str());
  const test_support::ScopedEnv configDirs("XDG_CONFIG_DIRS", (own / "config-dirs").c_str());
  const fs::path workbook = run.Data() / "0001 page.xlsx";
  fs::copy_file(test_support::WorkbookTemplates() / "page.xlsx", workbook);
  run.ShowMain();
  run.Desktop().OpenUrl(workbook.string());
  EXPECT_EQ(NextBoxAnsweredOk(), QStringLiteral("ご案内 | ファイルを開けるプログラムがありません\n\n") +
                                     QString::fromStdString(workbook.string()));
  const std::string log = test_support::ReadBytes(run.Data() / "tarvex.log");
  for (const std::string& line :
       {"xdg-open: " + workbook.string() + "\n", std::string("gio: "),
        std::string("xdg-open: ended with 4\n"), "xdg-mime: query filetype " + workbook.string() + "\n",
        std::string("xdg-mime: query default "), std::string("xdg-mime: ended with 0\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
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
