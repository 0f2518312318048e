#pragma once

#include <string>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

namespace tarvex::settings {

// The update package's address as the build set it (the CMake option
// TARVEX_UPDATE_URL); empty when the build set none.
std::string_view BuildUpdateAddress();

// The settings dialog "設定", opened modally by the main window's "設定" button. It holds
// the update command: after a confirmation it opens the update package's address in the
// desktop's browser and ends the program at once (Program::End), saving nothing: neither
// the lists, the main settings file nor the print history.
class okuri : public forms::Form {
 public:
  okuri();

  forms::Slot<forms::CommandButton> Command1{this, "Command1"};  // "閉じる"
  forms::Slot<forms::CommandButton> Command4{this, "Command4"};  // the update command

  // Where the update command sends the browser; the build's address unless set otherwise.
  std::string UpdateAddress{BuildUpdateAddress()};

  void Command1_Click();
  void Command4_Click();

 protected:
  void Design() override;
};

}  // namespace tarvex::settings
