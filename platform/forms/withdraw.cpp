/*
 * Hides the control, then empties nine of its event handlers: click, double-click, both focus
 * events, the three key events and both mouse events.
 */
#include "platform/forms/withdraw.h"

namespace tarvex::forms {

void Withdraw(Control& control) {
  control.SetVisible(false);
  control.Click = nullptr;
  control.DblClick = nullptr;
  control.GotFocus = nullptr;
  control.LostFocus = nullptr;
  control.KeyDown = nullptr;
  control.KeyPress = nullptr;
  control.KeyUp = nullptr;
  control.MouseDown = nullptr;
  control.MouseUp = nullptr;
}

}  // namespace tarvex::forms
