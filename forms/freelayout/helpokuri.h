#pragma once

#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"

namespace tarvex::freelayout {

// The template-variable help "変数　送り状": the names a template gives its cells, in a
// grid that can be printed and copied. Opened modally by the free-layout output's
// "変数" button (in quilmar by the main window's).
class helpokuri : public forms::Form {
 public:
  helpokuri();

  forms::Slot<grid::GridControl> vsFlexGrid1{this, "vsFlexGrid1"};
  forms::Slot<forms::CommandButton> Command2{this, "Command2"};  // "印字"
  forms::Slot<forms::CommandButton> Command3{this, "Command3"};  // "コピー"
  forms::Slot<forms::CommandButton> Command1{this, "Command1"};  // "閉じる"

  void Command2_Click();
  void Command3_Click();
  void Command1_Click();
  void vsFlexGrid1_KeyDown(int& keyCode, int shift);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Resize() override;
};

}  // namespace tarvex::freelayout
