// Arbitrary text as a designation string (kzText24, shipment-row column 30).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/main/main_data/code_tables.h"
#include "platform/text/utf8.h"

namespace md = tarvex::main_data;

namespace {

// Built once through the static in the entry point, so every input decodes against the same loaded
// tables.
struct Tables {
  tarvex::grid::Grid timeSlots;
  tarvex::grid::Grid services;
  tarvex::grid::Grid handling;
  Tables() { md::LoadCodeTables(timeSlots, services, handling); }
};

// Empty text passes; otherwise the text must equal column 1 of some row, and column 0 is never
// compared.
bool InColumn(const tarvex::grid::Grid& table, const std::string& text) {
  if (text.empty()) return true;
  for (int row = 0; row < table.Rows(); ++row) {
    if (table.TextMatrix(row, 1) == text) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Tables tables;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  md::DecodedDesignation d = md::DecodeDesignation(text, tables.timeSlots, tables.services, tables.handling);
  // The date's limit counts characters, not bytes.
  if (tarvex::text::CharCount(d.date) > 11) std::abort();
  if (!InColumn(tables.timeSlots, d.timeSlot) || !InColumn(tables.services, d.service) ||
      !InColumn(tables.handling, d.handling)) {
    std::abort();
  }
  // A package count, when present, lies in 1 to 999.
  if (d.packageCount && (*d.packageCount <= 0 || *d.packageCount > 999)) std::abort();
  // Well-formed means the text survives UTF-32 and back. Only then must a count be found exactly
  // when "数(" appears; malformed input skips this check.
  const bool wellFormed = tarvex::text::ToUtf8(tarvex::text::ToUtf32(text)) == text;
  if (wellFormed && (text.find("数(") != std::string_view::npos) != d.packageCount.has_value()) std::abort();
  return 0;
}
