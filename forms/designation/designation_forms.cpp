/*
 * Adds Tookurijyou to the registry under its class name, so it can be created by name.
 */
#include "forms/designation/designation_forms.h"

#include "forms/designation/tookurijyou.h"

namespace tarvex::designation {

void RegisterDesignationForms(forms::FormRegistry& forms) {
  forms.Register<Tookurijyou>("Tookurijyou");
}

}  // namespace tarvex::designation
