#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/result.h"

namespace tarvex::forms {
class Form;
}

// The operator's actions on the forms, each as the series of events the original raises
// for it. The headless player and the real desktop both go through these, so a script
// and a person meet the same behaviour. An action on a control that is hidden, disabled
// or not on the active form is refused with an error; a handler that unloads the form in
// the middle of an action ends the action quietly.
namespace tarvex::forms::input {

// Key codes of the named keys: Enter Esc Tab Back Delete Space Left Right Up Down Home
// End PageUp PageDown F1 ... F12, or a decimal code.
std::optional<int> KeyCodeFromName(std::string_view name);

// Text the operator enters, typed, composed by an input method or pasted, as a box takes
// it: the look-alikes that input methods and other programs write become their code page
// 932 twins. A text holding any other character that code page 932 cannot hold is refused
// whole: the desktop beeps and the result is nullopt, so the box keeps its text.
std::optional<std::string> TakeEntered(std::string_view text);

// Why the operator could not act on the control now; Ok when it can.
Result CheckOperable(const Control& control);

// The control gets the focus: LostFocus of the control that had it, then GotFocus.
Result Focus(Control& control);
// Focus, the whole text selected, then each character typed as KeyDown, KeyPress and
// KeyUp, with Change whenever the text changes.
Result Type(Control& control, std::string_view text);
// The same without selecting: the characters go after the text.
Result Append(Control& control, std::string_view text);
// Focus, select all and delete: one Change.
Result Clear(Control& control);
// Focus when the control can take it (its GotFocus may close the form: then nothing
// more), MouseDown, MouseUp at the control's centre, and for the left button the click
// itself (Click; a check box toggles, an option button is chosen).
Result Click(Control& control, int button = kLeftButton, int shift = 0);
// MouseDown, MouseUp, Click, DblClick, MouseUp.
Result DblClick(Control& control);
// Focus, KeyDown, KeyPress when the key gives a character, KeyUp. Tab moves the focus
// along the tab order instead (Shift+Tab backwards).
Result Key(Control& control, int keyCode, int shift = 0);
// A check box ticked or unticked, an option button chosen, as by a click that sets it.
Result Tick(Control& control);
Result Untick(Control& control);
Result Choose(Control& control);
// The window's close box: QueryUnload and Unload with the close-box mode. Ok also when a
// handler cancelled the close.
Result CloseBox(Form& form);

}  // namespace tarvex::forms::input
