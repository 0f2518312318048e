/*
 * Plays the operator's actions on a form's controls: typing, clearing, keys, clicks, double
 * clicks, ticks and the close box. Each action first passes CheckOperable and Approach, which give
 * the control the focus, then delivers the events in input order: KeyDown, KeyPress, the edit and
 * KeyUp, or MouseDown, MouseUp and Click. After each event a life token and CheckOperable are
 * consulted, and once a handler has closed or left the form, the rest is dropped without an error.
 * Controls that drive their own input take the action through their own methods instead.
 */
#include "platform/forms/operator_input.h"

#include <array>
#include <utility>

#include "platform/desktop/desktop.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/self_driven_input.h"
#include "platform/text/lookalikes.h"
#include "platform/text/utf8.h"

namespace tarvex::forms::input {

namespace {

// Enter, Esc and Back double as the characters CharacterOfKey gives for those keys.
constexpr int kKeyBack = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyDelete = 46;
// What the input method reports for a character it composes.
constexpr int kKeyProcess = 229;

// A control is gone, or left the operator's reach, once a handler closed its form.
bool Gone(const std::weak_ptr<const void>& life, const Control& control) {
  // A handler that shows another modal form counts too, since the form is then no longer the
  // active one.
  return life.expired() || !CheckOperable(control).ok();
}

// The key that gives a typed character, with its shift state.
std::pair<int, int> KeyOfCharacter(char32_t c) {
  // A letter's key is its upper-case code, shifted only for upper case: 'q' gives ('Q', 0) and 'Q'
  // gives ('Q', shift). Anything not listed, kana and kanji included, reports the input method's
  // key.
  if (c >= 'a' && c <= 'z') return {static_cast<int>(c - 'a' + 'A'), 0};
  if (c >= 'A' && c <= 'Z') return {static_cast<int>(c), kShiftMask};
  if (c >= '0' && c <= '9') return {static_cast<int>(c), 0};
  switch (c) {
    case ' ':
      return {kKeySpace, 0};
    case ',':
      return {188, 0};
    case '-':
      return {189, 0};
    case '.':
      return {190, 0};
    case '/':
      return {191, 0};
    default:
      return {kKeyProcess, 0};
  }
}

// The character a key gives, 0 for none.
int CharacterOfKey(int keyCode, int shift) {
  // Only unshifted digits give a character; Tab, Delete and the caret keys give 0, so no KeyPress
  // follows.
  if (keyCode >= 'A' && keyCode <= 'Z') return (shift & kShiftMask) != 0 ? keyCode : keyCode - 'A' + 'a';
  if (keyCode >= '0' && keyCode <= '9' && (shift & kShiftMask) == 0) return keyCode;
  if (keyCode == kKeySpace || keyCode == kKeyEnter || keyCode == kKeyEsc || keyCode == kKeyBack)
    return keyCode;
  return 0;
}

// Checks that the operator can act on the control and gives it the focus when it takes
// it. `reached` tells whether the action goes on: a GotFocus handler may have closed the
// form, and then the rest of the action is not delivered.
Result Approach(Control& control, bool& reached) {
  // Cleared first so that a refusal leaves it false; a form closed by the control's own GotFocus
  // still answers Ok, with reached false.
  reached = false;
  if (Result operable = CheckOperable(control); !operable) return operable;
  std::weak_ptr<const void> life = control.LifeToken();
  if (control.TakesFocus()) control.SetFocus();
  reached = !Gone(life, control);
  return Result::Ok();
}

EditBox* AsEditBox(Control& control) {
  return dynamic_cast<EditBox*>(&control);
}

// Types the characters at the box's selection; false once a handler closed the form.
bool TypeCharacters(EditBox& box, std::string_view text) {
  std::weak_ptr<const void> life = box.LifeToken();
  for (char32_t c : text::ToUtf32(text)) {
    auto [keyCode, shift] = KeyOfCharacter(c);
    int down = keyCode;
    box.KeyDown(down, shift);
    if (Gone(life, box)) return false;
    // Whatever character holds after KeyPress is typed in place of c; 0 types nothing, but KeyUp
    // still runs.
    int character = static_cast<int>(c);
    box.KeyPress(character);
    if (Gone(life, box)) return false;
    if (character != 0) {
      std::string typed;
      text::AppendUtf8(typed, static_cast<char32_t>(character));
      box.OperatorEdit(box.ReplacingSelection(typed));
      if (Gone(life, box)) return false;
    }
    int up = keyCode;
    box.KeyUp(up, shift);
    if (Gone(life, box)) return false;
  }
  return true;
}

SelfDrivenInput* AsSelfDriven(Control& control) {
  return dynamic_cast<SelfDrivenInput*>(&control);
}

Result TypeInto(Control& control, std::string_view text, bool selectAll) {
  if (SelfDrivenInput* own = AsSelfDriven(control)) return own->OperatorType(text, selectAll);
  EditBox* box = AsEditBox(control);
  if (box == nullptr) return Result::Error(control.Name() + " does not take text");
  bool reached = false;
  if (Result approached = Approach(control, reached); !approached || !reached) return approached;
  // A GotFocus handler may have moved the focus elsewhere; then nothing is typed, and no error is
  // given.
  if (!control.HasFocus()) return Result::Ok();
  const std::optional<std::string> taken = TakeEntered(text);
  // A text that EnteredText refuses has already beeped; the action still answers Ok.
  if (!taken) return Result::Ok();
  if (selectAll) {
    box->SelectAll();
  } else {
    // The caret goes after the last character, counted in characters rather than bytes, so the
    // text is appended.
    box->Select(text::CharCount(box->Text()), 0);
  }
  TypeCharacters(*box, *taken);
  return Result::Ok();
}

// The caret keys and Delete of a text box; the characters come through KeyPress.
void EditByKey(EditBox& box, int keyCode, int character) {
  std::size_t size = text::CharCount(box.Text());
  std::size_t caret = box.SelStart();
  switch (keyCode) {
    case kKeyLeft:
      box.Select(caret > 0 ? caret - 1 : 0, 0);
      return;
    case kKeyRight:
      // Right with a selection lands at its end: caret 2 with length 3 goes to 5.
      box.Select(box.SelLength() > 0 ? caret + box.SelLength() : caret + 1, 0);
      return;
    case kKeyHome:
      box.Select(0, 0);
      return;
    case kKeyEnd:
      box.Select(size, 0);
      return;
    case kKeyDelete:
      // Delete without a selection takes the one character after the caret.
      if (box.SelLength() == 0) box.Select(caret, 1);
      box.OperatorEdit(box.ReplacingSelection(""));
      return;
    default:
      break;
  }
  // Back removes the character before the caret; other characters below Space, such as Enter and
  // Esc, edit nothing.
  if (character == kKeyBack) {
    if (box.SelLength() == 0 && caret > 0) box.Select(caret - 1, 1);
    box.OperatorEdit(box.ReplacingSelection(""));
  } else if (character >= kKeySpace) {
    std::string typed;
    text::AppendUtf8(typed, static_cast<char32_t>(character));
    box.OperatorEdit(box.ReplacingSelection(typed));
  }
}

// Sets a check box or an option button as the operator's click on it does.
template <class T, class V>
Result SetChoice(Control& control, V value, std::string_view kindName) {
  T* target = dynamic_cast<T*>(&control);
  if (target == nullptr) return Result::Error(control.Name() + " is not " + std::string(kindName));
  bool reached = false;
  Result approached = Approach(control, reached);
  // The value is set only when reached; the Approach result is returned either way, so a form
  // closed by GotFocus answers Ok with nothing set.
  if (reached) target->SetValue(value);
  return approached;
}

}  // namespace

std::optional<int> KeyCodeFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 14> kNamed = {{{"Enter", kKeyEnter},
                                                                               {"Esc", kKeyEsc},
                                                                               {"Tab", kKeyTab},
                                                                               {"Back", kKeyBack},
                                                                               {"Delete", kKeyDelete},
                                                                               {"Space", kKeySpace},
                                                                               {"Left", kKeyLeft},
                                                                               {"Right", kKeyRight},
                                                                               {"Up", kKeyUp},
                                                                               {"Down", kKeyDown},
                                                                               {"Home", kKeyHome},
                                                                               {"End", kKeyEnd},
                                                                               {"PageUp", kKeyPageUp},
                                                                               {"PageDown", kKeyPageDown}}};
  for (const auto& [keyName, code] : kNamed) {
    if (keyName == name) return code;
  }
  // Only "F1" to "F12" are function keys; "F13" or "Fx" is refused, never read as a number.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    std::optional<long long> n = ParseInteger(name.substr(1));
    if (n && *n >= 1 && *n <= 12) return 111 + static_cast<int>(*n);
    return std::nullopt;
  }
  // Names match exactly, so "enter" is not Enter; any other text must be a code from 0 to 255.
  std::optional<long long> code = ParseInteger(name);
  if (code && *code >= 0 && *code <= 255) return static_cast<int>(*code);
  return std::nullopt;
}

