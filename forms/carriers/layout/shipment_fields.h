#pragma once

#include <span>
#include <string_view>

#include "forms/carriers/layout/carrier_page.h"
#include "forms/carriers/layout/layout_rules.h"

// The shipment fields a waybill prints besides the two parties: goods lines, the
// creation date, the delivery date of the designation, and the carrier marks the
// designation's codes and letters call for. Each is a table walked here.
namespace tarvex::carriers {

// Goods lines 1 to `count` (boxes kzText16 on), line k on layout line
// firstLine + spacing × (k - 1), all of them `emptyFifthShift` lines lower when goods line
// 5 is empty. A box with the skip mark (any back colour but white) leaves its line empty;
// a line holding "送料" prints only when `feeLines`. Before each line it prints, `fit`
// sizes it by its length as typed; a size it sets stays for the lines after it.
struct GoodsLines {
  std::string_view face;
  double size;
  double column;
  double firstLine;
  double spacing = 1;
  double emptyFifthShift = 0;
  FitTable fit = {};
  bool asTyped = false;  // the box's text as it stands, else cleaned
  bool skipMarks = true;  // false: every line prints, whatever its box's back colour
};
void PrintGoodsLines(CarrierPage& page, const GoodsLines& goods, int count, bool feeLines);

// The creation date (kzDate1, "yyyy年mm月dd日"), when Check2 is ticked, full-width: the
// year in four digits when Check3 is not ticked, else the year of its era in two places.
// The four-digit year may stand on its own line and in its own size (0: the date's); the
// month and day may take the size of the year printed, or the date may have no year.
struct CreationDate {
  std::string_view face;
  double size;
  double line;
  double yearColumn;
  double eraYearColumn;
  double monthColumn;
  double dayColumn;
  double yearLine = 0;
  double yearSize = 0;
  bool withYear = true;
  bool dayInYearSize = false;
};
void PrintCreationDate(CarrierPage& page, const CreationDate& date);
// The era year in two places, full-width ("２２", "　６"); "" for a date that is not real.
std::string EraYearText(std::string_view date);

// The month and day of the designation's date (the characters after its "年"),
// full-width, or as the designation writes them with the blanks at either end trimmed.
struct DeliveryDate {
  std::string_view face;
  double size;
  Coordinate line;
  Coordinate monthColumn;
  Coordinate dayColumn;
  bool asWritten = false;
};
void PrintDeliveryDate(CarrierPage& page, const DeliveryDate& date, std::string_view designation);

// What one answer to a question row prints: its mark at its place, in its size (0: the
// size in effect).
struct AnswerMark {
  std::string_view mark;
  Coordinate column = 0;
  Coordinate line = 0;
  double size = 0;
};

// A carrier mark the designation calls for. `codes` are blank-separated codes (or a
// handling letter); a row with a message shows it (OK only, "{code}" standing for the
// code) instead of drawing a mark.
struct MarkRow {
  std::string_view codes;
  std::string_view mark;
  Coordinate column = 0;
  Coordinate line = 0;
  double size = 0;             // set before the mark when above 0
  bool unlessCollect = false;  // left out when the designation holds "代引"
  bool onlyCollect = false;    // only when the designation holds "代引"
  // A row that prints its mark as a plain text in `face` (when set): never " 〇".
  std::string_view face = {};
  bool plain = false;
  std::string_view message = {};
  bool dialogPassOnly = false;  // the message shows only while the printer dialog pass builds
  // A question row asks `question` instead (Yes, No and Cancel, `questionDefault` the
  // default button) at every build and prints the mark of the answer; Cancel, nothing.
  std::string_view question = {};
  int questionDefault = 1;
  AnswerMark onYes = {};
  AnswerMark onNo = {};
};

// A token followed by a code of `digits` characters, looked up in a code table of the
// main window (the first row of equal number value); every row whose codes hold the
// matched code then acts, in order. `size` is set when the token is present.
struct CodeMarks {
  std::string_view token;
  std::size_t digits;
  std::string_view table;
  double size;
  std::span<const MarkRow> rows;
  std::string_view messageTitle;
};
void PrintCodeMarks(CarrierPage& page, const CodeMarks& marks, std::string_view designation);

// The code after the designation's `token` (`digits` characters, read by number value),
// looked up in a code table of the main window as MatchCode does: the text in `column`
// of the first matching row; "" without the token or a matching row.
std::string DesignationCode(const CarrierPage& page, std::string_view designation, std::string_view token,
                            std::size_t digits, std::string_view table, int column = 0);

// Handling letters: each row whose letter the designation holds acts; a row without a
// letter acts on every build.
void PrintLetterMarks(CarrierPage& page, std::span<const MarkRow> rows, std::string_view designation,
                      std::string_view messageTitle);

}  // namespace tarvex::carriers
