#pragma once

#include <optional>
#include <string>

#include "platform/forms/edit_box.h"

namespace tarvex::forms {

// The offset box kzNumber: a number within a range, shown in its display format
// ("###0": a whole number without grouping). A format without decimals makes every
// value written to it a whole number, rounded as shown (2.5 is 3, -1.5 is -2). The box
// may also hold no number at all (an empty text), which reads as the value 0.
class KzNumber : public EditBox {
 public:
  KzNumber(Form& form, std::string name);

  double Value() const { return value_.value_or(0); }
  bool IsEmpty() const { return !value_.has_value(); }
  // False, and nothing changes, for a value outside the range (after the rounding).
  bool SetValue(double value);
  void Clear();

  const std::string& Format() const { return format_; }
  void SetFormat(std::string format);
  double MinValue() const { return min_; }
  double MaxValue() const { return max_; }
  void SetRange(double min, double max);

  // The value in the display format; "" when empty.
  std::string Text() const override;
  // "" empties the box; any other text must be a number in the range (grouping commas
  // allowed), else the write is refused with false.
  bool SetText(std::string_view text);
  void OperatorEdit(std::string text) override;

  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  Result SetProperty(std::string_view name, std::string_view value) override;

 private:
  // The value as the box holds it under its format.
  double Held(double value) const;
  void Store(std::optional<double> value);

  std::optional<double> value_;
  std::string format_ = "###0";
  double min_ = -99999;
  double max_ = 99999;
};

// A number in a display format made of '#', '0', ',' and '.': the digits after the
// point are the decimals, a comma asks for thousands grouping, a '0' before the point
// is an integer digit that is always shown.
std::string FormatNumber(double value, std::string_view format);

}  // namespace tarvex::forms
