/*
 * Prints the shipment parts of a waybill other than the parties: goods lines, the creation date,
 * the delivery date read from the designation, and carrier marks. Code marks find a token in the
 * designation, read the code after it and match it in a main-window table, and then every MarkRow
 * whose blank-separated codes hold that code acts. Letter marks act on the rows whose letter
 * appears anywhere in the designation. Act chooses between a question, a message and a mark, and
 * DrawMark sets the row's face and size just before it prints.
 */
#include "forms/carriers/layout/shipment_fields.h"

#include <optional>
#include <string>

#include "forms/carriers/layout/layout_rules.h"
#include "platform/desktop/desktop.h"
#include "platform/text/era.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::carriers {

namespace {

// Splits on single blanks and compares whole codes: "01 10 11" holds "10" but not "1", and an
// empty list holds nothing.
bool HoldsCode(std::string_view codes, std::string_view code) {
  while (!codes.empty()) {
    std::size_t end = codes.find(' ');
    if (codes.substr(0, end) == code) return true;
    if (end == std::string_view::npos) break;
    codes.remove_prefix(end + 1);
  }
  return false;
}

// Only the first "{code}" is replaced; a message without it shows unchanged.
std::string WithCode(std::string_view message, std::string_view code) {
  std::string text(message);
  constexpr std::string_view kCode = "{code}";
  if (std::size_t at = text.find(kCode); at != std::string::npos) text.replace(at, kCode.size(), code);
  return text;
}

// A row's mark, or one of its answers' marks, in the row's face.
void DrawMark(CarrierPage& page, const MarkRow& row, const AnswerMark& mark) {
  SetFont(page, row.face, mark.size);
  if (row.plain) {
    PrintAt(page, mark.column, mark.line, mark.mark);
  } else {
    PrintMark(page, mark.column, mark.line, mark.mark);
  }
}

void Act(CarrierPage& page, const MarkRow& row, std::string_view code, std::string_view designation,
         std::string_view messageTitle) {
  // The collect gates run first, so a question row that is gated out is never asked.
  const bool collect = Contains(designation, "代引");
  if ((row.unlessCollect && collect) || (row.onlyCollect && !collect)) return;
  if (!row.question.empty()) {
    const desktop::Answer answer =
        desktop::MsgBox(row.question, desktop::Buttons::YesNoCancel, messageTitle, row.questionDefault);
    // Cancel, or any answer other than Yes or No, draws nothing.
    if (answer != desktop::Answer::Yes && answer != desktop::Answer::No) return;
    DrawMark(page, row, answer == desktop::Answer::Yes ? row.onYes : row.onNo);
    return;
  }
  if (!row.message.empty()) {
    // With dialogPassOnly the message shows only when Pass() is 0, so the other builds do not
    // repeat it.
    if (row.dialogPassOnly && page.printer.Pass() != 0) return;
    desktop::MsgBox(WithCode(row.message, code), desktop::Buttons::Ok, messageTitle);
    return;
  }
  // A row without a question or a message draws its own mark, place and size as one AnswerMark.
  DrawMark(page, row, {row.mark, row.column, row.line, row.size});
}

}  // namespace

void PrintGoodsLines(CarrierPage& page, const GoodsLines& goods, int count, bool feeLines) {
  SetFont(page, goods.face, goods.size);
  const double shift = TrimmedText(page, "kzText20").empty() ? goods.emptyFifthShift : 0;
  for (int k = 1; k <= count; ++k) {
    std::string box = "kzText" + std::to_string(15 + k);
    // A skipped line or a fee line keeps its k in the line formula, so the lines after it keep
    // their places.
    if (goods.skipMarks && !IsWhite(page, box)) continue;
    std::string raw = RawText(page, box);
    if (Contains(raw, "送料") && !feeLines) continue;
    // The fit is chosen by the character count of the raw text, even when the trimmed text prints.
    ApplyFit(page, goods.fit, text::CharCount(raw));
    PrintAt(page, goods.column, goods.firstLine + goods.spacing * (k - 1) + shift,
            goods.asTyped ? raw : TrimmedText(page, box));
  }
}

