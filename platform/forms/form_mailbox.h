#pragma once

#include <string>

namespace tarvex::forms {

// The texts through which the windows hand values to each other: the opener writes
// before it shows a dialog modally and reads after the dialog has closed.
struct FormMailbox {
  std::string Postcode;
  std::string Address1;
  std::string Address2;
  std::string Address3;
  std::string SettingsFolder;  // never assigned: stays empty for the whole run
  std::string Designation;
  std::string BillingPhone;
  std::string CompanyName;
};

}  // namespace tarvex::forms

namespace tarvex::Program {

forms::FormMailbox& Mailbox();

}  // namespace tarvex::Program
