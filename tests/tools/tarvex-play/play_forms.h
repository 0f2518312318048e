#pragma once

#include "platform/forms/form_registry.h"

// The small forms the player's tests run their scripts against, until the program's own
// windows exist. Every handler tells the transcript what it saw as a `note` record, so an
// expected transcript shows the events an action raised, in order.
namespace tarvex::play::testing {

// Registers "Main" (the start-up form) and the modal "Dialog".
void RegisterPlayForms(forms::FormRegistry& forms);

}  // namespace tarvex::play::testing
