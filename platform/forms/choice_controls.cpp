/*
 * Implements the check box and the option button on top of CaptionedControl. Each adds a Value
 * that is readable and writable through the by-name property interface. Click runs through
 * Assign's change check, so writing the value already held raises nothing. Option buttons form
 * groups by scanning the owning form's control list for buttons that share their container.
 */
#include "platform/forms/choice_controls.h"

#include "platform/forms/form.h"

namespace tarvex::forms {

namespace {

std::vector<std::string> WithValue(std::vector<std::string> names) {
  names.push_back("Value");
  return names;
}

}  // namespace

CheckBox::CheckBox(Form& form, std::string name) : CaptionedControl(form, std::move(name), "CheckBox") {}

bool CheckBox::SetValue(int value) {
  if (value < 0 || value > 2) return false;
  // Assign returns false when value_ already equals value, so setting 1 on a ticked box returns
  // true but runs no Click.
  if (Assign(value_, value, "Value") && EventsOn()) Click();
  return true;
}

void CheckBox::OperatorClick() {
  // The box toggles on a click: 1 becomes 0, and both 0 and the greyed 2 become 1.
  SetValue(value_ == 1 ? 0 : 1);
}

std::vector<std::string> CheckBox::PropertyNames() const {
  return WithValue(CaptionedControl::PropertyNames());
}

std::optional<std::string> CheckBox::Property(std::string_view name) const {
  if (name == "Value") return std::to_string(value_);
  return CaptionedControl::Property(name);
}

Result CheckBox::SetProperty(std::string_view name, std::string_view value) {
  if (name != "Value") return CaptionedControl::SetProperty(name, value);
  std::optional<long long> number = ParseInteger(value);
  // A number outside 0 to 2 parses but is refused by SetValue, so both kinds of failure give the
  // same error.
  if (!number || !SetValue(static_cast<int>(*number))) {
    return Result::Error("invalid value \"" + std::string(value) + "\" for Value");
  }
  return Result::Ok();
}

OptionButton::OptionButton(Form& form, std::string name)
    : CaptionedControl(form, std::move(name), "OptionButton") {}

void OptionButton::SetValue(bool chosen) {
  // Choosing a button that is already chosen neither clears the others nor runs Click.
  if (value_ == chosen) return;
  if (chosen) {
    for (Control* other : Owner().Controls()) {
      auto* option = dynamic_cast<OptionButton*>(other);
      if (option != nullptr && option != this && option->Container() == Container()) {
        // The others are cleared through Assign directly, so observers hear of their Value change
        // but their Click never runs.
        option->Assign(option->value_, false, "Value");
      }
    }
  }
  Assign(value_, chosen, "Value");
  // Unchoosing a button never raises Click.
  if (chosen && EventsOn()) Click();
}

std::vector<std::string> OptionButton::PropertyNames() const {
  return WithValue(CaptionedControl::PropertyNames());
}

std::optional<std::string> OptionButton::Property(std::string_view name) const {
  if (name == "Value") return BoolText(value_);
  return CaptionedControl::Property(name);
}

Result OptionButton::SetProperty(std::string_view name, std::string_view value) {
  if (name != "Value") return CaptionedControl::SetProperty(name, value);
  std::optional<bool> chosen = ParseBool(value);
  if (!chosen) return Result::Error("invalid value \"" + std::string(value) + "\" for Value");
  SetValue(*chosen);
  return Result::Ok();
}

}  // namespace tarvex::forms
