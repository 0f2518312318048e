#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/workbook/template_report.h"

// The parts of an .xlsx package that a fill reads and writes.
//
// A part is never made into one tree: its tags are walked in place, and only the elements
// a fill looks at (a cell, a shared string, a sheet entry, a relationship) are parsed, one
// at a time. What a part costs is its own bytes and a few bytes for each element found.
namespace tarvex::workbook::xlsx {

// A part whose elements nest deeper than this is refused before anything is built of it.
inline constexpr std::size_t kMaxElementDepth = 256;
// A cell, a shared string, a sheet entry or a relationship longer than this is refused:
// a cell holds at most 32 767 characters.
inline constexpr std::size_t kMaxElementBytes = std::size_t{4} << 20;

// The shared strings part. Its items are found when it is read; an item's text (formatting
// runs joined, phonetic guide left out) is made when a cell asks for it.
class SharedStrings {
 public:
  SharedStrings() = default;

  // Nothing when the part is not well-formed as far as its tags go, nests too deep or
  // holds an item that is too long.
  static std::optional<SharedStrings> Read(std::string xml);

  std::size_t Count() const { return items_.size(); }
  // The text of an item, made the first time it is asked for and kept: it stays at its
  // place while the table lives. Nothing when there is no such item or it is not
  // well-formed.
  const std::string* Text(std::size_t index) const;

 private:
  std::string xml_;
  std::vector<std::uint32_t> items_;  // where each item begins in the part
  // The texts made so far; nothing for an item that is not well-formed.
  mutable std::unordered_map<std::size_t, std::optional<std::string>> made_;
};

// The distinct texts of a sheet's text cells.
using CellTextSet = std::set<std::string, std::less<>>;

// The package name of the main workbook part, from the package's relationships.
std::optional<std::string> WorkbookPartName(std::string_view rootRelsXml);

// The package name of the worksheet named `sheet` (without regard to ASCII case), from the
// workbook part and its relationships. `workbookPart` names the workbook part itself, whose
// folder the targets are relative to.
std::optional<std::string> SheetPartName(std::string_view workbookXml, std::string_view workbookRelsXml,
                                         std::string_view workbookPart, std::string_view sheet);

// The texts of the sheet part's text cells (shared or inline strings), each once; nothing
// when the part is not well-formed.
std::optional<CellTextSet> CellTexts(std::string_view sheetXml, const SharedStrings& shared);

// The sheet part with every text cell whose whole text names a value in `values` turned
// into an inline string of that value (an empty value leaves the cell without text); the
// cell keeps its reference and style, and every byte of the part outside the filled
// cells stays as it was.
std::optional<std::string> FillSheet(std::string_view sheetXml, const SharedStrings& shared,
                                     const CellValues& values);

}  // namespace tarvex::workbook::xlsx
