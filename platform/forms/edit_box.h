#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/forms/control.h"

namespace tarvex::forms {

// A box the operator types into: the text box, the offset box and the date box. It
// keeps a selection (in characters) for the operator's typing, and runs Change whenever
// its value changes.
class EditBox : public Control {
 public:
  using Control::Control;

  virtual std::string Text() const = 0;
  // The operator's edit: the whole text as it stands after a keystroke. A box that only
  // holds values of its own kind takes the value when the text gives one (running Change
  // when it changed) and shows the text as typed until the box loses the focus; a text
  // that gives no value stays an unfinished entry, shown but not taken.
  virtual void OperatorEdit(std::string text) = 0;
  // Shows the value again in the box's own form, dropping what was typed.
  void EndEdit();

  std::size_t SelStart() const { return selStart_; }
  std::size_t SelLength() const { return selLength_; }
  // Clipped to the text's length in characters.
  void Select(std::size_t start, std::size_t length);
  void SelectAll();
  // The text with the selection replaced by `text`, and the caret after it.
  std::string ReplacingSelection(std::string_view text);

  bool TakesFocus() const override { return true; }
  std::string DefaultProperty() const override { return "Text"; }
  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;

  Event<> Change;

 protected:
  void RaiseChange() {
    if (EventsOn()) Change();
  }
  // After an operator's edit: keeps the typed text on show where it differs from the
  // value's own form.
  void ShowTyped(std::string typed);
  // The typed text on show, if any.
  const std::optional<std::string>& Typed() const { return typed_; }
  // Forgets the typed text; true when there was one.
  bool DropTyped();

 private:
  std::optional<std::string> typed_;
  std::size_t selStart_ = 0;
  std::size_t selLength_ = 0;
};

// The text box kzText: any text.
class KzText : public EditBox {
 public:
  KzText(Form& form, std::string name);

  std::string Text() const override { return text_; }
  void SetText(std::string text);
  void OperatorEdit(std::string text) override { SetText(std::move(text)); }

  Result SetProperty(std::string_view name, std::string_view value) override;

 private:
  std::string text_;
};

}  // namespace tarvex::forms
