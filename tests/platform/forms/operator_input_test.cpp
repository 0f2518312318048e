/*
 * Tests the operator's actions as the input functions deliver them to an EntryForm fixture that
 * has operator input on. Focus moves by Tab through visible, enabled tab stops and wraps around.
 * Each typed character raises KeyDown, KeyPress, Change and KeyUp, and clicks raise focus, mouse
 * and Click events. Text that code page 932 cannot hold is refused with a beep. Each input
 * function returns a Result whose failure carries a message. Refused actions raise no handler. The
 * form's log, the desktop's transcript and its beep count record the outcome.
 */
#include "platform/forms/operator_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/forms/test_forms.h"

namespace tarvex::forms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using OperatorInputTest = EntryFormTest<true>;

// After these settings only Command1, Check1, kzText1 and Option5 can take the focus. Forward from
// kzText1 the order runs Option5, Command1, Check1, then wraps to kzText1. MoveFocus(true) steps
// back from Option5 to kzText1.
TEST_F(OperatorInputTest, TabOrderSkipsWhatCannotTakeTheFocusAndWraps) {
  form.Command1->SetTabIndex(0);
  form.Check1->SetTabIndex(1);
  form.kzText1->SetTabIndex(2);
  form.kzNumber1->SetVisible(false);
  form.kzDate1->SetEnabled(false);
  form.Frame4->SetVisible(false);  // hides Option1 to Option3 with it
  form.Option4->SetTabStop(false);
  std::vector<std::string> order;
  ASSERT_TRUE(form.kzText1->SetFocus());
  for (int i = 0; i < 5; ++i) {
    form.MoveFocus(false);
    order.push_back(form.ActiveControl()->Name());
  }
  form.MoveFocus(true);
  order.push_back(form.ActiveControl()->Name());
  EXPECT_THAT(order, ElementsAre("Option5", "Command1", "Check1", "kzText1", "Option5", "kzText1"));
  // A label never takes the focus, and a hidden box refuses it.
  EXPECT_FALSE(form.Label1->SetFocus());
  EXPECT_FALSE(form.kzNumber1->SetFocus());
}

TEST_F(OperatorInputTest, FocusMovesWithLostFocusBeforeGotFocus) {
  form.Command1->SetFocus();
  form.log.clear();
  ASSERT_TRUE(input::Key(*form.kzText1, *input::KeyCodeFromName("Tab")).ok());  // kzText1 first, then Tab
  // The old control's LostFocus always comes before the new control's GotFocus.
  EXPECT_THAT(form.log, ElementsAre("Command1_LostFocus", "kzText1_GotFocus", "kzText1_LostFocus"));
  EXPECT_EQ(form.ActiveControl()->Name(), "kzNumber1");
}

// Tab reaches a box with its whole text selected, so the keys typed next replace it; a box
// that the program or a click gives the focus keeps its caret.
TEST_F(OperatorInputTest, TabSelectsTheWholeTextOfTheBoxItReaches) {
  const int tab = *input::KeyCodeFromName("Tab");
  form.kzNumber1->SetValue(12);
  ASSERT_TRUE(input::Key(*form.kzText1, tab).ok());
  ASSERT_EQ(form.ActiveControl()->Name(), "kzNumber1");
  // A length of 2 is the whole text "12", so the typed 3 replaces it.
  EXPECT_EQ(form.kzNumber1->SelLength(), 2u);
  ASSERT_TRUE(input::Key(*form.kzNumber1, '3').ok());
  EXPECT_EQ(form.kzNumber1->Text(), "3");
  ASSERT_TRUE(input::Key(*form.kzNumber1, tab).ok());
  EXPECT_EQ(form.ActiveControl()->Name(), "kzDate1");
  // SelLength counts characters: this date is 11 characters, though it takes more bytes in UTF-8.
  EXPECT_EQ(form.kzDate1->SelLength(), 11u);  // 2024年01月31日
  // Shift+Tab twice goes back to kzText1, whose whole text is then selected, so Z replaces it.
  ASSERT_TRUE(input::Key(*form.kzDate1, tab, kShiftMask).ok());
  ASSERT_TRUE(input::Key(*form.kzNumber1, tab, kShiftMask).ok());
  ASSERT_TRUE(input::Key(*form.kzText1, 'Z', kShiftMask).ok());
  EXPECT_EQ(form.kzText1->Text(), "Z");

  // A focus given by the program keeps the caret that Select(1, 0) set, with no selection.
  form.kzText1->SetText("abc");
  form.kzText1->Select(1, 0);
  form.kzNumber1->SetFocus();
  form.kzText1->SetFocus();
  EXPECT_EQ(form.kzText1->SelStart(), 1u);
  EXPECT_EQ(form.kzText1->SelLength(), 0u);
}

