/*
 * Keeps the number a box edits as a buffer of digits with at most one '.', plus a separate sign
 * flag. The caret and anchor are buffer positions, and Prefix maps them to and from shown
 * positions. Program writes (SetValue, SetText) round through Format and check the range and
 * integer places before storing anything. Operator edits (Type, TypeText, Backspace, Delete) save
 * a Snapshot, change the buffer, run Normalise and then Fits, and restore the Snapshot on refusal.
 * After an accepted edit, AfterOperatorEdit applies the clear action. Commit pads the decimals
 * when the box is left, and Spin steps the value through SetValue.
 */
#include "control/engine/number_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/cp932.h"

namespace tarvex::engine {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Full-width digits, minus and full stop as their ASCII forms; other text unchanged.
std::string NarrowNumber(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // U+FF10..U+FF19 are EF BC 90..99; U+FF0D is EF BC 8D; U+FF0E is EF BC 8E.
    if (b == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
      // The earlier i + 2 test guarantees this third byte exists; any byte that does not complete
      // one of these sequences falls through and is copied unchanged.
      const auto c = static_cast<unsigned char>(utf8[i + 2]);
      if (c >= 0x90 && c <= 0x99) {
        out += static_cast<char>('0' + (c - 0x90));
        i += 2;
        continue;
      }
      if (c == 0x8D || c == 0x8E) {
        out += c == 0x8D ? '-' : '.';
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace

std::string PlainNumber(double value, int decimalPlaces) {
  char buffer[64];
  // The decimals are clamped to 0..14, so "%.*f" rounds to at most 14 places.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimalPlaces, 0, 14), value);
  std::string text = buffer;
  // Trailing zeros are trimmed only when a point exists, so "100" keeps its zeros while "12.50"
  // becomes "12.5" and "3.00" becomes "3".
  if (const auto point = text.find('.'); point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative that rounds to zero prints as "-0.00" and trims to "-0"; it is shown as "0".
  if (text == "-0") text = "0";
  return text;
}

// ---- settings ----

bool NumberModel::SetIntegerPlaces(int places) {
  // Integer places plus decimal places may not pass kMaxDigits (15), so IntegerLimit never comes
  // out negative.
  if (places < 0 || places > kMaxDigits || places + decimalPlaces_ > kMaxDigits) return false;
  integerPlaces_ = places;
  return true;
}

bool NumberModel::SetDecimalPlaces(int places) {
  // Capping at 14 leaves room for at least one integer digit.
  if (places < 0 || places > kMaxDigits - 1 || integerPlaces_ + places > kMaxDigits) return false;
  decimalPlaces_ = places;
  // Decimals beyond the new places are cut off.
  if (const auto point = digits_.find('.'); point != std::string::npos) {
    // With "12.345", one place gives keep 4 and "12.3"; zero places keeps only up to the point and
    // gives "12".
    const std::size_t keep = places == 0 ? point : point + 1 + static_cast<std::size_t>(places);
    if (digits_.size() > keep) digits_.resize(keep);
    // Caret and anchor are clamped so they never point past the shortened buffer.
    caret_ = std::min(caret_, static_cast<int>(digits_.size()));
    anchor_ = std::min(anchor_, static_cast<int>(digits_.size()));
  }
  return true;
}

bool NumberModel::SetDecimalPoint(char point) {
  const auto b = static_cast<unsigned char>(point);
  // Rejects controls, blank, DEL, digits and bytes that the cp932 header reports as lead bytes.
  if (b < 0x21 || b == 0x7F || IsDigit(point) || text::IsLeadByte(b)) return false;
  // Signs and brackets are refused because Decorate draws the minus styles with them and SetText
  // and TypeOne read '-' and '+' as signs.
  if (point == '-' || point == '+' || point == '(' || point == ')') return false;
  decimalPoint_ = point;
  return true;
}

bool NumberModel::SetMinusStyle(int style) {
  if (style < 0 || style > 2) return false;
  minus_ = static_cast<MinusStyle>(style);
  return true;
}

bool NumberModel::SetClearAction(int action) {
  if (action < 0 || action > 1) return false;
  clear_ = static_cast<::tarvex::engine::ClearAction>(action);
  return true;
}

bool NumberModel::SetMinimum(double minimum) {
  if (!std::isfinite(minimum) || std::fabs(minimum) > kLargest) return false;
  minimum_ = minimum;
  return true;
}

bool NumberModel::SetMaximum(double maximum) {
  if (!std::isfinite(maximum) || std::fabs(maximum) > kLargest) return false;
  maximum_ = maximum;
  return true;
}

// ---- value and text ----

std::optional<double> NumberModel::Value() const {
  if (digits_.empty()) return std::nullopt;
  const double magnitude = std::strtod(digits_.c_str(), nullptr);
  // A sign on a zero magnitude is dropped, so a "-" over "0" still reads as 0.
  return negative_ && magnitude != 0 ? -magnitude : magnitude;
}

bool NumberModel::InRange() const {
  const auto v = Value();
  // When the limits cross, no non-empty value passes both tests.
  return !v || (*v >= minimum_ && *v <= maximum_);
}

std::string NumberModel::Format(double magnitude) const {
  char buffer[64];
  // Rounds to the decimal places and keeps trailing zeros: 3.14159 with two places gives "3.14",
  // and 3.1 gives "3.10".
  std::snprintf(buffer, sizeof buffer, "%.*f", decimalPlaces_, magnitude);
  return buffer;
}

WriteResult NumberModel::SetValue(std::optional<double> value) {
  if (!value) {
    negative_ = false;
    digits_.clear();
    caret_ = anchor_ = 0;
    return WriteResult::kAccepted;
  }
  if (!std::isfinite(*value)) return WriteResult::kNotANumber;
  const std::string digits = Format(std::fabs(*value));
  // The range test uses this rounded value, so 9.996 with a maximum of 10 and two places becomes
  // 10.00 and is accepted.
  const double rounded = std::strtod(digits.c_str(), nullptr) * (*value < 0 ? -1 : 1);
  const std::size_t point = digits.find('.');
  const int integerDigits = static_cast<int>(point == std::string::npos ? digits.size() : point);
  if (rounded < minimum_ || rounded > maximum_) return WriteResult::kOutOfRange;
  // With three integer places, 1234.5 has four integer digits and is refused; a lone "0" before
  // the point never counts, matching Fits.
  if (integerDigits > IntegerLimit() && !(integerDigits == 1 && digits[0] == '0')) {
    return WriteResult::kTooManyDigits;
  }
  // The sign comes from the rounded value, so -0.001 with two places is stored as positive "0.00".
  negative_ = rounded < 0;
  digits_ = digits;
  caret_ = anchor_ = static_cast<int>(digits_.size());
  return WriteResult::kAccepted;
}

WriteResult NumberModel::SetText(std::string_view utf8) {
  std::string text = NarrowNumber(utf8);
  const auto first = text.find_first_not_of(' ');
  // An empty or all-blank text empties the box.
  if (first == std::string::npos) return SetValue(std::nullopt);
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = false;
  // Only one leading sign is taken; a second sign fails the digit loop below.
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  if (text.empty()) return WriteResult::kNotANumber;
  bool point = false;
  bool digit = false;
  for (char& c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if ((c == decimalPoint_ || c == '.') && !point) {
      point = true;
      c = '.';
    } else {
      return WriteResult::kNotANumber;
    }
  }
  // A lone "." is refused; ".5" passes and reads as 0.5.
  if (!digit) return WriteResult::kNotANumber;
  const double magnitude = std::strtod(text.c_str(), nullptr);
  return SetValue(negative ? -magnitude : magnitude);
}

std::string NumberModel::Text() const {
  const auto v = Value();
  if (!v) return "";
  std::string text = PlainNumber(*v, decimalPlaces_);
  std::replace(text.begin(), text.end(), '.', decimalPoint_);
  return text;
}

std::string NumberModel::Display() const {
  std::string body = digits_;
  // Unlike Text, the raw buffer is shown, including trailing zeros and a bare trailing point.
  std::replace(body.begin(), body.end(), '.', decimalPoint_);
  return Decorate(body);
}

std::string NumberModel::Decorate(const std::string& body) const {
  if (!negative_) return body;
  switch (minus_) {
    case MinusStyle::kParentheses:
      return "(" + body + ")";
    case MinusStyle::kFront:
      return "-" + body;
    case MinusStyle::kBack:
      return body + "-";
  }
  return body;
}

std::string NumberModel::RestingDisplay() const {
  if (!grouping_) return Display();
  const std::size_t point = digits_.find('.');
  std::string integer = digits_.substr(0, point);
  std::string grouped;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    // A separator goes before every digit that starts a group of three counted from the right:
    // "1234567" becomes "1,234,567".
    if (i > 0 && (integer.size() - i) % 3 == 0) grouped += ',';
    grouped += integer[i];
  }
  // The group separator is '.' when the decimal point is ',', and ',' otherwise.
  const char separator = decimalPoint_ == ',' ? '.' : ',';
  std::replace(grouped.begin(), grouped.end(), ',', separator);
  if (point != std::string::npos) grouped += decimalPoint_ + digits_.substr(point + 1);
  return Decorate(grouped);
}

// ---- positions ----

int NumberModel::Prefix() const {
  // Parentheses and the front minus put one character before the digits; the back minus and the
  // closing bracket come after them and shift nothing.
  return negative_ && minus_ != MinusStyle::kBack ? 1 : 0;
}

int NumberModel::Length() const {
  return static_cast<int>(Display().size());
}

int NumberModel::ToDigits(int shown) const {
  // Clamping maps a click on the sign or past the closing bracket to the nearest buffer end: in
  // "(12)", shown 0 gives 0 and shown 4 gives 2.
  return std::clamp(shown - Prefix(), 0, static_cast<int>(digits_.size()));
}

int NumberModel::SelectionStart() const {
  return ToShown(std::min(caret_, anchor_));
}

int NumberModel::SelectionLength() const {
  return std::abs(caret_ - anchor_);
}

std::string NumberModel::SelectedText() const {
  // Returns buffer characters only, so a selection never includes the sign.
  std::string text = digits_.substr(static_cast<std::size_t>(std::min(caret_, anchor_)),
                                    static_cast<std::size_t>(SelectionLength()));
  std::replace(text.begin(), text.end(), '.', decimalPoint_);
  return text;
}

bool NumberModel::CaretInDecimals() const {
  const auto point = digits_.find('.');
  return point != std::string::npos && caret_ > static_cast<int>(point);
}

void NumberModel::MoveCaret(int position, bool extend) {
  caret_ = ToDigits(position);
  if (!extend) anchor_ = caret_;
}

void NumberModel::Select(int start, int length) {
  anchor_ = ToDigits(start);
  // A negative length counts as zero, and ToDigits keeps the end inside the buffer.
  caret_ = ToDigits(start + std::max(length, 0));
}

void NumberModel::Left(bool extend) {
  // Without extend, a selection collapses to its left edge and the caret does not move further.
  if (!extend && caret_ != anchor_) {
    caret_ = anchor_ = std::min(caret_, anchor_);
    return;
  }
  caret_ = std::max(caret_ - 1, 0);
  if (!extend) anchor_ = caret_;
}

void NumberModel::Right(bool extend) {
  // Without extend, a selection collapses to its right edge.
  if (!extend && caret_ != anchor_) {
    caret_ = anchor_ = std::max(caret_, anchor_);
    return;
  }
  caret_ = std::min(caret_ + 1, static_cast<int>(digits_.size()));
  if (!extend) anchor_ = caret_;
}

// ---- edits ----

void NumberModel::Restore(const Snapshot& s) {
  negative_ = s.negative;
  digits_ = s.digits;
  caret_ = s.caret;
  anchor_ = s.anchor;
}

int NumberModel::IntegerLimit() const {
  // Zero integer places means whatever the decimals leave of 15; with two decimals, 13.
  return integerPlaces_ > 0 ? integerPlaces_ : kMaxDigits - decimalPlaces_;
}

bool NumberModel::Fits() const {
  const auto point = digits_.find('.');
  const int integer = static_cast<int>(point == std::string::npos ? digits_.size() : point);
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits_.size() - point - 1);
  // A point is never allowed when there are no decimal places.
  if (point != std::string::npos && decimalPlaces_ == 0) return false;
  // A lone leading zero ("0.5") is no integer digit.
  const bool loneZero = integer == 1 && digits_[0] == '0';
  return (loneZero || integer <= IntegerLimit()) && decimals <= decimalPlaces_;
}

// Leading zeros go (one stays before the point or alone); a bare point gets its "0".
void NumberModel::Normalise() {
  // Moves every position past `at` by `by`, never below `at`; it keeps the caret on the same digit
  // after characters are inserted or removed ahead of it.
  const auto shift = [this](int at, int by) {
    if (caret_ > at) caret_ = std::max(caret_ + by, at);
    if (anchor_ > at) anchor_ = std::max(anchor_ + by, at);
  };
  std::size_t point = digits_.find('.');
  std::size_t integer = point == std::string::npos ? digits_.size() : point;
  std::size_t zeros = 0;
  while (zeros + 1 < integer && digits_[zeros] == '0') ++zeros;
  if (zeros > 0) {
    digits_.erase(0, zeros);
    shift(0, -static_cast<int>(zeros));
  }
  if (!digits_.empty() && digits_[0] == '.') {
    digits_.insert(digits_.begin(), '0');
    // shift(-1, 1) moves every position, because the new "0" goes before all of them: ".5" with
    // caret 1 becomes "0.5" with caret 2.
    shift(-1, 1);
  }
}

void NumberModel::RemoveSelection() {
  const int start = std::min(caret_, anchor_);
  digits_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionLength()));
  caret_ = anchor_ = start;
}

void NumberModel::AfterOperatorEdit() {
  Normalise();
  // With the zero clear action, an emptied box refills with "0" and the caret goes after it; the
  // sign stays until Commit.
  if (digits_.empty() && clear_ == ::tarvex::engine::ClearAction::kZero) {
    digits_ = "0";
    caret_ = anchor_ = 1;
  }
  if (digits_.empty() && clear_ == ::tarvex::engine::ClearAction::kNull && minus_ == MinusStyle::kBack) {
    caret_ = anchor_ = 0;
  }
}

EditResult NumberModel::TypeOne(char c) {
  if (IsDigit(c)) {
    if (caret_ != anchor_) RemoveSelection();
    auto at = static_cast<std::size_t>(caret_);
    // Overwrite never replaces the point; it writes the next digit after it.
    if (overwrite_ && at < digits_.size() && digits_[at] == '.') ++at;  // over the point
    if (overwrite_ && at < digits_.size()) {
      digits_[at] = c;
    } else {
      digits_.insert(at, 1, c);
    }
    caret_ = anchor_ = static_cast<int>(at) + 1;
    // TypeOne never restores anything itself; the caller (Type or TypeText) undoes a refused edit
    // with its Snapshot.
    Normalise();
    return Fits() ? EditResult::kDone : EditResult::kRefused;
  }
  if (c == decimalPoint_) {
    if (decimalPlaces_ == 0) return EditResult::kRefused;
    if (caret_ != anchor_) RemoveSelection();
    if (const auto point = digits_.find('.'); point != std::string::npos) {
      // A second point is never inserted; the caret jumps behind the existing point: "12.5" with
      // caret 1 gives caret 3.
      caret_ = anchor_ = static_cast<int>(point) + 1;
      return EditResult::kDone;
    }
    // Typing the point into an empty buffer gives "." and Normalise turns it into "0." with caret
    // 2.
    digits_.insert(static_cast<std::size_t>(caret_), 1, '.');
    anchor_ = ++caret_;
    Normalise();
    return Fits() ? EditResult::kDone : EditResult::kRefused;
  }
  if (c == '-' || c == '+') {
    // '-' toggles the sign and '+' forces it positive; when the sign would not change, the result
    // is kNone.
    const bool negative = c == '-' ? !negative_ : false;
    if (negative == negative_) return EditResult::kNone;
    negative_ = negative;
    return EditResult::kDone;
  }
  return EditResult::kRefused;
}

EditResult NumberModel::Type(char c) {
  const Snapshot before = Save();
  const EditResult result = TypeOne(c);
  if (result == EditResult::kRefused) {
    // A refused key leaves sign, buffer, caret and anchor exactly as they were; kNone skips
    // AfterOperatorEdit.
    Restore(before);
  } else if (result == EditResult::kDone) {
    AfterOperatorEdit();
  }
  return result;
}

EditResult NumberModel::TypeText(std::string_view ascii) {
  const Snapshot before = Save();
  EditResult result = EditResult::kNone;
  // Replacing a selection counts as a change even if the text adds nothing.
  if (caret_ != anchor_) {
    RemoveSelection();
    result = EditResult::kDone;
  }
  for (char c : ascii) {
    const EditResult one = TypeOne(c);
    // One refused character undoes the whole text, including the removed selection.
    if (one == EditResult::kRefused) {
      Restore(before);
      return EditResult::kRefused;
    }
    if (one == EditResult::kDone) result = EditResult::kDone;
  }
  Normalise();
  // The result is checked once more as a whole after the last Normalise.
  if (!Fits()) {
    Restore(before);
    return EditResult::kRefused;
  }
  if (result == EditResult::kDone) AfterOperatorEdit();
  return result;
}

EditResult NumberModel::DeleteSelection() {
  if (caret_ == anchor_) return EditResult::kNone;
  const Snapshot before = Save();
  RemoveSelection();
  Normalise();
  if (!Fits()) {  // "12.34" without the point could hold too many integer digits
    Restore(before);
    return EditResult::kRefused;
  }
  AfterOperatorEdit();
  return EditResult::kDone;
}

EditResult NumberModel::Backspace() {
  if (caret_ != anchor_) return DeleteSelection();
  // At the buffer start only the sign can go.
  if (caret_ == 0) {
    if (!negative_) return EditResult::kNone;
    negative_ = false;
    return EditResult::kDone;
  }
  // The character before the caret is selected and deleted through DeleteSelection: Backspace
  // after the "0" of "0.5" leaves ".5", which Normalise restores to "0.5".
  anchor_ = caret_ - 1;
  return DeleteSelection();
}

EditResult NumberModel::Delete() {
  if (caret_ != anchor_) return DeleteSelection();
  if (caret_ >= static_cast<int>(digits_.size())) {
    // At the end, Delete removes a sign drawn after the digits ("12-" or the ")" of parentheses);
    // a front minus sits before the caret and stays.
    if (!negative_ || minus_ == MinusStyle::kFront) return EditResult::kNone;
    negative_ = false;
    return EditResult::kDone;
  }
  anchor_ = caret_ + 1;
  return DeleteSelection();
}

void NumberModel::ClearAll() {
  negative_ = false;
  // The caret goes after the "0", or to position 0 when the box is empty.
  digits_ = clear_ == ::tarvex::engine::ClearAction::kZero ? "0" : "";
  caret_ = anchor_ = static_cast<int>(digits_.size());
}

void NumberModel::Commit() {
  if (digits_.empty()) {
    negative_ = false;
  } else {
    std::size_t point = digits_.find('.');
    if (decimalPlaces_ > 0) {
      if (point == std::string::npos) {
        point = digits_.size();
        digits_ += '.';
      }
      // Pads to exactly the decimal places: "12" with two places becomes "12." and gets two zeros,
      // giving "12.00".
      digits_.append(point + 1 + static_cast<std::size_t>(decimalPlaces_) - digits_.size(), '0');
    }
    // A sign on a zero value such as "-0.00" is dropped.
    if (negative_ && Value() == 0.0) negative_ = false;
  }
  caret_ = std::min(caret_, static_cast<int>(digits_.size()));
  anchor_ = std::min(anchor_, static_cast<int>(digits_.size()));
}

bool NumberModel::Spin(int direction, double increment, bool wrap) {
  // Crossed limits leave no value to step to.
  if (minimum_ > maximum_) return false;
  // An empty box steps from 0, and a value outside the range steps from the nearest limit.
  const double base = std::clamp(Value().value_or(0.0), minimum_, maximum_);
  double next = base + direction * increment;
  // Min 0, max 10, increment 3: from 9 up lands on 10; from 10 up wraps to 0, or is refused
  // without wrap.
  if (direction > 0 && next > maximum_) {
    if (base < maximum_) {
      next = maximum_;
    } else if (wrap) {
      next = minimum_;
    } else {
      return false;
    }
  } else if (direction < 0 && next < minimum_) {
    if (base > minimum_) {
      next = minimum_;
    } else if (wrap) {
      next = maximum_;
    } else {
      return false;
    }
  }
  const auto before = Value();
  if (SetValue(next) != WriteResult::kAccepted) return false;
  // Returns false when rounding leaves the value unchanged, e.g. an increment of 0.001 with two
  // places.
  return Value() != before;
}

}  // namespace tarvex::engine
