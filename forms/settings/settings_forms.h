#pragma once

#include "platform/forms/form_registry.h"

namespace tarvex::settings {

// Registers the settings dialog by its class name "okuri".
void RegisterSettingsForms(forms::FormRegistry& forms);

}  // namespace tarvex::settings
