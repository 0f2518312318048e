// Reads arbitrary bytes as a Workbook stream and, where they are taken, fills every
// sheet's text cells; the filled stream reads again, the strings read before still first
// in its table, in their order (what the table held past its counted strings is left out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/workbook/biff8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace biff8 = tarvex::workbook::biff8;
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  std::optional<biff8::Book> book = biff8::Read(stream);
  if (!book) return 0;
  if (book->strings.size() != book->stringPositions.size()) std::abort();
  tarvex::workbook::CellValues values;
  for (std::size_t i = 0; i < book->strings.size() && i < 4; ++i) {
    values.emplace(book->strings[i], i % 2 ? std::string(9000, 'v') : std::string("値"));
  }
  for (std::size_t sheet = 0; sheet < book->sheets.size(); ++sheet) {
    biff8::SheetLabels(stream, *book, sheet);
    std::optional<std::string> filled = biff8::Fill(stream, *book, sheet, values);
    if (!filled) continue;
    const std::optional<biff8::Book> again = biff8::Read(*filled);
    if (!again || again->strings.size() < book->strings.size()) std::abort();
    for (std::size_t i = 0; i < book->strings.size(); ++i) {
      if (again->strings[i] != book->strings[i]) std::abort();
    }
  }
  return 0;
}