std::optional<std::string> TakeEntered(std::string_view text) {
  std::optional<std::string> taken = text::EnteredText(text);
  if (!taken) desktop::Current().Beep();
  return taken;
}

// Checks run in order and the first failure is returned: loaded, the active form (topmost modal,
// else the last visible modeless), shown, enabled.
Result CheckOperable(const Control& control) {
  const Form& form = control.Owner();
  if (!form.IsLoaded()) return Result::Error("form " + form.Name() + " is not loaded");
  if (Program::Forms().ActiveForm() != &form)
    return Result::Error("form " + form.Name() + " is not the active form");
  if (!control.IsShown()) return Result::Error(form.Name() + "." + control.Name() + " is hidden");
  if (!control.IsEnabled()) return Result::Error(form.Name() + "." + control.Name() + " is disabled");
  return Result::Ok();
}

Result Focus(Control& control) {
  // A control that cannot take the focus is refused before its form is checked.
  if (!control.TakesFocus()) return Result::Error(control.Name() + " cannot take the focus");
  bool reached = false;
  return Approach(control, reached);
}

Result Type(Control& control, std::string_view text) {
  return TypeInto(control, text, true);
}

Result Append(Control& control, std::string_view text) {
  return TypeInto(control, text, false);
}

Result Clear(Control& control) {
  if (SelfDrivenInput* own = AsSelfDriven(control)) return own->OperatorClear();
  EditBox* box = AsEditBox(control);
  if (box == nullptr) return Result::Error(control.Name() + " does not take text");
  bool reached = false;
  if (Result approached = Approach(control, reached); !approached || !reached) return approached;
  if (!control.HasFocus()) return Result::Ok();
  box->SelectAll();
  box->OperatorEdit(box->ReplacingSelection(""));
  return Result::Ok();
}

