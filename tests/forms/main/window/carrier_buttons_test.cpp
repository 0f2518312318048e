/*
 * Tests the carrier buttons of the main window OKURISagawa, which the fixture's Start opens. The
 * tests check which form each click or key press opens, what it asks first, how it converts
 * character widths in the sender boxes, and that built forms open modally. An answer is queued on
 * desktop_ before the action that asks, and Records reads the transcript back by kind ("note",
 * "box", "file"). The dispatch loop clears the transcript for each case and checks that every
 * queued answer was used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/operator_input.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An empty form named OKURIyamato2 with a single button, Command1. The modal test registers it
// under that name so Command8 opens it.
class StubForm : public forms::Form {
 public:
  StubForm() : Form("OKURIyamato2") {}
  forms::Slot<forms::CommandButton> Command1{this, "Command1"};
};

// One button case: the action, the answer queued for the question it asks, the notes it must
// record, and the name of the form it opens.
struct Dispatch {
  const char* what;
  std::function<void(OKURISagawa&)> act;
  std::optional<Answer> answer;
  std::vector<std::string> notes;
  // The carrier form that opens over the main window, where it is built.
  const char* opens = nullptr;
};

TEST_F(MainWindowTest, CarrierButtonsOpenTheirFormsByName) {
  // Builds an action from a member pointer to a button slot and a mouse button, left by default;
  // the case fails if the click is not taken.
  const auto click = [](auto OKURISagawa::*button, int mouse = forms::kLeftButton) {
    return [button, mouse](OKURISagawa& main) { ASSERT_TRUE(forms::input::Click(*(main.*button), mouse)); };
  };
  // Command2, Command39, Command40 and Command41 choose a form by mouse button, and Command41's
  // right click and Command52 also choose one by answer. Cases with no `opens` (middle clicks, the
  // space key, key code 32, and cancel on ゆうﾊﾟｯｸ) check only the notes, the answers and that the
  // main window stays loaded.
  const Dispatch cases[] = {
      {"ｸﾛﾈｺ", click(&OKURISagawa::Command8), {}, {}, "OKURIyamato2"},
      {"福山", click(&OKURISagawa::Command9), {}, {}, "ok_fukuyama"},
      {"佐川 left", click(&OKURISagawa::Command2), Answer::No, {}, "OKurijs"},
      {"佐川 right", click(&OKURISagawa::Command2, forms::kRightButton), Answer::No, {}, "OK_sagawa"},
      {"佐川 middle", click(&OKURISagawa::Command2, forms::kMiddleButton), {}, {}},
      {"佐川 keyboard",
       [](OKURISagawa& main) { ASSERT_TRUE(forms::input::Key(*main.Command2, 32)); },
       {},
       {}},
      {"佐川連続荷札", click(&OKURISagawa::Command21), Answer::Yes, {}, "OK_sagawa_REN"},
      {"ゆうﾊﾟｯｸ yes", click(&OKURISagawa::Command52), Answer::Yes, {}, "OKyuupak1"},
      {"ゆうﾊﾟｯｸ no", click(&OKURISagawa::Command52), Answer::No, {}, "OKyuupak2"},
      {"ゆうﾊﾟｯｸ cancel", click(&OKURISagawa::Command52), Answer::Cancel, {}},
      {"日通", click(&OKURISagawa::Command36), {}, {}, "OKUriperi"},
      {"JPｴｸ", click(&OKURISagawa::Command18), {}, {}, "OKUriperJP"},
      {"郵便振替", click(&OKURISagawa::Command42), Answer::Yes, {}, "OKyuubinF"},
      {"ゆうﾒｰﾙ", click(&OKURISagawa::Command33), {}, {}, "OKyumeru"},
      {"中越 left", click(&OKURISagawa::Command40), {}, {}, "OKcyuuetu"},
      {"中越 right", click(&OKURISagawa::Command40, forms::kRightButton), {}, {}, "OK_cyuuetu"},
      {"第一 left", click(&OKURISagawa::Command39), {}, {}, "OKdaiichi"},
      {"第一 right", click(&OKURISagawa::Command39, forms::kRightButton), {}, {}, "OK_daiichi"},
      {"第一 middle", click(&OKURISagawa::Command39, forms::kMiddleButton), {}, {}},
      {"西濃 left", click(&OKURISagawa::Command41), {}, {}, "OKkanngaru"},
      {"西濃 right yes",
       click(&OKURISagawa::Command41, forms::kRightButton),
       Answer::Yes,
       {},
       "OK_t_seino"},
      {"西濃 right no",
       click(&OKURISagawa::Command41, forms::kRightButton),
       Answer::No,
       {},
       "OK_seino"},
      {"新潟", click(&OKURISagawa::Command51), {}, {}, "OKniigata"},
      {"自由ﾚｲｱｳﾄ", click(&OKURISagawa::Command20), {}, {}, "jiyuuRi"},
  };
  OKURISagawa& main = Start();
  for (const Dispatch& dispatch : cases) {
    SCOPED_TRACE(dispatch.what);
    // Cleared for each case, so Records sees only this case's notes.
    desktop_.GetTranscript().Clear();
    // Queued before the action because the question is asked inside the click.
    if (dispatch.answer) desktop_.QueueAnswer(*dispatch.answer);
    dispatch.act(main);
    if (dispatch.opens != nullptr) {
      // Looked up by name and not as the active form, since it may have unloaded itself already.
      forms::Form* opened = Program::Forms().Existing(dispatch.opens);
      ASSERT_NE(opened, nullptr);
      // Without a printer the form closes as soon as its print button takes the focus.
      if (opened->IsLoaded()) opened->Unload();
    }
    EXPECT_EQ(Records("note"), dispatch.notes);
    // Every queued answer must be taken, so a case whose button asks nothing must queue none.
    EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
    EXPECT_TRUE(main.IsLoaded());
  }
}

// With no answers queued, both questions are recorded in the order asked: a yes-no-cancel box for
// ゆうﾊﾟｯｸ, then a yes-no box for the 西濃 right click.
TEST_F(MainWindowTest, CarrierQuestionsAskAsTheCarriersWant) {
  OKURISagawa& main = Start();
  forms::input::Click(*main.Command52);
  forms::input::Click(*main.Command41, forms::kRightButton);
  EXPECT_THAT(
      Records("box"),
      ElementsAre(
          "none | ご案内 | ゆうパックですか　　「いいえ」は着払ゆうパックになります | yes-no-cancel | "
          "cancel | cancel | default",
          "none | 用紙の確認 | 手書荷札ですか　　「いいえ」は連続荷札 | yes-no | yes | yes | default"));
}

// Across the cases, kzText1 and kzText9 always end equal, as do kzText8 and kzText15. 佐川 left and
// 日通 leave a half-width postcode and a full-width phone, 佐川 right and JPｴｸ the reverse, and ｸﾛﾈｺ
// both half-width.
TEST_F(MainWindowTest, CarrierButtonsConvertWidthsBeforeOpening) {
  struct Case {
    const char* what;
    forms::Slot<forms::CommandButton> OKURISagawa::*button;
    int mouse;
    const char* senderPostcode;
    const char* senderPhone;
  };
  const Case cases[] = {
      {"佐川 left", &OKURISagawa::Command2, forms::kLeftButton, "123-4567", "０３－１２３４－５６７８"},
      {"佐川 right", &OKURISagawa::Command2, forms::kRightButton, "１２３－４５６７", "03-1234-5678"},
      {"ｸﾛﾈｺ", &OKURISagawa::Command8, forms::kLeftButton, "123-4567", "03-1234-5678"},
      {"日通", &OKURISagawa::Command36, forms::kLeftButton, "123-4567", "０３－１２３４－５６７８"},
      {"JPｴｸ", &OKURISagawa::Command18, forms::kLeftButton, "１２３－４５６７", "03-1234-5678"},
  };
  OKURISagawa& main = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pair of boxes gets one full-width and one half-width value before every click, so each
    // case starts from the same mix.
    main.kzText1->SetText("１２３－４５６７");
    main.kzText8->SetText("03-1234-5678");
    main.kzText9->SetText("１２３－４５６７");
    main.kzText15->SetText("03-1234-5678");
    ASSERT_TRUE(forms::input::Click(*(main.*c.button), c.mouse));
    // Closes whatever form the click left active, so the next case clicks on the main window
    // again.
    if (forms::Form* opened = Program::Forms().ActiveForm(); opened != nullptr && opened != &main) opened->Unload();
    EXPECT_EQ(main.kzText1->Text(), c.senderPostcode);
    EXPECT_EQ(main.kzText9->Text(), c.senderPostcode);
    EXPECT_EQ(main.kzText8->Text(), c.senderPhone);
    EXPECT_EQ(main.kzText15->Text(), c.senderPhone);
  }
}

// StubForm is registered before the clicks, so Command8 opens it. Command8 and Command5 must open
// their forms modally and record no notes.
TEST_F(MainWindowTest, BuiltFormsOpenModallyAndFreeLayoutGetsTheFolder) {
  OKURISagawa& main = Start();
  Program::Forms().Register<StubForm>("OKURIyamato2");
  for (auto [button, name] :
       {std::pair{&OKURISagawa::Command8, "OKURIyamato2"}, {&OKURISagawa::Command5, "okuri"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(forms::input::Click(*(main.*button)));
    forms::Form* opened = Program::Forms().Existing(name);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsModal());
    opened->Unload();
  }
  EXPECT_THAT(Records("note"), IsEmpty());

  // Command20 puts the program folder in its own Tag before opening jiyuuRi modally, while
  // Command55's Tag reads "1".
  ASSERT_TRUE(forms::input::Click(*main.Command20));
  EXPECT_EQ(main.Command20->Tag(), files::ProgramFolder());
  forms::Form* freeLayout = Program::Forms().Existing("jiyuuRi");
  ASSERT_NE(freeLayout, nullptr);
  EXPECT_TRUE(freeLayout->IsModal());
  freeLayout->Unload();
  ASSERT_TRUE(forms::input::Click(*main.Command55));
  EXPECT_EQ(main.Command55->Tag(), "1");
}

// quilmar has no free-layout window: the button asks for an .xls template in the program
// folder and shows its name in the window's own label.
TEST_F(MainWindowTest, QuilmarRunsTheFreeLayoutOutputItself) {
  // Set before Start so the window is built as quilmar's.
  Program::SetEdition(Edition::Quilmar);
  OKURISagawa& main = Start();
  ASSERT_TRUE(forms::input::Click(*main.Command20));
  EXPECT_EQ(Program::Forms().Existing("jiyuuRi"), nullptr);
  EXPECT_EQ(main.Label1->Caption(), "*.xls");
  // The one file dialog asks for *.xls in the program folder and is recorded as cancelled, since
  // no answer is queued.
  EXPECT_THAT(Records("file"), ElementsAre("open |  | *.xls | " + files::ProgramFolder() + " | CANCEL | default"));
}

}  // namespace
}  // namespace tarvex::main_window::testing