std::string EraYearText(std::string_view date) {
  std::optional<int> year = text::EraYearOfText(date);
  if (!year) return {};
  // Two places, a blank in front of a one-digit year (an era year is never below 1).
  return text::FullWidthForPrint(text::Right("  " + std::to_string(*year), 2));
}

void PrintCreationDate(CarrierPage& page, const CreationDate& date) {
  if (!Ticked(page, "Check2")) return;
  std::string text = RawText(page, "kzDate1");
  // Positions are 1-based in "yyyy年mm月dd日": the year is at 1–4, the month at 6–7 and the day at
  // 9–10.
  if (!date.withYear) {
    SetFont(page, date.face, date.size);
  } else if (page.MainProperty("Check3", "Value") == "0") {
    SetFont(page, date.face, date.yearSize > 0 ? date.yearSize : date.size);
    PrintAt(page, date.yearColumn, date.yearLine > 0 ? date.yearLine : date.line,
            text::FullWidthForPrint(Characters(text, 1, 4)));
    // Unless dayInYearSize is set, the month and day go back to the date's size after a year
    // printed in yearSize.
    if (!date.dayInYearSize) SetFont(page, {}, date.size);
  } else {
    SetFont(page, date.face, date.size);
    PrintAt(page, date.eraYearColumn, date.line, EraYearText(text));
  }
  PrintAt(page, date.monthColumn, date.line, text::FullWidthForPrint(Characters(text, 6, 2)));
  PrintAt(page, date.dayColumn, date.line, text::FullWidthForPrint(Characters(text, 9, 2)));
}

void PrintDeliveryDate(CarrierPage& page, const DeliveryDate& date, std::string_view designation) {
  std::size_t p = Position(designation, "年");
  // Position gives 0 when "年" is absent, so no font is set and nothing prints.
  if (p == 0) return;
  SetFont(page, date.face, date.size);
  auto shown = [&](std::size_t first) {
    const std::string part = Characters(designation, first, 2);
    return date.asWritten ? text::TrimBlanks(part) : text::FullWidthForPrint(part);
  };
  // With "年" at p, the month is read from p+1 and the day from p+4, skipping p+3: "年03月15日" gives
  // "03" and "15".
  PrintAt(page, date.monthColumn, date.line, shown(p + 1));
  PrintAt(page, date.dayColumn, date.line, shown(p + 4));
}

std::string DesignationCode(const CarrierPage& page, std::string_view designation, std::string_view token,
                            std::size_t digits, std::string_view table, int column) {
  std::size_t p = Position(designation, token);
  // A missing token gives "" without reading the table.
  if (p == 0) return {};
  return MatchCode(page, table, Characters(designation, p + 1, digits), column);
}

void PrintCodeMarks(CarrierPage& page, const CodeMarks& marks, std::string_view designation) {
  if (!Contains(designation, marks.token)) return;
  // The size is set whenever the token is present, even when no code then matches.
  if (marks.size > 0) page.printer.SetFontSize(marks.size);
  std::string code = DesignationCode(page, designation, marks.token, marks.digits, marks.table);
  if (code.empty()) return;
  for (const MarkRow& row : marks.rows) {
    if (HoldsCode(row.codes, code)) Act(page, row, code, designation, marks.messageTitle);
  }
}

void PrintLetterMarks(CarrierPage& page, std::span<const MarkRow> rows, std::string_view designation,
                      std::string_view messageTitle) {
  for (const MarkRow& row : rows) {
    // A row acts when its letter appears anywhere in the designation, or when it has no letter;
    // each acting row passes its letter as the code for "{code}".
    if (row.codes.empty() || Contains(designation, row.codes)) Act(page, row, row.codes, designation, messageTitle);
  }
}

}  // namespace tarvex::carriers
