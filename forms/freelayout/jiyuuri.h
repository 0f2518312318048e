#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

namespace tarvex::freelayout {

// The free-layout output "自由レイアウト", opened modally by the main window's
// "自由ﾚｲｱｳﾄ" button, which leaves the program folder in its Tag. Each press of the
// output button asks for a template and writes the current shipment into it.
class jiyuuRi : public forms::Form {
 public:
  jiyuuRi();

  forms::Slot<forms::CommandButton> Command20{this, "Command20"};  // the output command
  forms::Slot<forms::CommandButton> Command21{this, "Command21"};  // "変数"
  forms::Slot<forms::CommandButton> Command1{this, "Command1"};    // "閉じる"
  forms::Slot<forms::Label> Label1{this, "Label1"};                // the chosen template

  // Where the Open dialog starts: the main window's Command20 Tag, copied at each load.
  std::string TemplateFolder;

  void Command20_Click();
  void Command21_Click();
  void Command1_Click();

 protected:
  void Design() override;
  void Form_Load() override;
};

}  // namespace tarvex::freelayout
