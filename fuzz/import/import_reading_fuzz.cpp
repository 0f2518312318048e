// Arbitrary bytes as an import file: decoded in pieces cut at the bytes the reader cuts
// at (below 0x40) they read as the whole does, and split into rows of at most 500 cleaned fields of text code page 932
// can hold, in both reading modes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "forms/import/import_reading.h"
#include "platform/text/cp932.h"
#include "platform/text/foreign_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Separators, quotes and line ends are all below 0x40, which no character of code page
// 932 or UTF-8 holds past its first byte.
bool IsCut(char c) {
  return static_cast<unsigned char>(c) < 0x40;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvex;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Cut before and after every such byte, as the reader cuts at separators and line ends.
  const text::ForeignText foreign = text::JudgeForeignText(bytes);
  std::string pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < foreign.body.size(); ++i) {
    if (!IsCut(foreign.body[i])) continue;
    text::AppendForeignText(foreign.body.substr(start, i - start), foreign.utf8, pieces);
    text::AppendForeignText(foreign.body.substr(i, 1), foreign.utf8, pieces);
    start = i + 1;
  }
  text::AppendForeignText(foreign.body.substr(start), foreign.utf8, pieces);
  Check(pieces == text::DecodeForeignText(bytes));

  for (import::Separation separation : {import::Separation::Comma, import::Separation::Automatic}) {
    std::size_t rows = 0;
    const bool read = import::ReadImportRows(bytes, separation, [&](std::span<const std::string_view> fields, bool blank) {
      ++rows;
      Check(fields.size() <= static_cast<std::size_t>(import::kFieldColumns));
      bool empty = true;
      for (std::string_view field : fields) {
        Check(text::CanEncodeCp932(field));
        Check(field.find('\0') == std::string_view::npos);
        empty = empty && field.empty();
      }
      // A row with a field left is never blank; a blank row's fields are all empty.
      Check(!blank || empty);
      return true;
    });
    Check(read);
    Check(rows <= size + 1);
  }
  return 0;
}
