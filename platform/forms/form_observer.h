#pragma once

#include <string_view>

namespace tarvex::forms {

class Control;
class Form;

// What a view of a form (the Qt desktop, a recorder) learns from the model. Observers
// stay attached across unloads: at every load the form's controls are created anew.
class FormObserver {
 public:
  virtual ~FormObserver() = default;

  // The form's controls exist and carry their design values; its Form_Load comes next.
  virtual void ControlsCreated(Form&) {}
  // The form is unloading; its controls are destroyed right after this call.
  virtual void ControlsDestroying(Form&) {}
  // A property of a control changed ("Text", "Caption", "Value", "BackColor" ...).
  virtual void PropertyChanged(Control&, std::string_view) {}
  // A property of the form itself changed ("Caption", "Visible", "Width" ...).
  virtual void FormPropertyChanged(Form&, std::string_view) {}
  // The focus moved inside the form; nullptr when no control has it.
  virtual void FocusChanged(Form&, Control*) {}
};

}  // namespace tarvex::forms
