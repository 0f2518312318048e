/*
 * Holds the dialog's three code tables and converts between a designation string and the dialog's
 * state. ReadDesignationText converts the cleaned text to UTF-32, so each token is found and
 * measured in characters rather than bytes, and maps each code to a table row by number value
 * through FindCodeRow. ComposeDesignation writes the choices back as tokens in a fixed order.
 * HandlingLetter and the reader's letter scan both map row i to the letter 'A' + i, so the two
 * directions agree.
 */
#include "forms/designation/designation_text.h"

#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::designation {

// The blank before "/" is an ordinary blank; the one that opens "　０：００" is ideographic.
const std::array<CodeRow, 16> kTimeSlotRows{{
    {"00", "指定なし"},
    {"10", "１０：００～１２：００ /午前中"},
    {"11", "１１：００～１３：００ /午前中"},
    {"12", "１２：００～１４：００"},
    {"13", "１３：００～１５：００ /-"},
    {"14", "１４：００～１６：００"},
    {"15", "１５：００～１７：００ /-"},
    {"16", "１６：００～１８：００"},
    {"17", "１７：００～１９：００ /-"},
    {"18", "１８：００～２０：００"},
    {"19", "１９：００～２１：００ /-"},
    {"20", "２０：００～２２：００ /21"},
    {"21", "２１：００～２３：００ /-"},
    {"22", "２２：００～２４：００ /-"},
    {"06", "　０：００～１０：００ /-"},
    {"01", "午前中"},
}};

// Rows 7 and 8: three ordinary blanks, an ASCII "R-" and the Roman numerals Ⅰ and Ⅱ.
const std::array<CodeRow, 10> kServiceRows{{
    {"000", "陸便"},
    {"140", "クール(冷蔵)"},
    {"150", "クール(冷凍)"},
    {"141", "航空便(冷蔵)"},
    {"151", "航空便(冷凍)"},
    {"001", "飛脚スーパー便"},
    {"002", "飛脚即配便"},
    {"030", "航空便   (R-Ⅰ)"},
    {"031", "航空便   (R-Ⅱ)"},
    {"033", "飛脚ＴＯＰ便"},
}};

// Row 2: an ideographic blank, then an ASCII hyphen.
const std::array<CodeRow, 6> kHandlingRows{{
    {"A", "ワレモノ"},
    {"B", "食品/なまもの"},
    {"C", "精密機器　-"},
    {"D", "その他"},
    {"E", "ゴルフ"},
    {"F", "スキー"},
}};

namespace {

// Counted in UTF-32 characters: 4 year digits, 年, 2 month digits, 月, 2 day digits and 日 make 11.
constexpr std::size_t kDateLength = 11;  // "yyyy年mm月dd日"
constexpr std::size_t kYearDigits = 4;   // characters of the date before "年"
constexpr std::size_t kTimeSlotDigits = 2;
constexpr std::size_t kServiceDigits = 3;
constexpr std::size_t kCountDigits = 5;

std::string Utf8(std::u32string_view text) {
  return text::ToUtf8(text);
}

// The number value of the `count` characters after the token at `at`.
double ValueAfter(const std::u32string& s, std::size_t at, std::size_t tokenLength, std::size_t count) {
  // The digits start right after the token, and substr stops at the string's end. For "帯16種140",
  // "帯" is at 0, so from = 1 and "16" is read. A token that ends the string reads 0.
  const std::size_t from = at + tokenLength;
  return from >= s.size() ? 0.0 : text::TextValue(Utf8(std::u32string_view(s).substr(from, count)));
}

}  // namespace

// Compares number values, not texts, so "06" matches 6 and "000" matches 0; with equal values the
// upper row wins. A "帯" at the very end of the string reads 0 and so picks row 0, "00"; the value
// 6 picks row 14, "06".
std::optional<int> FindCodeRow(std::span<const CodeRow> rows, double code) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (text::TextValue(rows[i].code) == code) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Expects a row from 0 to 5: row 1 gives "B". This is the same letter that ReadDesignationText
// searches for.
std::string HandlingLetter(int row) {
  return std::string(1, static_cast<char>('A' + row));
}

ReadDesignation ReadDesignationText(std::string text) {
  ReadDesignation read;
  // The emptiness check is made after NullTrim's cleaning, so a text holding only what NullTrim
  // removes returns the all-default result.
  const std::string cleaned = text::NullTrim(text);
  if (cleaned.empty()) return read;
  // Without this conversion, find positions and substr lengths would count bytes, and the
  // multibyte tokens 年, 帯 and 種 would throw off the date and code offsets.
  const std::u32string s = text::ToUtf32(cleaned);

  read.cashOnDelivery = s.find(U"代引") != std::u32string::npos;

  // The date is anchored on the first "年": the year is taken as the 4 characters before it, and 11
  // characters are taken from there. substr stops at the string's end, so a truncated tail gives a
  // shorter date text. hasDate is set even when fewer than 4 characters precede "年".
  if (const std::size_t year = s.find(U'年'); year != std::u32string::npos) {
    read.hasDate = true;
    if (year >= kYearDigits) read.date = Utf8(std::u32string_view(s).substr(year - kYearDigits, kDateLength));
  }
  if (const std::size_t at = s.find(U'帯'); at != std::u32string::npos) {
    read.hasTimeSlot = true;
    read.timeSlotRow = FindCodeRow(kTimeSlotRows, ValueAfter(s, at, 1, kTimeSlotDigits));
  }
  if (const std::size_t at = s.find(U'種'); at != std::u32string::npos) {
    read.hasService = true;
    read.serviceRow = FindCodeRow(kServiceRows, ValueAfter(s, at, 1, kServiceDigits));
  }
  // The token is two characters long, so reading starts at at + 2 and takes up to 5 characters.
  // The closing ")" and whatever follows can fall inside those 5.
  if (const std::size_t at = s.find(U"数("); at != std::u32string::npos) {
    read.count = ValueAfter(s, at, 2, kCountDigits);
  }
  // Every letter A to F is searched across the whole string, not only where the composer puts it,
  // and a later letter overwrites an earlier one. A string holding both "B" and "D" gives row 3.
  for (int row = 0; row < static_cast<int>(kHandlingRows.size()); ++row) {
    if (s.find(static_cast<char32_t>(U'A' + row)) != std::u32string::npos) read.handlingRow = row;
  }
  return read;
}

// Joins the tokens with no separator and does not check them. Example: cash on delivery, time slot
// "16", handling row 1 and count 2 with text "2" give "代引帯16B数(2)". The count part uses countText
// and is left out when count is 0 or less.
std::string ComposeDesignation(const DesignationChoices& choices) {
  std::string s;
  if (choices.cashOnDelivery) s += "代引";
  if (choices.date) s += *choices.date;
  if (choices.timeSlot) s += "帯" + *choices.timeSlot;
  if (choices.service) s += "種" + *choices.service;
  if (choices.handlingRow) s += HandlingLetter(*choices.handlingRow);
  if (choices.count > 0) s += "数(" + choices.countText + ")";
  return s;
}

}  // namespace tarvex::designation
