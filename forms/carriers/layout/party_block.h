#pragma once

#include <array>
#include <string_view>

#include "forms/carriers/layout/carrier_page.h"
#include "forms/carriers/layout/layout_rules.h"

// The address-and-name block of one party (consignee or sender) on a waybill: postcode
// boxes or one postcode text, phone, address on one joined line or line by line, and a
// one-line or two-line name, or the names under address line 3. The forms differ only in
// the numbers of this table.
namespace tarvex::carriers {

// The main window's entry boxes of one party.
struct PartyFields {
  std::string_view postcode;
  std::string_view phone;
  std::array<std::string_view, 3> address;
  std::array<std::string_view, 2> name;
  std::string_view kana;
};
inline constexpr PartyFields kConsigneeFields{
    "kzText9", "kzText15", {"kzText10", "kzText11", "kzText12"}, {"kzText13", "kzText14"}, "kzText29"};
inline constexpr PartyFields kSenderFields{
    "kzText1", "kzText8", {"kzText3", "kzText4", "kzText5"}, {"kzText6", "kzText7"}, "kzText2"};

// How a length is counted: characters, or code page 932 bytes.
enum class Measure { kCharacters, kBytes };

// Where address line 3 goes when the address prints line by line.
enum class ThirdLine {
  kOwnLine,      // line 2 on line2Line, line 3 on line3Line
  kBelowSecond,  // line 3 empty: line 2 alone on line2Line; else line 2 on pairLine2, line 3 on line3Line
  kAppended,     // line 3 empty: line 2 alone; else lines 2 and 3 run together on line2Line
  // Lines 1 and 2 run together (line 2 trimmed of blanks) on line1Line, or on pairLine2
  // when line 3 is set; line 3 on line3Line, empty or not.
  kFirstTwoJoined,
  // Line 3 belongs to the names. With it empty and both names set, name 1 prints on
  // name1Line and name 2, aligned by oneLineAlignment, on name2Line; otherwise line 3
  // prints on name1Line and the two names, run together, aligned on name2Line.
  kWithNames,
};

// How the postcode prints: one character per box, the box's text as one, or its
// characters 1-3 and 5-8 as two texts (the hyphen, character 4, left out).
enum class PostcodeStyle { kBoxes, kOneText, kTwoGroups };

// The postcode's characters 1-3 and 5-8, one per box: the hyphen (character 4) is never printed.
inline constexpr std::array<int, 7> kPostcodeCharacters{1, 2, 3, 5, 6, 7, 8};

struct PartyBlock {
  PartyFields fields;

  // Postcode row and phone, in one face (none and 0: the font in effect). kOneText prints
  // at postcodeColumns[0], kTwoGroups at postcodeColumns[0] and [1].
  std::string_view postcodeFace;
  double postcodeSize;
  std::array<double, 7> postcodeColumns;
  double postcodeLine;
  double phoneSize, phoneColumn, phoneLine;
  PostcodeStyle postcodeStyle = PostcodeStyle::kBoxes;
  // The phone and the address lines as the boxes hold them, or cleaned (NUL to blank,
  // trailing blanks gone). The tests on them always look at the cleaned text.
  bool asTyped = false;
  // The phone narrowed to half-width characters (digits, letters, signs, katakana).
  bool narrowPhone = false;

  // Address. The face and size are set first; a joined address shorter than joinedBelow
  // (counted by joinedMeasure) prints on one line, else the lines print separately.
  std::string_view addressFace;
  double addressSize;
  double addressColumn;
  Measure joinedMeasure;
  std::size_t joinedBelow;
  double joinedLine;
  double line1Line;
  FitTable line1Fit;  // empty: line 1 prints in the address size
  double line2Line;
  // A line 2 of fewer than indentBelow characters gets indentBlanks half-width blanks in
  // front (not when line 3 shares its line or has a line of its own below it, for the
  // sender); otherwise line2Fit sizes it, and one longer than shiftAbove characters starts
  // at shiftColumn (shiftAbove 0: never).
  std::size_t indentBelow;
  std::size_t indentBlanks;
  FitTable line2Fit;
  std::size_t shiftAbove;
  double shiftColumn;
  ThirdLine thirdLine;
  double pairLine2;  // kBelowSecond only
  double pairSize = 0;  // kBelowSecond: set before line 2 when line 3 follows it (above 0)
  double line3Line;  // kOwnLine and kBelowSecond
  double line3Size;  // set before line 3 when above 0
  // Address lines 2 and 3 start at this column where it is above 0, else at addressColumn
  // (the joined address and line 1 always there).
  double lowerColumn = 0;

  // The kana reading (cleaned), after the address, in kanaSize; none when kanaSize is 0.
  double kanaSize = 0;
  double kanaColumn = 0;
  double kanaLine = 0;

  // Names. Name line 1 empty: line 2 alone, sized by oneLineFit and aligned by bytes.
  FitTable oneLineFit;
  ByteAlignment oneLineAlignment;
  // Whether name line 2 alone is aligned by the width of its box as typed (trailing
  // blanks counting) or of its cleaned text.
  bool name2WidthAsTyped = true;
  // What oneLineFit counts: the cleaned name's characters, or the code page 932 bytes of
  // the text the alignment measures.
  Measure oneLineMeasure = Measure::kCharacters;
  double oneLineLine;
  // The line of the name when the alignment put blanks in front, where above 0.
  double alignedLine = 0;
  // Name line 1 set: both lines at nameColumn, in twoLineSize (0: the size in effect);
  // line 2 at name2Column in name2Size where those are above 0.
  double twoLineSize;
  double nameColumn;
  double name1Line, name2Line;
  double name2Column = 0;
  double name2Size = 0;
};

void PrintPartyBlock(CarrierPage& page, const PartyBlock& block);

// The three address lines of a party, each cleaned and stripped of blanks at both ends,
// run together without a separator.
std::string JoinedAddress(const CarrierPage& page, const PartyFields& fields);

}  // namespace tarvex::carriers
