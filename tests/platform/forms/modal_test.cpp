/*
 * Tests modal showing through a chain of forms, each opening the next by name from Command1's
 * Click. ShowModal nests: the caller's handler waits inside it until the opened form closes, then
 * resumes. A trace shared by all forms therefore records load, focus, unload and resume in order.
 * The test desktop's modal loop is replaced by a script of queued operator actions per form name.
 * Without a loop, ShowModal returns with the form still open. Further tests check the registry:
 * one instance per name, a transcript note for unknown names, and the main form.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "platform/files/lookup_memory.h"
#include "platform/forms/operator_input.h"
#include "tests/platform/forms/test_forms.h"

namespace tarvex::forms::testing {
namespace {

using ::testing::ElementsAre;

// A form that opens the next one by name from Command1, and closes with prend; prp, when
// it comes first in tab order, closes the form as soon as it gets the focus.
class ChainForm : public Form {
 public:
  // trace_ is kept as a reference, so the vector must outlive every ChainForm; in ModalTest it is
  // a fixture member.
  ChainForm(std::string name, std::string next, std::vector<std::string>& trace,
            bool closeOnFirstFocus = false)
      : Form(std::move(name)), next_(std::move(next)), trace_(trace), closeOnFirstFocus_(closeOnFirstFocus) {}

  Slot<CommandButton> prend{this, "prend"};
  Slot<CommandButton> Command1{this, "Command1"};
  Slot<CommandButton> prp{this, "prp"};

 protected:
  void Design() override {
    // Index 0 makes prp take the first focus, and its GotFocus closes the form. Index 3 is past
    // the end and puts prp last, so prend gets the first focus.
    prp->SetTabIndex(closeOnFirstFocus_ ? 0 : 3);
    prend->GotFocus = [this] { Trace("prend_GotFocus"); };
    prend->Click = [this] { Unload(); };
    prp->GotFocus = [this] {
      Trace("prp_GotFocus");
      Unload();
    };
    Command1->Click = [this] {
      Trace("Command1_Click");
      // This blocks until the opened form closes. For an unregistered name nothing opens, a note
      // is written, and the trace goes straight to resumes.
      ShowModal(Program::Forms().Get(next_));
      Trace("resumes");
    };
  }
  void Form_Load() override { Trace("Form_Load"); }
  void Form_Unload(bool&) override { Trace("Form_Unload"); }

 private:
  void Trace(const std::string& line) { trace_.push_back(Name() + " " + line); }

  std::string next_;
  std::vector<std::string>& trace_;
  bool closeOnFirstFocus_;
};

class ModalTest : public FormsTest {
 protected:
  // The factory copies name, next and closeOnFirstFocus, and captures this for trace. Forms
  // created later by Get therefore still write to this fixture's trace.
  void Chain(const std::string& name, const std::string& next, bool closeOnFirstFocus = false) {
    Program::Forms().Register(
        name, [=, this] { return std::make_unique<ChainForm>(name, next, trace, closeOnFirstFocus); });
  }
  // Get creates the form on first use. The dereference requires both the form and the control to
  // exist.
  Control& Find(const std::string& form, const std::string& control) {
    return *Program::Forms().Get(form)->FindControl(control);
  }
  // The operator script: for each form, the actions to take while it is shown modally.
  void InstallScript() {
    // script[...] makes an empty queue for a form without a script, so its loop returns at once.
    desktop_.SetModalLoop([this](Form& form) {
      std::deque<std::function<void()>>& steps = script[form.Name()];
      // The loop stops as soon as a step closes the form, and any later steps stay queued.
      while (form.IsModal() && !steps.empty()) {
        std::function<void()> step = std::move(steps.front());
        // The step is taken off the queue before it runs, so a nested modal loop started by it
        // never sees it again.
        steps.pop_front();
        step();
      }
    });
  }

  std::vector<std::string> trace;
  std::map<std::string, std::deque<std::function<void()>>> script;
};

// FormC's first step checks the stack three deep and checks that a click on FormB is refused while
// FormC is on top. After each inner form closes, the outer Command1 handler resumes. FormA's prend
// gets the focus again on return, which shows in the trace before FormA unloads.
TEST_F(ModalTest, ThreeDeepWithTheFirstFocusAndResumingInOrder) {
  Chain("FormA", "FormB");
  Chain("FormB", "FormC");
  Chain("FormC", "FormD");
  InstallScript();
  script["FormA"] = {[&] { input::Click(Find("FormA", "Command1")); },
                     [&] { input::Click(Find("FormA", "prend")); }};
  script["FormB"] = {[&] { input::Click(Find("FormB", "Command1")); },
                     [&] { input::CloseBox(*Program::Forms().Get("FormB")); }};
  script["FormC"] = {[&] {
                       EXPECT_EQ(Program::Forms().ModalStack().size(), 3u);
                       EXPECT_EQ(desktop_.ModalDepth(), 3);
                       EXPECT_EQ(Program::Forms().ActiveForm()->Name(), "FormC");
                       // Only the topmost form takes the operator's actions.
                       EXPECT_FALSE(input::Click(Find("FormB", "prend")).ok());
                     },
                     [&] { input::Click(Find("FormC", "prend")); }};

  ShowModal(Program::Forms().Get("FormA"));
  trace.push_back("returned");

  EXPECT_THAT(
      trace, ElementsAre("FormA Form_Load", "FormA prend_GotFocus", "FormA Command1_Click", "FormB Form_Load",
                         "FormB prend_GotFocus", "FormB Command1_Click", "FormC Form_Load",
                         "FormC prend_GotFocus", "FormC Form_Unload", "FormB resumes", "FormB Form_Unload",
                         "FormA resumes", "FormA prend_GotFocus", "FormA Form_Unload", "returned"));
  EXPECT_TRUE(Program::Forms().ModalStack().empty());
  EXPECT_EQ(desktop_.ModalDepth(), 0);
}

TEST_F(ModalTest, FirstFocusThatClosesTheFormEndsTheShowingBeforeTheOperatorActs) {
  // prp's GotFocus unloads the form inside ShowModal, so the modal loop is never entered and
  // sessions stays 0.
  Chain("FormC", "FormD", true);
  int sessions = 0;
  desktop_.SetModalLoop([&](Form&) { ++sessions; });
  ShowModal(Program::Forms().Get("FormC"));
  EXPECT_THAT(trace, ElementsAre("FormC Form_Load", "FormC prp_GotFocus", "FormC Form_Unload"));
  EXPECT_EQ(sessions, 0);
  EXPECT_FALSE(Program::Forms().Get("FormC")->IsLoaded());
}

// With no loop set, ShowModal returns at once but leaves the form modal and active for the test to
// act on.
TEST_F(ModalTest, WithoutAModalLoopTheFormStaysOpenForTheTest) {
  Chain("FormA", "FormB");
  Form& form = *Program::Forms().Get("FormA");
  ShowModal(form);
  EXPECT_TRUE(form.IsModal());
  EXPECT_EQ(Program::Forms().ActiveForm(), &form);
  EXPECT_EQ(form.ActiveControl()->Name(), "prend");
  ShowModal(form);  // a second modal show of a form on screen does nothing
  EXPECT_THAT(desktop_.GetTranscript().Lines(), ElementsAre("note\tform already shown modally: FormA"));
  EXPECT_TRUE(input::CloseBox(form).ok());
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(Program::Forms().ActiveForm(), nullptr);
}

// The operator works in a modal form and may change files meanwhile: what the run found
// while the form was up is looked for again once it has closed.
TEST_F(ModalTest, AModalFormForgetsWhatTheRunFoundAboutTheFiles) {
  Chain("FormA", "FormB");
  const files::LookupRun run;
  files::LookupStamp found;
  InstallScript();
  // found is stamped during the modal session. It is still fresh after the step unloads the form,
  // and no longer fresh once ShowModal has returned.
  script["FormA"] = {[&] {
    found.Stamp();
    input::Click(Find("FormA", "prend"));
    EXPECT_TRUE(found.Fresh()) << "the form has unloaded, its session not ended yet";
  }};
  ShowModal(Program::Forms().Get("FormA"));
  EXPECT_FALSE(found.Fresh());
}

// Get returns the same instance on repeat calls, while Existing never creates one.
TEST_F(ModalTest, OpeningByNameMakesOneInstanceAndAnUnknownNameDoesNothing) {
  Chain("FormA", "NoSuchForm");
  Form* first = Program::Forms().Get("FormA");
  EXPECT_EQ(Program::Forms().Get("FormA"), first);
  EXPECT_EQ(Program::Forms().Existing("FormB"), nullptr);

  InstallScript();
  script["FormA"] = {[&] { input::Click(Find("FormA", "Command1")); },
                     [&] { input::Click(Find("FormA", "prend")); }};
  ShowModal(first);
  EXPECT_THAT(trace, ElementsAre("FormA Form_Load", "FormA prend_GotFocus", "FormA Command1_Click",
                                 "FormA resumes", "FormA prend_GotFocus", "FormA Form_Unload"));
  EXPECT_THAT(desktop_.GetTranscript().Lines(), ElementsAre("note\tform not registered: NoSuchForm"));
}

TEST_F(ModalTest, MainFormIsTheRegisteredStartUpForm) {
  // Main throws logic_error until SetMain names a registered form.
  EXPECT_THROW(Program::Forms().Main(), std::logic_error);
  Chain("OKURISagawa", "FormA");
  Program::Forms().SetMain("OKURISagawa");
  EXPECT_EQ(&Program::Forms().Main(), Program::Forms().Get("OKURISagawa"));
}

}  // namespace
}  // namespace tarvex::forms::testing
