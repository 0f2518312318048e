/*
 * Implements the selection and typed-text bookkeeping shared by the edit boxes, and the plain text
 * box. The selection is counted in characters through the UTF-8 helpers. The typed text is a
 * separate copy on show, which EndEdit drops so that the box shows its value again.
 */
#include "platform/forms/edit_box.h"

#include <algorithm>

#include "platform/text/utf8.h"

namespace tarvex::forms {

void EditBox::Select(std::size_t start, std::size_t length) {
  std::size_t size = text::CharCount(Text());
  selStart_ = std::min(start, size);
  // With a 5-character text, Select(3, 10) gives start 3 and length 2, and Select(9, 1) gives
  // start 5 and length 0. The subtraction cannot underflow, since selStart_ is at most size.
  selLength_ = std::min(length, size - selStart_);
}

void EditBox::SelectAll() {
  Select(0, text::CharCount(Text()));
}

std::string EditBox::ReplacingSelection(std::string_view text) {
  std::string current = Text();
  // Clips the stored selection again first, because the text may have shrunk since it was set.
  Select(selStart_, selLength_);
  std::string result =
      text::Left(current, selStart_) + std::string(text) + text::Mid(current, selStart_ + selLength_);
  // The caret lands after the inserted text: start 2 plus 3 inserted characters gives 5. The
  // caller stores the returned text.
  selStart_ += text::CharCount(text);
  selLength_ = 0;
  return result;
}

void EditBox::ShowTyped(std::string typed) {
  typed_.reset();
  // The typed text is kept only where it differs from the value's own text; Changed fires either
  // way so that the display refreshes.
  if (Text() != typed) typed_ = std::move(typed);
  Changed("Text");
}

bool EditBox::DropTyped() {
  if (!typed_) return false;
  typed_.reset();
  return true;
}

void EditBox::EndEdit() {
  if (DropTyped()) Changed("Text");
}

std::vector<std::string> EditBox::PropertyNames() const {
  std::vector<std::string> names = Control::PropertyNames();
  names.push_back("Text");
  return names;
}

std::optional<std::string> EditBox::Property(std::string_view name) const {
  if (name == "Text") return Text();
  return Control::Property(name);
}

KzText::KzText(Form& form, std::string name) : EditBox(form, std::move(name), "kzText") {
  SetBackColor(kWindowWhite);
}

void KzText::SetText(std::string text) {
  // Change runs only when Assign found a different text.
  if (Assign(text_, std::move(text), "Text")) RaiseChange();
}

Result KzText::SetProperty(std::string_view name, std::string_view value) {
  if (name != "Text") return EditBox::SetProperty(name, value);
  SetText(std::string(value));
  return Result::Ok();
}

}  // namespace tarvex::forms
