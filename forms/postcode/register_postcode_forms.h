#pragma once

#include "platform/forms/form_registry.h"

namespace tarvex::postcode {

// Registers the address search dialog "TUUbin".
void RegisterPostcodeForms(forms::FormRegistry& forms);

}  // namespace tarvex::postcode
