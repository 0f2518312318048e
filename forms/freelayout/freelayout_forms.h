#pragma once

#include "platform/forms/form_registry.h"

namespace tarvex::freelayout {

// Registers the help window "helpokuri" and, in tarvex, the output window "jiyuuRi"; in
// quilmar the output runs on the main window, which reaches it as services::TemplateOutput.
void RegisterFreeLayoutForms(forms::FormRegistry& forms);

}  // namespace tarvex::freelayout
