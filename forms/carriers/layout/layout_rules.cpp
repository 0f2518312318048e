/*
 * Implements the shared layout rules. Fit tables pick a size and a lift from a length. Readers
 * turn main-window controls into text, printing helpers place text through CarrierPage::X and ::Y,
 * and text helpers count characters from 1. The printing helpers leave the print control's
 * position and font as they set them, so callers set the face and size before each call.
 */
#include "forms/carriers/layout/layout_rules.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/text/text_value.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::carriers {

// Every test is checked, not just up to the first match. For example, kConsigneeNameTests with
// count 8 starts at 10, then Shorter(18) through Shorter(9) all hold and set 11 up to 16, and
// Shorter(7) fails, so the result is 16.
double FitSize(const FitTable& table, std::size_t count, double current) {
  double size = table.startSize > 0 ? table.startSize : current;
  for (const FitTest& test : table.tests) {
    bool holds = test.kind == FitTest::Kind::kShorter ? count < test.count : count > test.count;
    if (holds) size = test.size;
  }
  return size;
}

// The same walk as FitSize; with no test holding, the lift stays 0.
double FitLift(const FitTable& table, std::size_t count) {
  double lift = 0;
  for (const FitTest& test : table.tests) {
    bool holds = test.kind == FitTest::Kind::kShorter ? count < test.count : count > test.count;
    if (holds) lift = test.lift;
  }
  return lift;
}

void ApplyFit(CarrierPage& page, const FitTable& table, std::size_t count) {
  // An empty table leaves the font alone; otherwise the current size is what stays when no test
  // holds.
  if (table.startSize <= 0 && table.tests.empty()) return;
  page.printer.SetFontSize(FitSize(table, count, page.printer.FontSize()));
}

std::string RawText(const CarrierPage& page, std::string_view control) {
  return page.MainProperty(control);
}

std::string TrimmedText(const CarrierPage& page, std::string_view control) {
  return text::NullTrimmed(page.MainProperty(control));
}

bool Ticked(const CarrierPage& page, std::string_view control) {
  return page.MainProperty(control, "Value") == "1";
}

bool IsWhite(const CarrierPage& page, std::string_view control) {
  return page.MainProperty(control, "BackColor") == "16777215";  // &HFFFFFF
}

// The code and each row's column 0 are compared as numbers through TextValue. The row count is
// read from the grid's Rows property on each call, and rows are scanned from 0.
std::string MatchCode(const CarrierPage& page, std::string_view table, std::string_view code, int column) {
  auto cell = [&](int row, int col) {
    return page.MainProperty(table, "TextMatrix(" + std::to_string(row) + "," + std::to_string(col) + ")");
  };
  double wanted = text::TextValue(code);
  int rows = static_cast<int>(text::TextValue(page.MainProperty(table, "Rows")));
  for (int row = 0; row < rows; ++row) {
    if (text::TextValue(cell(row, 0)) == wanted) return cell(row, column);
  }
  return {};
}

void SetFont(CarrierPage& page, std::string_view face, double size) {
  // An empty face, or a size of 0 or less, leaves that part of the font unchanged.
  if (!face.empty()) page.printer.SetFontName(face);
  if (size > 0) page.printer.SetFontSize(size);
}

void PrintAt(CarrierPage& page, Coordinate column, Coordinate line, std::string_view text) {
  page.printer.SetCurrentX(page.X(column));
  page.printer.SetCurrentY(page.Y(line));
  page.printer.SetText(text);
}

void PrintCharacterBoxes(CarrierPage& page, const CharacterBoxes& boxes, std::string_view text) {
  page.printer.SetCurrentY(page.Y(boxes.line));
  // Stops at the shorter of the two spans; an index past the end of the text yields an empty
  // string for that box.
  for (std::size_t i = 0; i < boxes.columns.size() && i < boxes.characters.size(); ++i) {
    page.printer.SetCurrentX(page.X(boxes.columns[i]));
    page.printer.SetText(Characters(text, static_cast<std::size_t>(boxes.characters[i]), 1));
  }
}

