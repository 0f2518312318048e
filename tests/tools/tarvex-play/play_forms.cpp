/*
 * Defines two small test forms, Main and Dialog, and registers them so a script can drive them.
 * Each handler writes a note through the installed desktop, so a transcript records every event an
 * action raised. Watch first attaches generic logging handlers to a control. Design then replaces
 * some of them with richer ones, so the replacements must come after Watch. Main's buttons open
 * message boxes, input boxes, file and printer dialogs, use the clipboard, colour a grid cell,
 * print, and open Dialog modally. Dialog hands its entry text back through the program mailbox
 * before it unloads.
 */
#include "tests/tools/tarvex-play/play_forms.h"

#include <memory>
#include <string>

#include "platform/desktop/desktop.h"
#include "platform/desktop/names.h"
#include "platform/desktop/today.h"
#include "platform/files/atomic_file.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form.h"
#include "platform/forms/form_mailbox.h"
#include "platform/forms/kz_date.h"
#include "platform/forms/kz_number.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "platform/print/print_preview_control.h"
#include "platform/program/program.h"

namespace tarvex::play::testing {

namespace {

using forms::CommandButton;
using forms::Slot;

// Notes go to whatever desktop::Current() is at the moment the handler runs, not at the moment the
// handler was attached.
void Log(const std::string& text) {
  desktop::Current().Note(text);
}

// Formats a pair as "a b", so Numbers(3, 1) gives "3 1". The pair is a key code with shift, a
// mouse button with shift, or a grid row with column.
std::string Numbers(int a, int b) {
  return std::to_string(a) + " " + std::to_string(b);
}

// Notes every event of the control.
void Watch(forms::Control& control) {
  // The name is copied once and each lambda captures that copy by value.
  const std::string name = control.Name();
  control.GotFocus = [name] { Log(name + " GotFocus"); };
  control.LostFocus = [name] { Log(name + " LostFocus"); };
  control.Click = [name] { Log(name + " Click"); };
  control.DblClick = [name] { Log(name + " DblClick"); };
  // The key code comes by reference but is only read, so the key goes on unchanged.
  control.KeyDown = [name](int& code, int shift) { Log(name + " KeyDown " + Numbers(code, shift)); };
  control.KeyPress = [name](int& c) { Log(name + " KeyPress " + std::to_string(c)); };
  control.KeyUp = [name](int& code, int shift) { Log(name + " KeyUp " + Numbers(code, shift)); };
  control.MouseDown = [name](int button, int shift, double x, double y) {
    Log(name + " MouseDown " + Numbers(button, shift) + " " + forms::NumberText(x) + " " +
        forms::NumberText(y));
  };
  control.MouseUp = [name](int button, int shift, double x, double y) {
    Log(name + " MouseUp " + Numbers(button, shift) + " " + forms::NumberText(x) + " " +
        forms::NumberText(y));
  };
  // Only edit boxes get a Change note, and it carries the text as read at the moment Change runs.
  if (auto* box = dynamic_cast<forms::EditBox*>(&control)) {
    box->Change = [name, box] { Log(name + " Change " + box->Text()); };
  }
}

class Main : public forms::Form {
 public:
  Main() : Form("Main") {}

  Slot<forms::KzText> Text1{this, "Text1"};
  Slot<forms::KzNumber> Number1{this, "Number1"};
  Slot<forms::KzDate> Date1{this, "Date1"};
  Slot<forms::CheckBox> Check1{this, "Check1"};
  Slot<forms::OptionButton> Option1{this, "Option1"};
  Slot<forms::OptionButton> Option2{this, "Option2"};
  Slot<forms::Label> Label1{this, "Label1"};
  Slot<forms::Label> Edition{this, "Edition"};
  Slot<grid::GridControl> Grid1{this, "Grid1"};
  Slot<print::PrintPreviewControl> VSPrinter1{this, "VSPrinter1"};
  Slot<CommandButton> Ask{this, "Ask"};
  Slot<CommandButton> Name{this, "Name"};
  Slot<CommandButton> Open{this, "Open"};
  Slot<CommandButton> Save{this, "Save"};
  Slot<CommandButton> Paste{this, "Paste"};
  Slot<CommandButton> Paint{this, "Paint"};
  Slot<CommandButton> Print{this, "Print"};
  Slot<CommandButton> Printer{this, "Printer"};
  Slot<CommandButton> Dialog{this, "Dialog"};
  Slot<CommandButton> Confirm{this, "Confirm"};
  Slot<CommandButton> Swallow{this, "Swallow"};
  Slot<CommandButton> Quit{this, "Quit"};
  Slot<CommandButton> Hidden1{this, "Hidden1"};
  Slot<CommandButton> Disabled1{this, "Disabled1"};

