#pragma once

#include "platform/forms/form_registry.h"

namespace tarvex {

// Registers every form the program has, by its class name. Each new form joins here.
void RegisterForms(forms::FormRegistry& forms);

// The program's start: registers the forms and names the main window as the start-up
// form. The desktop (or the headless player) then shows it; the program ends when it
// has unloaded.
void StartProgram(forms::FormRegistry& forms);

}  // namespace tarvex