Result Click(Control& control, int button, int shift) {
  if (SelfDrivenInput* own = AsSelfDriven(control)) return own->OperatorMouseClick(button, shift);
  bool reached = false;
  if (Result approached = Approach(control, reached); !approached || !reached) return approached;
  std::weak_ptr<const void> life = control.LifeToken();
  // The click lands at the control's centre; only the left button ends in a Click, and other
  // buttons get MouseDown and MouseUp alone.
  double x = control.Width() / 2.0;
  double y = control.Height() / 2.0;
  control.MouseDown(button, shift, x, y);
  if (Gone(life, control)) return Result::Ok();
  control.MouseUp(button, shift, x, y);
  if (Gone(life, control)) return Result::Ok();
  if (button == kLeftButton) control.OperatorClick();
  return Result::Ok();
}

Result DblClick(Control& control) {
  // The sequence is MouseDown, MouseUp, Click, DblClick, then a second MouseUp with no second
  // MouseDown; unlike Click, no self-driven path is taken.
  bool reached = false;
  if (Result approached = Approach(control, reached); !approached || !reached) return approached;
  std::weak_ptr<const void> life = control.LifeToken();
  double x = control.Width() / 2.0;
  double y = control.Height() / 2.0;
  control.MouseDown(kLeftButton, 0, x, y);
  if (Gone(life, control)) return Result::Ok();
  control.MouseUp(kLeftButton, 0, x, y);
  if (Gone(life, control)) return Result::Ok();
  control.OperatorClick();
  if (Gone(life, control)) return Result::Ok();
  control.DblClick();
  if (Gone(life, control)) return Result::Ok();
  control.MouseUp(kLeftButton, 0, x, y);
  return Result::Ok();
}

Result Key(Control& control, int keyCode, int shift) {
  if (SelfDrivenInput* own = AsSelfDriven(control)) return own->OperatorKey(keyCode, shift);
  bool reached = false;
  if (Result approached = Approach(control, reached); !approached || !reached) return approached;
  std::weak_ptr<const void> life = control.LifeToken();
  // Tab moves through the form's focus order and delivers no KeyDown or KeyUp to the control.
  if (keyCode == kKeyTab) {
    control.Owner().MoveFocus((shift & kShiftMask) != 0);
    return Result::Ok();
  }
  int down = keyCode;
  control.KeyDown(down, shift);
  if (Gone(life, control)) return Result::Ok();
  // Example: 'A' with Shift gives KeyPress 'A'; Delete gives 0, so KeyPress is skipped and
  // EditByKey deletes.
  int character = CharacterOfKey(keyCode, shift);
  if (character != 0) {
    control.KeyPress(character);
    if (Gone(life, control)) return Result::Ok();
  }
  if (EditBox* box = AsEditBox(control)) {
    // The character passed is the one KeyPress left, so a handler that zeroes it stops the typed
    // edit.
    EditByKey(*box, keyCode, character);
    if (Gone(life, control)) return Result::Ok();
  }
  int up = keyCode;
  control.KeyUp(up, shift);
  return Result::Ok();
}

Result Tick(Control& control) {
  // A tick sets 1 and an untick 0; Choose sets an option button to true.
  return SetChoice<CheckBox>(control, 1, "a check box");
}

Result Untick(Control& control) {
  return SetChoice<CheckBox>(control, 0, "a check box");
}

Result Choose(Control& control) {
  return SetChoice<OptionButton>(control, true, "an option button");
}

Result CloseBox(Form& form) {
  if (!form.IsLoaded()) return Result::Error("form " + form.Name() + " is not loaded");
  if (Program::Forms().ActiveForm() != &form)
    return Result::Error("form " + form.Name() + " is not the active form");
  // The Unload answer is not passed on: a handler's cancel still answers Ok.
  form.Unload(UnloadMode::CloseBox);
  return Result::Ok();
}

}  // namespace tarvex::forms::input