TEST_F(OperatorInputTest, TypingRaisesKeysAndChangePerCharacter) {
  // KeyDown carries the upper-case key code and the shift state, and KeyPress carries the
  // character itself. For B the shift state is 1.
  ASSERT_TRUE(input::Type(*form.kzText1, "aB").ok());
  // kzText1 has the focus since the form was shown.
  EXPECT_THAT(form.log, ElementsAre("kzText1_KeyDown 65 0", "kzText1_KeyPress 97", "kzText1_Change a",   //
                                    "kzText1_KeyUp 65 0",                                                //
                                    "kzText1_KeyDown 66 1", "kzText1_KeyPress 66", "kzText1_Change aB",  //
                                    "kzText1_KeyUp 66 1"));
  ASSERT_TRUE(input::Append(*form.kzText1, "字").ok());
  EXPECT_EQ(form.kzText1->Text(), "aB字");
  form.log.clear();
  // Back removes the last character through the full key sequence. Clear then gives one Change and
  // no key events.
  ASSERT_TRUE(input::Key(*form.kzText1, *input::KeyCodeFromName("Back")).ok());
  ASSERT_TRUE(input::Clear(*form.kzText1).ok());
  EXPECT_THAT(form.log, ElementsAre("kzText1_KeyDown 8 0", "kzText1_KeyPress 8", "kzText1_Change aB",
                                    "kzText1_KeyUp 8 0", "kzText1_Change "));
}

// Typed or pasted text as an input method delivers it: the look-alikes are typed as their
// code page 932 twins; a text holding any other character code page 932 cannot hold is
// refused whole with one beep, raising nothing, and the box keeps its text.
TEST_F(OperatorInputTest, TextCodePage932CannotHoldIsRefusedWithABeep) {
  ASSERT_TRUE(input::Type(*form.kzText1, "1\u301C2").ok());
  form.log.clear();
  ASSERT_TRUE(input::Append(*form.kzText1, "\u2212").ok());
  EXPECT_THAT(form.log, ElementsAre("kzText1_KeyDown 229 0", "kzText1_KeyPress 65293",
                                    "kzText1_Change 1\uFF5E2\uFF0D", "kzText1_KeyUp 229 0"));
  EXPECT_EQ(desktop_.Beeps(), 0);
  form.log.clear();
  // Each text holds at least one character the code page cannot hold. The whole text is refused
  // even where it starts with accepted characters such as ab or c.
  const std::pair<Result (*)(Control&, std::string_view), const char*> entries[] = {
      {input::Type, "😀"}, {input::Type, "ab𠮷"}, {input::Append, "c\u2014한"}};
  // The calls still return ok; the refusal shows only as a beep and an unchanged text.
  for (const auto& [enter, refused] : entries) ASSERT_TRUE(enter(*form.kzText1, refused).ok()) << refused;
  EXPECT_EQ(form.kzText1->Text(), "1\uFF5E2\uFF0D");
  EXPECT_THAT(form.log, IsEmpty());
  // Three refused texts give exactly one beep each.
  EXPECT_EQ(desktop_.Beeps(), 3);
}

TEST_F(OperatorInputTest, KeyPressCanSwallowACharacter) {
  // KeyPress gets the character by reference, and setting it to 0 drops the character.
  form.kzText1->KeyPress = [](int& c) {
    if (c == '-') c = 0;
  };
  input::Type(*form.kzText1, "1-2");
  EXPECT_EQ(form.kzText1->Text(), "12");
}

TEST_F(OperatorInputTest, TypingADateTakesOnlyARealDate) {
  input::Type(*form.kzDate1, "2024/03/05");
  EXPECT_EQ(form.kzDate1->Text(), "2024/03/05");  // as typed while the box has the focus
  EXPECT_EQ(form.kzDate1->Date(), (desktop::Date{2024, 3, 5}));
  // 2024/02/3 is taken on the way, but 30 February is not, so the held date stays 3 February.
  // Leaving the box rewrites the text to that date.
  input::Type(*form.kzDate1, "2024/02/30");  // "2024/02/3" on the way is a real date
  EXPECT_EQ(form.kzDate1->Text(), "2024/02/30");
  form.Command1->SetFocus();
  EXPECT_EQ(form.kzDate1->Text(), "2024年02月03日");
  EXPECT_THAT(form.log, ElementsAre("kzText1_LostFocus", "kzDate1_Change 2024年03月05日",
                                    "kzDate1_Change 2024年02月03日", "Command1_GotFocus"));
}

