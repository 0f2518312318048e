// The end of the operator's session on the Qt desktop: a real SIGTERM or SIGHUP, or the
// window system quitting the application, while a modal form is open.
#include "gui/session_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

#include "platform/program/program_end.h"
#include "tests/gui/gui_fixture.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

TEST(QtSessionEnd, SignalOrQuitUnloadsEveryFormOnTheEventLoopThenEnds) {
  for (const int signal : {SIGTERM, SIGHUP, 0}) {  // 0: the window system's quit
    SCOPED_TRACE(signal);
    DesktopRun run(play::testing::RegisterPlayForms);
    run.ShowMain();
    const SessionEndWatch watch(Program::Forms());
    int ends = 0;
    Program::SetEndHandler([&ends] { ++ends; });
    const std::size_t from = run.Lines().size();

    WhenModal("Dialog", [signal](FormView&) {
      if (signal != 0) {
        ::raise(signal);
      } else {
        QCoreApplication::postEvent(&App(), new QEvent(QEvent::Quit));
      }
    });
    // Returns once the dialog has unloaded.
    Click(run.WidgetOf(run.Main(), "Dialog"));
    Program::SetEndHandler(nullptr);

    const std::vector<std::string> lines = run.Lines();
    const std::vector<std::string> notes(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    const std::vector<std::string> unloads = {"note\tDialog QueryUnload 2", "note\tMain QueryUnload 2",
                                              "note\tMain Unload"};
    EXPECT_NE(std::search(notes.begin(), notes.end(), unloads.begin(), unloads.end()), notes.end())
        << ::testing::PrintToString(notes);
    EXPECT_FALSE(run.Main().IsLoaded());
    EXPECT_EQ(ends, 1);
  }
}

}  // namespace
}  // namespace tarvex::gui::testing