 protected:
  void Design() override {
    SetCaption("テスト");
    // Watch runs over every control first. The handlers assigned below then replace its generic
    // ones for Number1's Change, Check1's Click, Grid1's Click and each button's Click.
    for (forms::Control* control : Controls()) Watch(*control);
    Date1->Change = nullptr;  // set at every load
    Text1->SetText("x");
    Check1->SetCaption("確認");
    Option1->SetCaption("一");
    Option1->SetValue(true);
    Option2->SetCaption("二");
    Label1->SetCaption("ラベル");
    Label1->Move(120, 240, 1200, 300);
    Number1->Change = [this] { Log("Number1 Change " + Number1->Text()); };
    // The value is logged through std::to_string, so the transcript shows it as a number.
    Check1->Click = [this] { Log("Check1 Click " + std::to_string(Check1->Value())); };
    Hidden1->SetVisible(false);
    Disabled1->SetEnabled(false);

    // The grid has 4 rows and 3 columns. The loops fill rows 1 to 3 and columns 1 to 2, so cell
    // (2,1) reads "r2c1", while row 0 and column 0 stay unfilled.
    Grid1->SetRows(4);
    Grid1->SetCols(3);
    for (int row = 1; row < 4; ++row) {
      for (int col = 1; col < 3; ++col)
        Grid1->SetTextMatrix(row, col, "r" + std::to_string(row) + "c" + std::to_string(col));
    }
    Grid1->SetEditable(true);
    // RowColChange logs only the current cell. Click also logs RowSel and ColSel, so a selection's
    // far corner shows up as well.
    Grid1->RowColChange = [this] { Log("Grid1 RowColChange " + Numbers(Grid1->Row(), Grid1->Col())); };
    Grid1->Click = [this] {
      Log("Grid1 Click " + Numbers(Grid1->Row(), Grid1->Col()) + " " +
          Numbers(Grid1->RowSel(), Grid1->ColSel()));
    };

    Ask->Click = [] {
      desktop::Answer answer = desktop::MsgBox("続けますか？\r次へ", desktop::Buttons::YesNoCancel, "", 2,
                                               desktop::Icon::Question);
      // The answer is logged by its name from AnswerName.
      Log("Ask " + std::string(desktop::AnswerName(answer)));
    };
    Name->Click = [] {
      desktop::InputBoxResult result = desktop::InputBoxWithCancel("名前", "入力", "既定");
      // The cancelled flag tells Cancel apart from an empty entry.
      Log(result.cancelled ? std::string("Name cancelled") : "Name " + result.text);
    };
    Open->Click = [] {
      std::optional<std::string> path = desktop::Current().OpenFileDialog({"開く", "テキスト|*.txt", "", ""});
      // A cancelled dialog ends the handler before any file is read.
      if (!path) return Log("Open cancelled");
      std::optional<std::string> text = files::ReadFile(files::ResolvePath(*path));
      // An unreadable file is logged with a placeholder instead of ending the handler.
      Log("Open " + text.value_or("(unreadable)"));
    };
    Save->Click = [this] {
      // The name goes through ResolvePath, and the text is written atomically with CRLF appended.
      files::WriteFileAtomic(files::ResolvePath("\\出力.txt"), Text1->Text() + "\r\n");
      desktop::MsgBox("保存しました", desktop::Buttons::Ok, "", 1, desktop::Icon::Information);
    };
    Paste->Click = [this] { Text1->SetText(desktop::Current().ClipboardText()); };
    Paint->Click = [this] { Grid1->SetCellBackColor({1, 1, 1, 1}, forms::Rgb(255, 255, 0)); };
    Print->Click = [this] {
      print::PrintPreviewControl& printer = *VSPrinter1;
      // Preview is turned off before StartDoc. The document then gets two pages: first Text1's
      // text, then "2" after NewPage.
      printer.SetPreview(false);
      printer.SetDocName("控え");
      printer.StartDoc();
      printer.SetText(Text1->Text());
      printer.NewPage();
      printer.SetText("2");
      printer.EndDoc();
    };
    Printer->Click = [this] {
      // Device is read only when PrintDialog reports that a printer was chosen.
      bool chosen = VSPrinter1->PrintDialog();
      Log(chosen ? "Printer " + VSPrinter1->Device() : std::string("Printer cancelled"));
    };
    Dialog->Click = [] {
      // ShowModal returns once Dialog closes. Address1 then holds what OK stored, or its earlier
      // value if Dialog closed some other way.
      forms::ShowModal(Program::Forms().Get("Dialog"));
      Log("Dialog closed: " + Program::Mailbox().Address1);
    };
    Confirm->Click = [] {
      forms::ShowModal(Program::Forms().Get("Dialog"));
      // The confirmation box appears only after the modal dialog has returned.
      desktop::MsgBox("確認", desktop::Buttons::OkCancel);
    };
    // A handler that catches everything, as a careless "resume next" would.
    Swallow->Click = [] {
      // Only ShowModal is inside the try, so any exception thrown while Dialog runs is logged here
      // and goes no further.
      try {
        forms::ShowModal(Program::Forms().Get("Dialog"));
      } catch (...) {
        Log("Swallow caught");
      }
    };
    // Unloads only this form; Dialog is not touched.
    Quit->Click = [this] { Unload(); };
  }

