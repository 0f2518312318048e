// The end of the operator's session: every loaded form unloads as at Windows shutdown,
// then the program ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/program/program_end.h"
#include "tests/platform/forms/test_forms.h"

namespace tarvex::forms::testing {
namespace {

using ::testing::ElementsAre;

// Program::End as the real program's: it never returns.
struct ProgramEnded {};

// Traces its unload and the mode; `during` runs inside Form_Load and inside a QueryUnload of
// mode 0 (where the form would show a box); `refuse` cancels.
class TracedForm : public Form {
 public:
  TracedForm(std::string name, std::vector<std::string>& trace, std::function<void()> during, bool refuse)
      : Form(std::move(name)), trace_(trace), during_(std::move(during)), refuse_(refuse) {}

 protected:
  void Form_Load() override {
    if (during_) during_();
  }
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override {
    trace_.push_back(Name() + " QueryUnload " + std::to_string(static_cast<int>(mode)));
    if (during_ && mode == UnloadMode::CloseBox) during_();
    cancel = refuse_;
  }
  void Form_Unload(bool&) override { trace_.push_back(Name() + " Unload"); }

 private:
  std::vector<std::string>& trace_;
  std::function<void()> during_;
  bool refuse_;
};

class SessionEndTest : public FormsTest {
 protected:
  SessionEndTest() {
    Program::SetEndHandler([this] {
      ++ends;
      throw ProgramEnded{};
    });
  }
  ~SessionEndTest() override { Program::SetEndHandler(nullptr); }

  Form& Add(const std::string& name, std::function<void()> during = {}, bool refuse = false) {
    Program::Forms().Register(
        name, [=, this] { return std::make_unique<TracedForm>(name, trace, during, refuse); });
    return *Program::Forms().Get(name);
  }

  std::vector<std::string> trace;
  int ends = 0;
};

TEST_F(SessionEndTest, EveryFormUnloadsTopmostFirstAndTheStartUpFormLastThenTheProgramEnds) {
  Form& main = Add("Main");
  Form& side = Add("Side");
  Form& refusing = Add("Refusing", {}, true);
  Form& dialog = Add("Dialog");
  Program::Forms().SetMain("Main");
  main.Show();
  side.Show();
  refusing.Show();
  desktop_.SetModalLoop([](Form&) { Program::Forms().EndSession(); });
  EXPECT_THROW(dialog.ShowModal(), ProgramEnded);

  EXPECT_THAT(trace, ElementsAre("Dialog QueryUnload 2", "Dialog Unload", "Refusing QueryUnload 2",
                                 "Side QueryUnload 2", "Side Unload", "Main QueryUnload 2", "Main Unload"));
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_TRUE(refusing.IsLoaded());
  EXPECT_EQ(ends, 1);
}

// A box the start-up form shows while it loads is where a signal may find the program: the
// form has not read yet what its unload would write.
TEST_F(SessionEndTest, AFormStillInItsLoadIsLeftAsItIs) {
  Add("Main", [] { Program::Forms().EndSession(); });
  Program::Forms().SetMain("Main");
  EXPECT_THROW(Program::Forms().Main().Show(), ProgramEnded);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(ends, 1);
}

// The session may also end while the close box's question is up: the form unloads at once
// as the session's end unloads it.
TEST_F(SessionEndTest, AnUnloadThatAsksItsQuestionGivesWayToTheSessionsEnd) {
  Form& main = Add("Main", [this] {
    if (!trace.empty()) Program::Forms().EndSession();
  });
  Program::Forms().SetMain("Main");
  main.Show();
  EXPECT_THROW(main.Unload(UnloadMode::CloseBox), ProgramEnded);
  EXPECT_THAT(trace, ElementsAre("Main QueryUnload 0", "Main QueryUnload 2", "Main Unload"));
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tarvex::forms::testing
