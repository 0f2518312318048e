#pragma once

#include "platform/forms/form_registry.h"

namespace tarvex::designation {

// Registers the designation dialog by its class name "Tookurijyou".
void RegisterDesignationForms(forms::FormRegistry& forms);

}  // namespace tarvex::designation
