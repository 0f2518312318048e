#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "control/host/kz_tovel.h"
#include "forms/designation/designation_defaults.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/kz_date.h"
#include "platform/forms/kz_number.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "platform/program/program.h"

namespace tarvex::designation {

// What the designation dialog of one edition does differently: one constant row each.
struct TookurijyouEdition {
  std::string_view caption;
  // The amount box, with its mirror of the main window's amount.
  bool amountBox;
  // The defaults file lies where \dor00w.vkr says rather than in the program folder.
  bool defaultsIndex;
};
const TookurijyouEdition& TookurijyouEditionOf(Edition edition);

// The designation dialog "指定　送り状の内容を指定". The main window writes its designation
// (with its leading "=") into Program::Mailbox().Designation and shows the dialog
// modally; the dialog fills its boxes from that string and leaves its answer there:
// "セット" the composed string without "=", "白紙でセット" "白紙", "キャンセル" and the
// close box the string as it was.
//
// While it is open, the dialog's amount box kzTovel1 and the main window's amount box
// kzTovel1 hold the same value: the dialog takes the main window's amount when it loads
// and writes every change of its own box at once into the main window's box (also when
// it is then cancelled). It reaches the main window, Program::Forms().Main(), by control
// name only. The earlier edition's dialog has no amount box.
class Tookurijyou : public forms::Form {
 public:
  Tookurijyou();

  forms::Slot<forms::CheckBox> Check1{this, "Check1"};         // "代引"
  forms::Slot<tovelhost::KzTovel> kzTovel1{this, "kzTovel1"};  // the amount
  forms::Slot<forms::CheckBox> Check2{this, "Check2"};         // the date
  forms::Slot<forms::KzDate> kzDate1{this, "kzDate1"};
  forms::Slot<forms::CommandButton> Command7{this, "Command7"};  // "本日"
  forms::Slot<forms::CommandButton> Command5{this, "Command5"};  // "翌日"
  forms::Slot<forms::CommandButton> Command6{this, "Command6"};  // "翌々日"
  forms::Slot<forms::CheckBox> Check3{this, "Check3"};           // "帯"
  forms::Slot<grid::GridControl> VSFlexGrid1{this, "VSFlexGrid1"};
  forms::Slot<forms::CheckBox> Check4{this, "Check4"};  // "種"
  forms::Slot<grid::GridControl> VSFlexGrid2{this, "VSFlexGrid2"};
  forms::Slot<forms::CheckBox> Check5{this, "Check5"};  // the handling letter
  forms::Slot<grid::GridControl> VSFlexGrid3{this, "VSFlexGrid3"};
  forms::Slot<forms::Label> Label1{this, "Label1"};
  forms::Slot<forms::KzNumber> kzNumber1{this, "kzNumber1"};     // the package count
  forms::Slot<forms::CommandButton> Command1{this, "Command1"};  // "セット"
  forms::Slot<forms::CommandButton> Command3{this, "Command3"};  // "白紙でセット"
  forms::Slot<forms::CommandButton> Command2{this, "Command2"};  // "キャンセル"
  forms::Slot<forms::CommandButton> Command8{this, "Command8"};  // "記憶"
  forms::Slot<forms::CommandButton> Command4{this, "Command4"};  // "呼出(翌日)"
  forms::Slot<forms::Label> Label2{this, "Label2"};
  forms::Slot<forms::Label> Label3{this, "Label3"};
  forms::Slot<forms::Label> Label4{this, "Label4"};
  forms::Slot<forms::Label> Label5{this, "Label5"};
  forms::Slot<forms::Label> Label6{this, "Label6"};

  // Form-level values, kept after the dialog closes and set again at each opening: the
  // designation as it came in, and the program folder followed by "\".
  std::string IncomingDesignation;
  std::string ProgramFolderPrefix;
  // What "takyukn.vkr" is joined to: the program-folder prefix, or the one \dor00w.vkr gives.
  std::string DefaultsPrefix;

  // The handlers, as the operator's actions and the program's writes run them.
  void Check2_Click();
  void Check3_Click();
  void Check4_Click();
  void Check5_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void kzDate1_Change();
  void kzTovel1_Change();
  void FillDesignationTables();
  void NextDayText();

  // Where the defaults file lies: the defaults prefix + "takyukn.vkr".
  std::filesystem::path DefaultsPath() const;

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  using Handler = void (Tookurijyou::*)();

  const TookurijyouEdition* edition_ = &TookurijyouEditionOf(Edition::Tarvex);

  // Sets a check box and runs its click handling once: through the event when the value
  // changes, by calling it when the box held the value already.
  void SetCheck(forms::CheckBox& box, int value, Handler click);
  void ShowToday();
  // The main window's amount box, by control name: its value, and a write of it. Nothing
  // when the main window does not hold the box.
  forms::Control* MainAmountBox() const;
  std::optional<double> MainAmount() const;
  void SetMainAmount(double amount);
  // The states of Check2 to Check5 and the picked rows of the three grids.
  DesignationDefaults ShownDefaults() const;
  // Check2 to Check5 set to `value`, each with its click handling, and the rows "16",
  // "140" and "B" picked.
  void SwitchPresetChoices(int value);
};

}  // namespace tarvex::designation
