#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "forms/carriers/layout/carrier_page.h"

// The rules the waybill layouts share. A layout is a set of tables (positions in layout
// columns and lines, faces, sizes, sizing thresholds); these functions are the one piece
// of code that walks them. Every position goes through CarrierPage::X and ::Y, so the
// form's offsets move every text.
namespace tarvex::carriers {

inline constexpr std::string_view kGothic = "ＭＳ ゴシック";
inline constexpr std::string_view kPGothic = "ＭＳ Ｐゴシック";

// --- fit-by-length sizing ---
// A size chosen from the length of a line. Every test that holds sets its size, in the
// table's order, so among the tests that hold the last one wins; when none holds the
// size before the table stays. A start size above 0 is set first. A test may also lift
// the line by twips (negative: up); the lift of the last test that holds applies.
struct FitTest {
  enum class Kind { kShorter, kLonger };
  Kind kind;
  std::size_t count;
  double size;
  double lift = 0;
};
struct FitTable {
  double startSize = 0;
  std::span<const FitTest> tests;
};
inline constexpr FitTest Shorter(std::size_t count, double size, double lift = 0) {
  return {FitTest::Kind::kShorter, count, size, lift};
}
inline constexpr FitTest Longer(std::size_t count, double size) {
  return {FitTest::Kind::kLonger, count, size};
}

// The size the table gives a line of `count` characters when `current` is in effect.
double FitSize(const FitTable& table, std::size_t count, double current);
// The twips the table lifts a line of `count` characters by.
double FitLift(const FitTable& table, std::size_t count);
// Sets the print control's size by the table; nothing when the table is empty.
void ApplyFit(CarrierPage& page, const FitTable& table, std::size_t count);

// --- reading the main window ---
// A main-window box's text as it stands, and cleaned (NUL to blank, trailing blanks gone).
std::string RawText(const CarrierPage& page, std::string_view control);
std::string TrimmedText(const CarrierPage& page, std::string_view control);
// Whether a check box is ticked (value 1).
bool Ticked(const CarrierPage& page, std::string_view control);
// Whether a box's back colour is exactly white: a goods line without the skip mark.
bool IsWhite(const CarrierPage& page, std::string_view control);
// The text in `column` of the first row of a code table (a grid of the main window)
// whose column 0 has the number value of `code`: the code as the table writes it, or
// with column 1 the row's text (a time slot's hours); "" when no row has that value.
std::string MatchCode(const CarrierPage& page, std::string_view table, std::string_view code, int column = 0);

// --- printing ---
void SetFont(CarrierPage& page, std::string_view face, double size);
// Sets both positions, then prints; an empty text draws nothing.
void PrintAt(CarrierPage& page, Coordinate column, Coordinate line, std::string_view text);

// One character per box: character characters[i] (from 1) of `text` at columns[i], all on
// one line. A character beyond the end of the text leaves its box empty.
struct CharacterBoxes {
  std::span<const double> columns;
  std::span<const int> characters;
  double line;
};
void PrintCharacterBoxes(CarrierPage& page, const CharacterBoxes& boxes, std::string_view text);

// Boxes filled from the right: the text's last character in boxes.columns[0], the one
// before it in the next box to the left, and so on; boxes left over get a blank. A text
// longer than the boxes is printed whole: each further character `overflowStep` columns
// left of the one before (negative), except `undrawnOverflow`, which is never drawn left
// of the boxes (a yen sign before an amount that fills them).
struct BoxesFromRight {
  std::span<const double> columns;  // right to left
  double line;
  double overflowStep;
  std::string_view undrawnOverflow = {};
};
void PrintBoxesFromRight(CarrierPage& page, const BoxesFromRight& boxes, std::string_view text);

// A text in bold, with bold switched off after it (the user-defined tick mark U+E000).
void PrintBold(CarrierPage& page, Coordinate column, Coordinate line, std::string_view text);

// A carrier mark ("●午前"), drawn as " 〇" when the main window's Check1 is ticked.
void PrintMark(CarrierPage& page, Coordinate column, Coordinate line, std::string_view mark);

// A text right-aligned in a fixed-pitch field of `width` characters that begins at
// `column`: blanks go in front (full-width ones when `fullWidth`, which also widens the
// text). A text longer than the field is printed whole and starts as far left of the
// column as it is longer, so it still ends where the field ends.
void PrintRightAligned(CarrierPage& page, Coordinate column, Coordinate line, std::string_view text,
                       std::size_t width, bool fullWidth);

// --- texts ---
// The characters from `first` (counted from 1) on, at most `count` of them.
std::string Characters(std::string_view text, std::size_t first, std::size_t count);
// The 1-based position of the first `token` in `text`; 0 when it holds none.
std::size_t Position(std::string_view text, std::string_view token);
inline bool Contains(std::string_view text, std::string_view token) {
  return Position(text, token) > 0;
}

// Byte-width alignment: a name of fewer than `below` code page 932 bytes (taken from
// the box's raw text) gets (fill - bytes) half-width blanks in front, none when that is
// not positive, and prints at the aligned column; a longer name prints alone at the
// plain column. A rule `onlyWithCheck4` aligns only while the main window's Check4
// ("氏名左寄") is ticked; otherwise the name prints alone at the plain column.
struct ByteAlignment {
  std::size_t below;
  std::size_t fill;
  double alignedColumn;
  double plainColumn;
  bool onlyWithCheck4 = false;
};
struct AlignedText {
  std::string text;
  double column;
  bool aligned = false;  // the name was below `below` bytes: the aligned form
};
AlignedText AlignByBytes(const ByteAlignment& rule, std::string_view raw, std::string_view trimmed);

}  // namespace tarvex::carriers