// A left click gives the focus first, then MouseDown, MouseUp and Click with button 1 and shift 0.
// A right click with shift gives button 2 and shift 1 and no Click. A double click adds DblClick
// and a last MouseUp.
TEST_F(OperatorInputTest, ClickRaisesFocusMouseAndClick) {
  ASSERT_TRUE(input::Click(*form.Command1).ok());
  ASSERT_TRUE(input::Click(*form.Command1, kRightButton, kShiftMask).ok());
  EXPECT_THAT(form.log, ElementsAre("kzText1_LostFocus", "Command1_GotFocus", "Command1_MouseDown 1 0",
                                    "Command1_MouseUp 1 0", "Command1_Click", "Command1_MouseDown 2 1",
                                    "Command1_MouseUp 2 1"));
  form.log.clear();
  input::DblClick(*form.Command1);
  EXPECT_THAT(form.log, ElementsAre("Command1_MouseDown 1 0", "Command1_MouseUp 1 0", "Command1_Click",
                                    "Command1_DblClick", "Command1_MouseUp 1 0"));
}

// Clicking Check1 focuses it and flips it to 0, and each Tick flips it again. Clicking the already
// chosen Option2 raises nothing more. Tick refuses an option and Choose refuses a check box.
TEST_F(OperatorInputTest, ClickOnChoicesSetsThem) {
  input::Click(*form.Check1);
  input::Tick(*form.Check1);
  input::Tick(*form.Check1);
  input::Choose(*form.Option2);
  input::Click(*form.Option2);
  EXPECT_THAT(form.log, ElementsAre("kzText1_LostFocus", "Check1_GotFocus", "Check1_Click 0",
                                    "Check1_Click 1", "Check1_LostFocus", "Option2_Click"));
  EXPECT_FALSE(input::Tick(*form.Option1).ok());
  EXPECT_FALSE(input::Choose(*form.Check1).ok());
}

TEST_F(OperatorInputTest, ActionsOnHiddenDisabledOrInactiveControlsAreRefused) {
  // Disabling Frame4 makes Option1 count as disabled, as the message shows.
  form.Command1->SetVisible(false);
  form.Frame4->SetEnabled(false);
  EXPECT_EQ(input::Click(*form.Command1).message(), "EntryForm.Command1 is hidden");
  EXPECT_EQ(input::Choose(*form.Option1).message(), "EntryForm.Option1 is disabled");
  EntryForm other;
  // Once another form is active, actions on the first form's controls and its close box are
  // refused.
  other.Show();  // now the active form
  EXPECT_EQ(input::Type(*form.kzText1, "x").message(), "form EntryForm is not the active form");
  EXPECT_FALSE(input::CloseBox(form).ok());
  EXPECT_TRUE(input::Click(*other.Command1).ok());
  EXPECT_THAT(form.log, IsEmpty());
}

TEST_F(OperatorInputTest, GotFocusThatClosesTheFormSwallowsTheClick) {
  // Unloading from GotFocus ends the click, so no mouse events and no Click follow. The plain
  // Unload() is logged as mode 1.
  form.Command1->GotFocus = [this] { form.Unload(); };
  ASSERT_TRUE(input::Click(*form.Command1).ok());
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_THAT(form.log,
              ElementsAre("kzText1_LostFocus", "Form_QueryUnload 1", "Form_Unload"));  // no mouse, no Click
}

// Names and decimal numbers both map to codes. Unknown names give nullopt.
TEST(KeyCodeTest, NamesAndNumbers) {
  EXPECT_EQ(input::KeyCodeFromName("Esc"), 27);
  EXPECT_EQ(input::KeyCodeFromName("F1"), 112);
  EXPECT_EQ(input::KeyCodeFromName("F12"), 123);
  EXPECT_EQ(input::KeyCodeFromName("65"), 65);
  EXPECT_EQ(input::KeyCodeFromName("F13"), std::nullopt);
  EXPECT_EQ(input::KeyCodeFromName("Escape"), std::nullopt);
}

}  // namespace
}  // namespace tarvex::forms::testing
