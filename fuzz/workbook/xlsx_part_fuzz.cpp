// Reads arbitrary bytes as the parts of an .xlsx package (a sheet part, then after the
// first NUL its shared strings) and fills the sheet's text cells; a filled part reads again
// with the values where the names were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/workbook/xlsx_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace xlsx = tarvex::workbook::xlsx;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::string_view sheet = bytes.substr(0, nul);
  const std::string_view strings = nul == std::string_view::npos ? std::string_view{} : bytes.substr(nul + 1);

  xlsx::WorkbookPartName(sheet);
  xlsx::SheetPartName(sheet, strings, "xl/workbook.xml", "sheet1");
  const xlsx::SharedStrings shared =
      xlsx::SharedStrings::Read(std::string(strings)).value_or(xlsx::SharedStrings{});
  std::optional<xlsx::CellTextSet> texts = xlsx::CellTexts(sheet, shared);
  if (!texts || texts->empty()) return 0;
  const std::string name = *texts->begin();
  std::optional<std::string> filled = xlsx::FillSheet(sheet, shared, {{name, "値 \x01_x0041_"}});
  if (!filled) std::abort();
  std::optional<xlsx::CellTextSet> again = xlsx::CellTexts(*filled, shared);
  if (!again || !again->contains("値 _x0001__x005F_x0041_")) std::abort();
  return 0;
}
