#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

// The designation dialog's own code tables, and the designation string as the dialog
// reads and writes it. A designation holds up to six optional tokens, written in this
// order with nothing between them: "代引", a date "yyyy年mm月dd日", "帯" and a time-slot
// code, "種" and a service code, a handling letter "A" to "F", and "数(" count ")".
// Readers find each token wherever it stands.
namespace tarvex::designation {

struct CodeRow {
  const char* code;
  const char* text;
};

// Column 0 the code, column 1 the text the dialog shows. The codes are the main window's;
// some texts carry notes for the operator and differ from the main window's texts.
extern const std::array<CodeRow, 16> kTimeSlotRows;
extern const std::array<CodeRow, 10> kServiceRows;
extern const std::array<CodeRow, 6> kHandlingRows;

// The first row, from the top, whose code has the number value `code`; nothing when no
// code has it.
std::optional<int> FindCodeRow(std::span<const CodeRow> rows, double code);

// The handling letter of a handling row: "A" for row 0 to "F" for row 5.
std::string HandlingLetter(int row);

// What a designation string says, as the dialog reads it when it opens.
struct ReadDesignation {
  bool cashOnDelivery = false;
  // A "年" was found; `date` is then the 11 characters that begin 4 characters before
  // it, or nothing when it stands within the first 4 characters.
  bool hasDate = false;
  std::optional<std::string> date;
  // A "帯" / "種" was found; the row is the one whose code has the number value of the
  // 2 / 3 characters after it, or nothing when no code has that number.
  bool hasTimeSlot = false;
  std::optional<int> timeSlotRow;
  bool hasService = false;
  std::optional<int> serviceRow;
  // The row of the handling letter latest in "A" to "F" found anywhere in the string.
  std::optional<int> handlingRow;
  // The number value of the 5 characters after "数(", when the string has "数(".
  std::optional<double> count;

  friend bool operator==(const ReadDesignation&, const ReadDesignation&) = default;
};

// Reads a designation (with or without the main window's leading "="). A text that is
// empty once cleaned as NullTrim cleans it says nothing.
ReadDesignation ReadDesignationText(std::string text);

// The dialog's choices as "セット" composes them: each part that is present is written.
struct DesignationChoices {
  bool cashOnDelivery = false;
  std::optional<std::string> date;      // the date box's text, when its box is ticked
  std::optional<std::string> timeSlot;  // the picked row's code, when its box is ticked
  std::optional<std::string> service;
  std::optional<int> handlingRow;
  double count = 0;       // the count box's value; "数(" is written only above 0
  std::string countText;  // the count box's text, written between "数(" and ")"
};

// The string without a leading "=": "代引", the date, "帯" + code, "種" + code, the
// handling letter, then "数(" + count + ")".
std::string ComposeDesignation(const DesignationChoices& choices);

}  // namespace tarvex::designation
