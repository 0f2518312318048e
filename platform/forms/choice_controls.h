#pragma once

#include "platform/forms/static_controls.h"

namespace tarvex::forms {

// Value 0 unticked, 1 ticked, 2 greyed. A change of the value, by the program or by the
// operator's click, runs Click.
class CheckBox : public CaptionedControl {
 public:
  CheckBox(Form& form, std::string name);

  int Value() const { return value_; }
  // False, and nothing changes, for a value other than 0, 1 or 2.
  bool SetValue(int value);

  bool TakesFocus() const override { return true; }
  void OperatorClick() override;
  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  Result SetProperty(std::string_view name, std::string_view value) override;

 private:
  int value_ = 0;
};

// One option of a group: the option buttons with the same container (one frame, or the
// form itself). Choosing one unchooses the others of its group without running their
// handlers; the chosen one runs Click when it was not chosen before.
class OptionButton : public CaptionedControl {
 public:
  OptionButton(Form& form, std::string name);

  bool Value() const { return value_; }
  void SetValue(bool chosen);

  bool TakesFocus() const override { return true; }
  void OperatorClick() override { SetValue(true); }
  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  Result SetProperty(std::string_view name, std::string_view value) override;

 private:
  bool value_ = false;
};

}  // namespace tarvex::forms
