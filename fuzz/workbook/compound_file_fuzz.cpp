// Reads arbitrary bytes as a compound file; what is taken is written again and reads
// back with as many storages and streams, holding as many bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/workbook/compound_file.h"

namespace {

namespace compound = tarvex::workbook::compound;

// Entries and stream bytes below `entry`.
std::pair<std::size_t, std::size_t> Size(const compound::Entry& entry) {
  std::pair<std::size_t, std::size_t> size{0, entry.bytes.size()};
  for (const compound::Entry& child : entry.children) {
    const auto [entries, bytes] = Size(child);
    size.first += 1 + entries;
    size.second += bytes;
  }
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<compound::Entry> root = compound::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!root) return 0;
  std::optional<std::string> written = compound::Write(*root);
  if (!written) std::abort();
  std::optional<compound::Entry> again = compound::Read(*written);
  if (!again || Size(*again) != Size(*root)) std::abort();
  return 0;
}
