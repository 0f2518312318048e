/*
 * Shared fixtures for the forms tests. FormsTest gives each test its own scripted desktop,
 * installed through a scope, and empties the program's form registry before and after the test.
 * EntryForm is a form whose Design sets starting values and wires each control event to one log
 * line, with two flags that let a test cancel QueryUnload or Unload. EntryFormTest builds on
 * FormsTest, loads or shows an EntryForm in SetUp and clears its log, so a test sees only what it
 * triggers itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/kz_date.h"
#include "platform/forms/kz_number.h"
#include "platform/forms/static_controls.h"

namespace tarvex::forms::testing {

// Every test starts with no forms and a scripted desktop of its own.
class FormsTest : public ::testing::Test {
 protected:
  // The scope is built from desktop_, which is declared first and so already constructed; the
  // registry is reset only after the desktop is in place.
  FormsTest() : scope_(desktop_) { Program::Forms().Reset(); }
  // The destructor body runs before any member is destroyed, so forms still registered are cleared
  // while the scoped desktop is still installed.
  ~FormsTest() override { Program::Forms().Reset(); }

  desktop::ScriptedDesktop desktop_;

 private:
  // Keep this declared after desktop_: members are built in declaration order and destroyed in
  // reverse, so the scope gets a finished desktop and is gone before the desktop is.
  desktop::ScopedDesktop scope_;
};

// A small entry form: boxes, two option groups, a check box, a button and a label; each
// handler writes one line into the form's log, a form-level variable.
class EntryForm : public Form {
 public:
  EntryForm() : Form("EntryForm") {}

  // Each Slot takes this form and the control's name; the control itself is reached through -> as
  // Design does.
  Slot<KzText> kzText1{this, "kzText1"};
  Slot<KzNumber> kzNumber1{this, "kzNumber1"};
  Slot<KzDate> kzDate1{this, "kzDate1"};
  Slot<CheckBox> Check1{this, "Check1"};
  Slot<Frame> Frame4{this, "Frame4"};
  Slot<OptionButton> Option1{this, "Option1"};
  Slot<OptionButton> Option2{this, "Option2"};
  Slot<OptionButton> Option3{this, "Option3"};
  Slot<OptionButton> Option4{this, "Option4"};
  Slot<OptionButton> Option5{this, "Option5"};
  Slot<CommandButton> Command1{this, "Command1"};
  Slot<Label> Label1{this, "Label1"};

  // Public so tests can read it; loads counts Form_Load calls, and the two flags are copied into
  // the cancel argument of the matching handler.
  std::vector<std::string> log;
  int loads = 0;
  bool cancelQuery = false;
  bool cancelUnload = false;

 protected:
  void Design() override {
    SetCaption("入力");
    kzText1->SetText("design");
    kzNumber1->SetValue(5);
    kzDate1->SetText("2024年01月31日");
    Check1->SetValue(1);
    Check1->SetCaption("Ｏ");
    Frame4->SetCaption("お届け通知");
    // &* turns each slot into its control's address; only Option1 to Option3 go into Frame4, so
    // Option4 and Option5 form the second group, with Option4 chosen.
    for (OptionButton* option : {&*Option1, &*Option2, &*Option3}) option->SetContainer(&*Frame4);
    Option4->SetValue(true);
    Command1->SetCaption("閉じる");
    Label1->SetCaption("ラベル");

    // Each Change handler logs the text read at the moment the event fires.
    kzText1->Change = [this] { Log("kzText1_Change " + kzText1->Text()); };
    kzText1->GotFocus = [this] { Log("kzText1_GotFocus"); };
    kzText1->LostFocus = [this] { Log("kzText1_LostFocus"); };
    // The key code arrives by reference, but these handlers only log it and leave it unchanged.
    kzText1->KeyDown = [this](int& code, int shift) { Log("kzText1_KeyDown " + Pair(code, shift)); };
    kzText1->KeyPress = [this](int& c) { Log("kzText1_KeyPress " + std::to_string(c)); };
    kzText1->KeyUp = [this](int& code, int shift) { Log("kzText1_KeyUp " + Pair(code, shift)); };
    kzNumber1->Change = [this] { Log("kzNumber1_Change " + kzNumber1->Text()); };
    kzDate1->Change = [this] { Log("kzDate1_Change " + kzDate1->Text()); };
    Check1->Click = [this] { Log("Check1_Click " + std::to_string(Check1->Value())); };
    Check1->GotFocus = [this] { Log("Check1_GotFocus"); };
    Check1->LostFocus = [this] { Log("Check1_LostFocus"); };
    Option1->Click = [this] { Log("Option1_Click"); };
    Option2->Click = [this] { Log("Option2_Click"); };
    Option3->Click = [this] { Log("Option3_Click"); };
    Option4->Click = [this] { Log("Option4_Click"); };
    Option5->Click = [this] { Log("Option5_Click"); };
    Command1->Click = [this] { Log("Command1_Click"); };
    Command1->GotFocus = [this] { Log("Command1_GotFocus"); };
    Command1->LostFocus = [this] { Log("Command1_LostFocus"); };
    Command1->MouseDown = [this](int b, int s, double, double) { Log("Command1_MouseDown " + Pair(b, s)); };
    Command1->MouseUp = [this](int b, int s, double, double) { Log("Command1_MouseUp " + Pair(b, s)); };
    Command1->DblClick = [this] { Log("Command1_DblClick"); };
  }

  void Form_Load() override {
    ++loads;
    Log("Form_Load");
  }
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override {
    // The mode is logged as its integer, e.g. "Form_QueryUnload 0" for the close box.
    Log("Form_QueryUnload " + std::to_string(static_cast<int>(mode)));
    cancel = cancelQuery;
  }
  void Form_Unload(bool& cancel) override {
    Log("Form_Unload");
    cancel = cancelUnload;
  }
  void Form_Resize() override { Log("Form_Resize"); }

 private:
  void Log(std::string line) { log.push_back(std::move(line)); }
  // Pair(34, 1) gives "34 1".
  static std::string Pair(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }
};

// A test with the entry form loaded, or shown, and its log emptied.
template <bool kShown>
class EntryFormTest : public FormsTest {
 protected:
  // kShown is fixed per instantiation; the log is cleared afterwards, so lines written while
  // loading, such as Form_Load, never reach the test.
  void SetUp() override {
    if (kShown) {
      form.Show();
    } else {
      form.Load();
    }
    form.log.clear();
  }
  // Built after the FormsTest base, so the registry is already reset and the desktop installed
  // when the form is constructed.
  EntryForm form;
};

}  // namespace tarvex::forms::testing
