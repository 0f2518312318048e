#pragma once

#include <optional>
#include <string>
#include <string_view>

// The number that an engine window edits: its digits, sign, caret and selection, the
// formatting settings, the range and the operator's edits. It knows nothing of windows;
// the window turns messages into these calls and compares the value before and after to
// decide on its notifications.
//
// The edit buffer holds digits and at most one '.', the sign apart. What the box shows is
// the buffer with the decimal point character and the sign in its style: "(12)", "-12" or
// "12-". Positions (caret, selection) count those shown characters.
namespace tarvex::engine {

enum class MinusStyle { kParentheses = 0, kFront = 1, kBack = 2 };
enum class ClearAction { kZero = 0, kNull = 1 };

// How an operator edit went.
enum class EditResult {
  kNone,     // nothing to do (Backspace at the start, say)
  kDone,     // buffer, caret or selection changed
  kRefused,  // the edit would break a limit or the key is no number key: nothing changed
};

// Why a program write was refused.
enum class WriteResult { kAccepted, kOutOfRange, kTooManyDigits, kNotANumber };

inline constexpr int kMaxDigits = 15;
inline constexpr double kLargest = 999999999999999.0;

class NumberModel {
 public:
  // ---- settings; false: refused, nothing changed ----
  bool SetIntegerPlaces(int places);  // 0 (as many as fit) to 15; with the decimals at most 15
  bool SetDecimalPlaces(int places);  // 0 to 14; with the integer places at most 15
  bool SetDecimalPoint(char point);   // one printable character that is no digit, sign or bracket
  bool SetMinusStyle(int style);
  bool SetClearAction(int action);
  // A limit: a number within +-999999999999999. The limits may cross for a while (a page sets
  // the maximum before the minimum); then no value is in range.
  bool SetMinimum(double minimum);
  bool SetMaximum(double maximum);
  void SetOverwrite(bool overwrite) { overwrite_ = overwrite; }
  void SetGrouping(bool grouping) { grouping_ = grouping; }

  int IntegerPlaces() const { return integerPlaces_; }
  int DecimalPlaces() const { return decimalPlaces_; }
  char DecimalPoint() const { return decimalPoint_; }
  MinusStyle Minus() const { return minus_; }
  ::tarvex::engine::ClearAction Clear() const { return clear_; }
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  bool Overwrite() const { return overwrite_; }

  // ---- value and text ----
  // Nothing when the box is empty.
  std::optional<double> Value() const;
  bool IsNull() const { return digits_.empty(); }
  bool InRange() const;  // an empty box counts as in range
  // Program writes: rounded to the decimal places, refused outside the range or the integer
  // places; nothing empties the box.
  WriteResult SetValue(std::optional<double> value);
  // "" empties the box; otherwise a plain number ("-12", "0.5"; the decimal point character or
  // '.', blanks around, full-width digits allowed), as SetValue.
  WriteResult SetText(std::string_view utf8);
  // The plain number: optional "-", digits, the decimal point character and the decimals
  // without trailing zeros; "" when empty.
  std::string Text() const;
  // What the box shows while it is being edited.
  std::string Display() const;
  // What it shows otherwise: as Display, with thousands grouping when that option is on.
  std::string RestingDisplay() const;
  bool Negative() const { return negative_ && !IsNull(); }

  // ---- caret and selection, in shown positions ----
  int Length() const;  // shown characters
  int Caret() const { return ToShown(caret_); }
  int Anchor() const { return ToShown(anchor_); }
  int SelectionStart() const;
  int SelectionLength() const;
  std::string SelectedText() const;
  bool CaretInDecimals() const;
  // The caret at `position`; with `extend` the anchor stays (a selection grows or shrinks).
  void MoveCaret(int position, bool extend);
  void Select(int start, int length);  // length runs to the end at most
  void SelectAll() { Select(0, Length()); }
  void Left(bool extend);
  void Right(bool extend);
  void Home(bool extend) { MoveCaret(0, extend); }
  void End(bool extend) { MoveCaret(Length(), extend); }

  // ---- the operator's edits ----
  // One character: a digit, the decimal point, "-" (turns the sign), "+" (positive).
  EditResult Type(char c);
  // A text typed at the caret over the selection, all or nothing.
  EditResult TypeText(std::string_view ascii);
  EditResult Backspace();
  EditResult Delete();
  // Empties the box as the clear action says: "0" or nothing.
  void ClearAll();
  // Deletes the selection (a moved drag).
  EditResult DeleteSelection();
  // Leaving the box: decimals filled up to the decimal places; a lone sign or "-0" goes.
  void Commit();
  // One spin step up (+1) or down (-1). False: at the limit (nothing changed).
  bool Spin(int direction, double increment, bool wrap);

 private:
  struct Snapshot {
    bool negative;
    std::string digits;
    int caret, anchor;
  };
  Snapshot Save() const { return {negative_, digits_, caret_, anchor_}; }
  void Restore(const Snapshot& s);
  int Prefix() const;
  std::string Decorate(const std::string& body) const;
  int ToShown(int digitPos) const { return digitPos + Prefix(); }
  int ToDigits(int shown) const;
  int IntegerLimit() const;
  bool Fits() const;
  void Normalise();
  void RemoveSelection();
  EditResult TypeOne(char c);
  void AfterOperatorEdit();
  std::string Format(double magnitude) const;

  int integerPlaces_ = 0;
  int decimalPlaces_ = 0;
  char decimalPoint_ = '.';
  MinusStyle minus_ = MinusStyle::kFront;
  ::tarvex::engine::ClearAction clear_ = ::tarvex::engine::ClearAction::kZero;
  double minimum_ = -kLargest;
  double maximum_ = kLargest;
  bool overwrite_ = false;
  bool grouping_ = false;

  bool negative_ = false;
  std::string digits_ = "0";  // digits and at most one '.'
  int caret_ = 1;             // in buffer positions
  int anchor_ = 1;
};

// A value as the plain number text of `Text` with '.' as decimal point ("12", "-0.5").
std::string PlainNumber(double value, int decimalPlaces);

}  // namespace tarvex::engine
