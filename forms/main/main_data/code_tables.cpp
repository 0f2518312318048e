/*
 * Fills three two-column grids (code in column 0, text in column 1) from fixed tables and reads a
 * designation string against them. LoadCodeTables has to run before FindCodeRow, CodeText or
 * DecodeDesignation, which all find a row by the number value of its code, so "06" and "6" name
 * the same row. DecodeDesignation searches the text for each token and turns the digits after "帯"
 * and "種" into a code whose row gives the caption. The handling letter is read by row position, so
 * the handling table must keep A to F in rows 0 to 5.
 */
#include "forms/main/main_data/code_tables.h"

#include <array>
#include <utility>

#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::main_data {

namespace {

using CodeRow = std::pair<const char*, const char*>;

// The texts are exact: full-width digits and colon, "～" as the range mark, and in
// the service texts half-width parentheses.
constexpr std::array<CodeRow, 16> kTimeSlots{{
    {"00", "指定なし"},
    {"10", "１０：００～１２：００"},
    {"11", "１１：００～１３：００"},
    {"12", "１２：００～１４：００"},
    {"13", "１３：００～１５：００"},
    {"14", "１４：００～１６：００"},
    {"15", "１５：００～１７：００"},
    {"16", "１６：００～１８：００"},
    {"17", "１７：００～１９：００"},
    {"18", "１８：００～２０：００"},
    {"19", "１９：００～２１：００"},
    {"20", "２０：００～２２：００"},
    {"21", "２１：００～２３：００"},
    {"22", "２２：００～２４：００"},
    {"06", "　０：００～１０：００"},
    {"01", "午前中"},
}};

constexpr std::array<CodeRow, 10> kServices{{
    {"000", "陸便"},
    {"140", "クール(冷蔵)"},
    {"150", "クール(冷凍)"},
    {"141", "航空便(冷蔵)"},
    {"151", "航空便(冷凍)"},
    {"001", "飛脚スーパー便"},
    {"002", "飛脚即配便"},
    {"030", "航空便(Ｒ－Ⅰ)"},
    {"031", "航空便(Ｒ－Ⅱ)"},
    {"033", "飛脚ＴＯＰ便"},
}};

constexpr std::array<CodeRow, 6> kHandling{{
    {"A", "ワレモノ"},
    {"B", "食品/なまもの"},
    {"C", "精密機器"},
    {"D", "その他"},
    {"E", "ゴルフ"},
    {"F", "スキー"},
}};

constexpr std::size_t kDateLength = 11;  // "yyyy年mm月dd日"
constexpr std::size_t kYearDigits = 4;   // characters of the date before "年"
constexpr std::size_t kTimeSlotDigits = 2;
constexpr std::size_t kServiceDigits = 3;
constexpr std::size_t kCountDigits = 4;
constexpr double kMaxPackageCount = 999;  // the range of kzTovel2

// Sets the shape before any text so that every SetTextMatrix index lies inside the grid; whatever
// the grid held before is replaced wholesale.
template <std::size_t N>
void Fill(grid::Grid& table, const std::array<CodeRow, N>& rows) {
  table.SetCols(2);
  table.SetRows(static_cast<int>(N));
  table.SetFixedRows(0);
  table.SetFixedCols(0);
  for (std::size_t i = 0; i < N; ++i) {
    table.SetTextMatrix(static_cast<int>(i), 0, rows[i].first);
    table.SetTextMatrix(static_cast<int>(i), 1, rows[i].second);
  }
}

// The text of the table's row whose code has the number the characters after `token` begin with.
std::string Lookup(const std::u32string& s, std::u32string_view token, std::size_t digits,
                   const grid::Grid& table) {
  // Only the first occurrence of the token is read.
  std::size_t p = s.find(token);
  if (p == std::u32string::npos) return {};
  // The find above puts p plus the token within the text, so substr cannot throw; it clamps when
  // fewer than `digits` characters follow, so a trailing "帯1" gives the code "1".
  std::string code = text::ToUtf8(std::u32string_view(s).substr(p + token.size(), digits));
  // Codes match by number value: "帯06" gives 6 and finds the row "06", the text beginning at zero
  // o'clock.
  int row = FindCodeRow(table, text::TextValue(code));
  return row < 0 ? std::string() : std::string(table.TextMatrix(row, 1));
}

}  // namespace

void LoadCodeTables(grid::Grid& timeSlots, grid::Grid& services, grid::Grid& handling) {
  Fill(timeSlots, kTimeSlots);
  // Only the time-slot table is sized to its content.
  timeSlots.AutoSize(0, 1);
  Fill(services, kServices);
  Fill(handling, kHandling);
}

int FindCodeRow(const grid::Grid& table, double code) {
  // Scans from the top, so the first row with an equal value wins.
  for (int row = 0; row < table.Rows(); ++row) {
    if (text::TextValue(table.TextMatrix(row, 0)) == code) return row;
  }
  return -1;
}

std::string CodeText(const grid::Grid& table, std::string_view code) {
  int row = FindCodeRow(table, text::TextValue(code));
  return row < 0 ? std::string() : std::string(table.TextMatrix(row, 1));
}

DecodedDesignation DecodeDesignation(std::string_view text, const grid::Grid& timeSlots,
                                     const grid::Grid& services, const grid::Grid& handling) {
  DecodedDesignation result;
  // Held as UTF-32 so that find, substr and kDateLength count characters, not UTF-8 bytes.
  const std::u32string s = text::ToUtf32(text);
  // Date, time slot and service are read only from text that is not blank after trimming; the
  // handling letter and the count below are read in every case.
  if (!text::NullTrimmed(text).empty()) {
    std::size_t year = s.find(U'年');
    if (year != std::u32string::npos) {
      // A "年" too near the start leaves no room for the year: the date then begins the text.
      std::size_t first = year >= kYearDigits ? year - kYearDigits : 0;
      // substr stops at the end of the text, so a short text gives a short date.
      result.date = text::ToUtf8(std::u32string_view(s).substr(first, kDateLength));
    }
    result.timeSlot = Lookup(s, U"帯", kTimeSlotDigits, timeSlots);
    result.service = Lookup(s, U"種", kServiceDigits, services);
  }
  // When several letters occur, the one latest in the alphabet wins.
  for (int row = 0; row < 6; ++row) {
    // Only ASCII capitals count, anywhere in the text.
    if (s.find(static_cast<char32_t>(U'A' + row)) != std::u32string::npos)
      result.handling = handling.TextMatrix(row, 1);
  }
  std::size_t count = s.find(U"数(");
  if (count != std::u32string::npos) {
    result.packageCount = 1;
    // Skips the two characters of "数(" and reads up to four: "数(12)" reads "12)", which gives 12.
    double value = text::TextValue(text::ToUtf8(std::u32string_view(s).substr(count + 2, kCountDigits)));
    // Zero, a negative count or one above 999 leaves the 1 set above.
    if (value > 0 && value <= kMaxPackageCount) result.packageCount = value;
  }
  return result;
}

}  // namespace tarvex::main_data
