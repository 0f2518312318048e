/*
 * Makes the okuri dialog creatable by its class name through the registry passed in.
 */
#include "forms/settings/settings_forms.h"

#include "forms/settings/okuri.h"

namespace tarvex::settings {

void RegisterSettingsForms(forms::FormRegistry& forms) {
  forms.Register<okuri>("okuri");
}

}  // namespace tarvex::settings