  void Form_Load() override {
    // These run on each load, after Design has set up the handlers.
    Date1->SetDate(Program::Today());
    Edition->SetCaption(std::string(Program::Name()));
  }
  void Form_QueryUnload(bool&, forms::UnloadMode mode) override {
    // The mode is logged as its integer value. The bool parameter is never set.
    Log("Main QueryUnload " + std::to_string(static_cast<int>(mode)));
  }
  void Form_Unload(bool&) override { Log("Main Unload"); }
};

// Opened modally by Main's Dialog, Confirm and Swallow buttons, and looked up by the name
// "Dialog".
class Dialog : public forms::Form {
 public:
  Dialog() : Form("Dialog") {}

  Slot<forms::KzText> Entry{this, "Entry"};
  Slot<CommandButton> OK{this, "OK"};
  Slot<CommandButton> Closer{this, "Closer"};

 protected:
  void Design() override {
    SetCaption("ダイアログ");
    Watch(*Entry);
    OK->Click = [this] {
      // The text is stored before Unload, so the caller can read it once ShowModal returns.
      Program::Mailbox().Address1 = Entry->Text();
      Unload();
    };
    // Closes its form as soon as it gets the focus: a click on it never arrives.
    Watch(*Closer);
    // This replaces the GotFocus handler that Watch just set, so the focus note now comes from
    // this lambda.
    Closer->GotFocus = [this] {
      Log("Closer GotFocus");
      Unload();
    };
  }
  void Form_Load() override { Log("Dialog Load"); }
  void Form_QueryUnload(bool&, forms::UnloadMode mode) override {
    Log("Dialog QueryUnload " + std::to_string(static_cast<int>(mode)));
  }
};

}  // namespace

// These names are the ones Program::Forms().Get looks up, and SetMain makes "Main" the start-up
// form.
void RegisterPlayForms(forms::FormRegistry& forms) {
  forms.Register<Main>("Main");
  forms.Register<Dialog>("Dialog");
  forms.SetMain("Main");
}

}  // namespace tarvex::play::testing
