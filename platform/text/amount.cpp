#include "platform/text/amount.h"

#include <atomic>

#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::text {

namespace {

std::atomic<void (*)()> beepHandler{nullptr};

using U32 = std::u32string;

U32 TrimRight(const U32& s) {
  std::size_t last = s.find_last_not_of(U' ');
  return last == U32::npos ? U32() : s.substr(0, last + 1);
}
U32 Trim(const U32& s) {
  U32 r = TrimRight(s);
  std::size_t first = r.find_first_not_of(U' ');
  return first == U32::npos ? U32() : r.substr(first);
}

// Right-aligns in a field of `width`: a shorter text is padded on the left; a
// longer one is kept whole, so an amount is never cut.
U32 AlignRight(const U32& s, std::size_t width) {
  return s.size() >= width ? s : U32(width - s.size(), U' ') + s;
}

// The work field of the original: the text right-aligned in 100 blanks, where a
// longer text keeps its leftmost 100 characters.
U32 WorkField(const U32& s) {
  constexpr std::size_t kWork = 100;
  return s.size() >= kWork ? s.substr(0, kWork) : U32(kWork - s.size(), U' ') + s;
}

double ValueOf(const U32& s) { return TextValue(ToUtf8(s)); }

bool Has(std::string_view options, std::string_view mark) { return options.find(mark) != std::string_view::npos; }

U32 NullTrimmed32(U32 s) {
  for (char32_t& c : s) {
    if (c == 0) c = U' ';
  }
  return TrimRight(s);
}

// Groups a non-zero amount in threes.
U32 Grouped(const U32& text) {
  U32 work = WorkField(NullTrimmed32(text));
  U32 grouped;
  std::size_t d = 0;
  std::size_t point = work.find(U'.');
  if (point != U32::npos) {
    grouped = work.substr(point, 20);
    d = work.size() - point;
  }
  // Positions below are 1-based, as the field is laid out.
  for (std::size_t n = work.size() - d; n >= 3; n -= 3) {
    grouped = U',' + work.substr(n - 3, 3) + grouped;
  }
  for (char32_t& c : grouped) {
    if (c != U',' && c != U' ') break;
    c = U' ';
  }
  U32 trimmed = Trim(grouped);
  if (trimmed.rfind(U"-,", 0) == 0) {
    std::size_t at = grouped.find(U"-,");
    grouped.replace(at, 2, U" -");
  }
  return Trim(grouped);
}

}  // namespace

void SetAmountErrorBeep(void (*beep)()) { beepHandler = beep; }

std::string FormatAmount(std::string& text, std::int16_t& width, std::string_view options) {
  U32 t = ToUtf32(text);
  // A leading "\" and then a leading "/" are marks, not part of the amount.
  for (char32_t mark : {U'\\', U'/'}) {
    U32 cleaned = NullTrimmed32(t);
    if (!cleaned.empty() && cleaned.front() == mark) t = NullTrimmed32(t.substr(1));
  }

  double value = ValueOf(t);
  U32 result;
  if (value != 0) {
    if (!Has(options, ",")) {
      // Nothing but grouping formats a non-zero amount; the text stays as it is.
      text = ToUtf8(t);
      return text;
    }
    U32 grouped = Grouped(t);
    if (width <= 0) width = static_cast<std::int16_t>(t.size());
    result = AlignRight(grouped, static_cast<std::size_t>(width));
  } else {
    if (width < 0) {
      // A zero amount cannot be laid into a negative width.
      if (auto beep = beepHandler.load()) beep();
      text = ToUtf8(t);
      return text;
    }
    std::size_t field = static_cast<std::size_t>(width);
    result = Has(options, "0") ? U32(field, U' ') : AlignRight(U"0", field);
  }

  std::size_t field = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (Has(options, "ABS") && ValueOf(result) < 0) {
    result = AlignRight(Trim(result).substr(1, 100), field);
  }
  for (std::string_view mark : {std::string_view("▲"), std::string_view("△")}) {
    if (Has(options, mark) && ValueOf(result) < 0) {
      result = AlignRight(ToUtf32(mark) + Trim(result).substr(1, 20), field);
    }
  }
  if (Has(options, "\\")) {
    result = AlignRight(U'\\' + Trim(result), field);
  }
  // The trailing "-" finds room only where the field ends in padding.
  if (Has(options, "_") && !result.empty() && result.back() == U' ') {
    result = AlignRight(TrimRight(result) + U'-', field);
  }
  text = ToUtf8(result);
  return text;
}

}  // namespace tarvex::text
