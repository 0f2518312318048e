#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/template_report.h"

// The parts of an .xlsx package that a fill reads and writes.
namespace tarvex::workbook::xlsx {

// The texts of the shared strings part, formatting runs joined and phonetic guides left
// out; nothing when the part is not well-formed.
std::optional<std::vector<std::string>> ReadSharedStrings(std::string_view xml);

// The package name of the main workbook part, from the package's relationships.
std::optional<std::string> WorkbookPartName(std::string_view rootRelsXml);

// The package name of the worksheet named `sheet` (without regard to ASCII case), from the
// workbook part and its relationships. `workbookPart` names the workbook part itself, whose
// folder the targets are relative to.
std::optional<std::string> SheetPartName(std::string_view workbookXml, std::string_view workbookRelsXml,
                                         std::string_view workbookPart, std::string_view sheet);

// The texts of the sheet part's text cells (shared or inline strings); nothing when the
// part is not well-formed.
std::optional<std::vector<std::string>> CellTexts(std::string_view sheetXml, const std::vector<std::string>& shared);

// The sheet part with every text cell whose whole text names a value in `values` turned
// into an inline string of that value (an empty value leaves the cell without text); the
// cell keeps its reference and style, and everything else of the part stays as it was.
std::optional<std::string> FillSheet(std::string_view sheetXml, const std::vector<std::string>& shared,
                                     const CellValues& values);

}  // namespace tarvex::workbook::xlsx