// Loops over the larger of the character count and the box count. For example, three boxes, step
// -2 and "12345" put 5, 4 and 3 in boxes 0 to 2, then 2 at columns[2]-2 and 1 at columns[2]-4.
void PrintBoxesFromRight(CarrierPage& page, const BoxesFromRight& boxes, std::string_view text) {
  const std::size_t count = text::CharCount(text);
  const std::size_t n = std::max(count, boxes.columns.size());
  page.printer.SetCurrentY(page.Y(boxes.line));
  // With no boxes the loop never runs, so last is never taken from an empty span.
  for (std::size_t k = 0; k < n && !boxes.columns.empty(); ++k) {
    const std::size_t last = boxes.columns.size() - 1;
    const double column =
        k <= last ? boxes.columns[k] : boxes.columns[last] + boxes.overflowStep * static_cast<double>(k - last);
    const std::string character = k < count ? Characters(text, count - k, 1) : std::string(" ");
    // The skip applies only beyond the boxes; inside them the same character prints.
    if (k > last && character == boxes.undrawnOverflow) continue;
    page.printer.SetCurrentX(page.X(column));
    page.printer.SetText(character);
  }
}

void PrintBold(CarrierPage& page, Coordinate column, Coordinate line, std::string_view text) {
  // Bold is turned off after printing so that the following texts print normally.
  page.printer.SetFontBold(true);
  PrintAt(page, column, line, text);
  page.printer.SetFontBold(false);
}

void PrintMark(CarrierPage& page, Coordinate column, Coordinate line, std::string_view mark) {
  // Check1 is read on every call, so all marks on a page follow the same tick.
  PrintAt(page, column, line, Ticked(page, "Check1") ? " 〇" : mark);
}

void PrintRightAligned(CarrierPage& page, Coordinate column, Coordinate line, std::string_view text,
                       std::size_t width, bool fullWidth) {
  // The count is taken before any full-width conversion. For example, width 3 and "2" get two
  // blanks in front; at size 12 a full-width cell is 240 twips, so "1234" starts 240 twips left of
  // the column.
  std::size_t count = text::CharCount(text);
  std::string shown = count < width ? std::string(width - count, ' ') + std::string(text) : std::string(text);
  if (fullWidth) shown = text::FullWidthForPrint(shown);
  // A fixed-pitch face: a half-width character is half an em wide, a full-width one an em.
  double cell = page.printer.FontSize() * (fullWidth ? 20 : 10);
  double overflow = count > width ? static_cast<double>(count - width) * cell : 0;
  page.printer.SetCurrentX(page.X(column) - overflow);
  page.printer.SetCurrentY(page.Y(line));
  page.printer.SetText(shown);
}

std::string Characters(std::string_view text, std::size_t first, std::size_t count) {
  // A first of 0 gives an empty string; otherwise it becomes the 0-based index that Mid takes.
  if (first < 1) return {};
  return text::Mid(text, first - 1, count);
}

std::size_t Position(std::string_view text, std::string_view token) {
  std::size_t at = text.find(token);
  // An empty token gives 0 even though find would match at 0. The byte offset is turned into a
  // character position by counting the characters before it.
  if (token.empty() || at == std::string_view::npos) return 0;
  return text::CharCount(text.substr(0, at)) + 1;
}

AlignedText AlignByBytes(const ByteAlignment& rule, std::string_view raw, std::string_view trimmed) {
  // Counts the raw text's bytes but prints the trimmed text. With the sender's rule {18, 13, 9,
  // 10}, 10 bytes get 3 blanks at column 9, 15 bytes get none at column 9, and 18 bytes print
  // plain at column 10.
  std::size_t bytes = text::Cp932Length(raw);
  if (bytes >= rule.below) return {std::string(trimmed), rule.plainColumn};
  std::size_t blanks = bytes < rule.fill ? rule.fill - bytes : 0;
  return {std::string(blanks, ' ') + std::string(trimmed), rule.alignedColumn, true};
}

}  // namespace tarvex::carriers
