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

// Traces its unload and the mode; `onLoad` runs inside Form_Load; `refuse` cancels.
class TracedForm : public Form {
 public:
  TracedForm(std::string name, std::vector<std::string>& trace, std::function<void()> onLoad, bool refuse)
      : Form(std::move(name)), trace_(trace), onLoad_(std::move(onLoad)), refuse_(refuse) {}

 protected:
  void Form_Load() override {
    if (onLoad_) onLoad_();
  }
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override {
    trace_.push_back(Name() + " QueryUnload " + std::to_string(static_cast<int>(mode)));
    cancel = refuse_;
  }
  void Form_Unload(bool&) override { trace_.push_back(Name() + " Unload"); }

 private:
  std::vector<std::string>& trace_;
  std::function<void()> onLoad_;
  bool refuse_;
};

class SessionEndTest : public FormsTest {
 protected:
  SessionEndTest() {
    Program::SetEndHandler([this] { ++ends; });
  }
  ~SessionEndTest() override { Program::SetEndHandler(nullptr); }

  Form& Add(const std::string& name, std::function<void()> onLoad = {}, bool refuse = false) {
    Program::Forms().Register(
        name, [=, this] { return std::make_unique<TracedForm>(name, trace, onLoad, refuse); });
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
  dialog.ShowModal();

  EXPECT_THAT(trace, ElementsAre("Dialog QueryUnload 2", "Dialog Unload", "Refusing QueryUnload 2",
                                 "Side QueryUnload 2", "Side Unload", "Main QueryUnload 2", "Main Unload"));
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_TRUE(refusing.IsLoaded());
  EXPECT_EQ(ends, 1);
}

// A box the start-up form shows while it loads is where a signal may find the program: the
// form has not read yet what its unload would write.
TEST_F(SessionEndTest, AFormStillInItsLoadIsLeftAsItIs) {
  Form& main = Add("Main", [] { Program::Forms().EndSession(); });
  Program::Forms().SetMain("Main");
  main.Show();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tarvex::forms::testing
