#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/today.h"
#include "platform/forms/edit_box.h"

namespace tarvex::forms {

// "yyyy年mm月dd日": year in 4 digits, month and day in 2.
std::string JapaneseDateText(const desktop::Date& date);
// A real date written "yyyy年m月d日", "yyyy/m/d" or "yyyy-m-d" (month and day with one
// or two digits); nothing for any other text or a date that does not exist.
std::optional<desktop::Date> ParseDate(std::string_view text);

// The date box kzDate: a real date shown as "yyyy年mm月dd日", or empty.
class KzDate : public EditBox {
 public:
  KzDate(Form& form, std::string name);

  std::optional<desktop::Date> Date() const { return date_; }
  // False, and nothing changes, for a date that does not exist.
  bool SetDate(const desktop::Date& date);
  void Clear();

  std::string Text() const override;
  // "" empties the box. A text that is not a real date is refused: the box keeps its
  // text, no Change runs, and the answer is false.
  bool SetText(std::string_view text);
  void OperatorEdit(std::string text) override;

  Result SetProperty(std::string_view name, std::string_view value) override;

 private:
  void Store(std::optional<desktop::Date> date);

  std::optional<desktop::Date> date_;
};

}  // namespace tarvex::forms
