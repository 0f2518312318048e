#pragma once

#include <string>

#include "platform/forms/control.h"

namespace tarvex::forms {

// A control whose text is a caption the operator does not edit.
class CaptionedControl : public Control {
 public:
  using Control::Control;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  Result SetProperty(std::string_view name, std::string_view value) override;

 private:
  std::string caption_;
};

class Label : public CaptionedControl {
 public:
  Label(Form& form, std::string name);
};

// Groups controls: option buttons inside one frame form one group, and hiding or
// disabling the frame hides or disables what it holds.
class Frame : public CaptionedControl {
 public:
  Frame(Form& form, std::string name);
};

class CommandButton : public CaptionedControl {
 public:
  CommandButton(Form& form, std::string name);
  bool TakesFocus() const override { return true; }
};

}  // namespace tarvex::forms
