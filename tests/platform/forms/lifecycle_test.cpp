/*
 * Tests the load and unload life of forms. Form-level members outlive Unload, while each Load
 * builds new controls with their design values. Unload runs QueryUnload and then Unload, and
 * either step may cancel. Form_Load may unload its own form. Show raises Resize once after Load
 * and again only when the size really changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/forms/test_forms.h"

namespace tarvex::forms::testing {
namespace {

using ::testing::ElementsAre;

using LifecycleTest = FormsTest;

TEST_F(LifecycleTest, FormVariablesSurviveAnUnloadWhileControlsAreNew) {
  EntryForm form;
  form.Load();
  // The weak token expires when the control is destroyed, which proves Unload freed it.
  std::weak_ptr<const void> firstText = form.kzText1->LifeToken();
  form.kzText1->SetText("typed");
  form.Check1->SetValue(0);
  ASSERT_TRUE(form.Unload());
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_TRUE(firstText.expired());
  EXPECT_EQ(form.kzText1.Pointer(), nullptr);
  EXPECT_TRUE(form.Controls().empty());

  form.Load();
  EXPECT_EQ(form.loads, 2);  // a form-level variable
  // Contains is used because the log holds events from both loads. "typed" ran Change during the
  // first one.
  EXPECT_THAT(form.log, ::testing::Contains("kzText1_Change typed"));
  EXPECT_EQ(form.kzText1->Text(), "design");  // a new control with its design value
  EXPECT_EQ(form.Check1->Value(), 1);
  EXPECT_FALSE(form.kzText1->LifeToken().expired());
}

TEST_F(LifecycleTest, UnloadRunsQueryUnloadThenUnloadWithItsMode) {
  EntryForm form;
  form.Load();
  form.log.clear();
  EXPECT_TRUE(form.Unload());
  form.Load();
  form.log.clear();
  EXPECT_TRUE(form.Unload(UnloadMode::CloseBox));
  // The log shows the CloseBox mode as 0.
  EXPECT_THAT(form.log, ElementsAre("Form_QueryUnload 0", "Form_Unload"));
  // Unloading a form that is already unloaded returns true and runs no handler.
  EXPECT_TRUE(form.Unload());  // already unloaded: nothing runs
  EXPECT_EQ(form.log.size(), 2u);
}

TEST_F(LifecycleTest, CancelledCloseLeavesTheFormAsItWas) {
  // cancelQuery stops at QueryUnload, and cancelUnload lets Form_Unload run before cancelling.
  // Either way the form stays loaded, visible and active, with its text.
  for (bool inQuery : {true, false}) {
    EntryForm form;
    form.Show();
    form.kzText1->SetText("kept");
    form.cancelQuery = inQuery;
    form.cancelUnload = !inQuery;
    form.log.clear();
    EXPECT_FALSE(form.Unload(UnloadMode::CloseBox));
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.kzText1->Text(), "kept");
    if (inQuery) {
      EXPECT_THAT(form.log, ElementsAre("Form_QueryUnload 0"));
    } else {
      EXPECT_THAT(form.log, ElementsAre("Form_QueryUnload 0", "Form_Unload"));
    }
    EXPECT_EQ(Program::Forms().ActiveForm(), &form);
  }
}

// A form whose Form_Load unloads it again, as a dialog does when its data cannot load.
class GiveUpForm : public Form {
 public:
  GiveUpForm() : Form("GiveUpForm") {}
  Slot<KzText> kzText1{this, "kzText1"};
  std::vector<std::string> log;

 protected:
  // Unload inside Form_Load runs Form_Unload at once, so that line is logged first and IsLoaded is
  // already false.
  void Form_Load() override {
    Unload();
    kzText1->SetText("after the unload");  // still reaches the control, loads nothing
    log.push_back("Form_Load done " + std::to_string(IsLoaded()));
  }
  void Form_Unload(bool&) override { log.push_back("Form_Unload"); }
};

TEST_F(LifecycleTest, UnloadDuringLoadEndsTheShowing) {
  GiveUpForm form;
  form.ShowModal();
  EXPECT_THAT(form.log, ElementsAre("Form_Unload", "Form_Load done 0"));
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(form.kzText1.Pointer(), nullptr);
  EXPECT_TRUE(Program::Forms().ModalStack().empty());
}

TEST_F(LifecycleTest, ShowResizesOnceAfterLoadAndOnEverySizeChange) {
  EntryForm form;
  // The one Resize after Form_Load comes from Show. The second SetWidth(9000) changes nothing and
  // raises nothing.
  form.SetClientSize(6000, 4000);  // not loaded: no handler
  form.Show();
  form.SetWidth(9000);
  EXPECT_EQ(form.ScaleWidth(), 9000 - kWindowFrameWidth);
  form.SetWidth(9000);
  EXPECT_THAT(form.log, ElementsAre("Form_Load", "Form_Resize", "kzText1_GotFocus", "Form_Resize"));
}

}  // namespace
}  // namespace tarvex::forms::testing
