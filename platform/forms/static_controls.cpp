/*
 * Gives labels, frames and command buttons a Caption property on top of the base control's. The
 * caption is listed after the inherited names and can be read and written by name, and every other
 * name is passed on to Control.
 */
#include "platform/forms/static_controls.h"

namespace tarvex::forms {

void CaptionedControl::SetCaption(std::string caption) {
  Assign(caption_, std::move(caption), "Caption");
}

std::vector<std::string> CaptionedControl::PropertyNames() const {
  std::vector<std::string> names = Control::PropertyNames();
  names.push_back("Caption");
  return names;
}

std::optional<std::string> CaptionedControl::Property(std::string_view name) const {
  if (name == "Caption") return caption_;
  return Control::Property(name);
}

Result CaptionedControl::SetProperty(std::string_view name, std::string_view value) {
  if (name != "Caption") return Control::SetProperty(name, value);
  // Any text is accepted as a caption, so a write by this name always returns Ok.
  SetCaption(std::string(value));
  return Result::Ok();
}

Label::Label(Form& form, std::string name) : CaptionedControl(form, std::move(name), "Label") {}

Frame::Frame(Form& form, std::string name) : CaptionedControl(form, std::move(name), "Frame") {}

CommandButton::CommandButton(Form& form, std::string name)
    : CaptionedControl(form, std::move(name), "CommandButton") {}

}  // namespace tarvex::forms
