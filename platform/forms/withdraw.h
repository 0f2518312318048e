#pragma once

#include "platform/forms/control.h"

namespace tarvex::forms {

// Takes a control off its form for an edition that lacks it: hidden, and the handlers of
// its common events dropped, so that nothing shows or reaches it again.
void Withdraw(Control& control);

}  // namespace tarvex::forms
