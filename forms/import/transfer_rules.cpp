/*
 * Turns one work-grid cell into the text a batch-list column gets under each field rule: postcodes
 * get a dash, copies a count of at least 1, amounts whole yen, dates a year-month-day token and
 * time slots a slot token. IsHeaderWord recognises caption words in a file's first row.
 * CleanAmountCell's result is written back into the work grid and then passed to AmountText, so
 * the two run in that order. Numbers go through text::TextValue and come back through
 * forms::NumberText.
 */
#include "forms/import/transfer_rules.h"

#include <cmath>

#include "platform/forms/property_text.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::import {

namespace {

constexpr int kPostcodeLength = 7;
// A built token whose leading number is below this gives no date.
constexpr double kFirstYear = 1900;
// Hours are accepted while above 0 and below this, so 24 passes and 25 does not.
constexpr double kHoursEnd = 25;
constexpr char kUnknownYear[] = "9999";
constexpr char kMorning[] = "午前中";
constexpr char kMorningSlot[] = "帯01";
constexpr char kSlotMark[] = "帯";

std::string NarrowTrimmed(std::string_view text) {
  return text::NullTrimmed(text::Narrow(text));
}

std::string NumberTextOf(std::string_view text) {
  return forms::NumberText(text::TextValue(text));
}

// Month or day: the number text of the characters, two digits at least, the last two kept.
std::string TwoDigits(std::string_view text) {
  // A "0" is put in front and the last two characters kept: a number text "7" gives "07", and
  // "123" gives "23".
  std::string digits = "0" + NumberTextOf(text);
  return digits.substr(digits.size() - 2);
}

// The two characters after the byte offset `at` of a separator `mark`.
std::string TwoAfter(std::string_view text, std::size_t at, std::string_view mark) {
  return text::Left(text.substr(at + mark.size()), 2);
}

std::size_t Count(std::string_view text, std::string_view mark) {
  std::size_t count = 0;
  // The search resumes after each found mark, so occurrences are counted without overlap.
  for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + mark.size())) {
    ++count;
  }
  return count;
}

}  // namespace

std::string PostcodeText(std::string_view cell) {
  std::string postcode = NarrowTrimmed(cell);
  // The length test uses the narrowed, trimmed text, but the dash goes between the first three and
  // next four characters of the cell as given, which is narrowed and trimmed again afterwards:
  // "1234567" becomes "123-4567".
  if (text::CharCount(postcode) == kPostcodeLength) {
    postcode = NarrowTrimmed(text::Left(cell, 3) + "-" + text::Mid(cell, 3, 4));
  }
  return postcode;
}

std::string CopiesText(std::string_view cell, bool mapped, bool oneCopy) {
  std::string copies;
  if (oneCopy) {
    copies = "1";
  } else if (mapped) {
    copies = NumberTextOf(text::Narrow(cell));
  }
  // Any count below 1, such as "0" or "-2", becomes "1", as does an unmapped copies box when one
  // copy is not forced.
  if (text::TextValue(copies) < 1) copies = "1";
  return copies;
}

std::string CleanAmountCell(std::string_view cell) {
  std::string amount = text::TrimBlanks(NarrowTrimmed(cell));
  // Without a comma or backslash, the trimmed text is the whole result.
  if (amount.find_first_of(",\\") == std::string::npos) return amount;
  for (char& c : amount) {
    if (c == '\\') c = ' ';
  }
  // Every comma is removed except one in the first place, which becomes a blank; each pass
  // searches from the start again, so ",1,500" ends as " 1500".
  for (std::size_t comma = amount.find(','); comma != std::string::npos; comma = amount.find(',')) {
    if (comma == 0) {
      amount[0] = ' ';
    } else {
      amount.erase(comma, 1);
    }
  }
  return amount;
}

std::string AmountText(std::string_view cleanedCell) {
  // The amount is rounded down to whole yen, and a negative amount gives an empty text.
  const double yen = std::floor(text::TextValue(text::TrimBlanks(cleanedCell)));
  return yen < 0 ? std::string() : forms::NumberText(yen);
}

std::string DateToken(std::string_view text) {
  constexpr std::string_view kSlash = "/";
  constexpr std::string_view kYear = "年";
  constexpr std::string_view kMonth = "月";
  constexpr std::string_view kDay = "日";
  std::string year;
  std::string month;
  std::string day;
  const std::size_t slashes = Count(text, kSlash);
  // With one slash the year is unknown, the month comes from the text's leading number and the day
  // from the two characters after the slash.
  if (slashes == 1) {
    year = kUnknownYear;
    month = TwoDigits(text);
    day = TwoDigits(TwoAfter(text, text.find(kSlash), kSlash));
  } else if (slashes > 1) {
    // With two or more slashes the year is the first four characters, the month follows the first
    // slash and the day follows the last.
    year = text::Left(text, 4);
    month = TwoDigits(TwoAfter(text, text.find(kSlash), kSlash));
    day = TwoDigits(TwoAfter(text, text.rfind(kSlash), kSlash));
  } else if (text.find(kMonth) != std::string_view::npos && text.find(kDay) != std::string_view::npos) {
    const std::size_t yearMark = text.find(kYear);
    if (yearMark != std::string_view::npos) {
      year = text::Left(text, 4);
      month = TwoDigits(TwoAfter(text, yearMark, kYear));
    } else {
      year = kUnknownYear;
      month = TwoDigits(text);
    }
    day = TwoDigits(TwoAfter(text, text.rfind(kMonth), kMonth));
  } else {
    return {};
  }
  std::string token = year + "年" + month + "月" + day + "日";
  // A two-digit year or an era name gives no date at all.
  if (text::TextValue(token) < kFirstYear) return {};
  return token;
}

std::string TimeSlotToken(std::string_view text) {
  // Any text containing the morning word gives slot 01, whatever numbers it holds.
  if (text.find(kMorning) != std::string_view::npos) return kMorningSlot;
  const double hour = text::TextValue(text);
  // An hour of 14 gives the slot mark followed by "14".
  if (hour > 0 && hour < kHoursEnd) return kSlotMark + forms::NumberText(hour);
  return {};
}

bool IsHeaderWord(std::string_view cell) {
  // The whole cell must equal one of these words; a cell that only contains one does not count.
  for (std::string_view word : {"郵便番号", "住所", "氏名", "名前", "TEL", "電話", "電話番号", "金額"}) {
    if (cell == word) return true;
  }
  return false;
}

}  // namespace tarvex::import
