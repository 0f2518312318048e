#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/com/registry.h"

// The registry file: whatever it holds, what is read back writes out and reads
// again to the same registry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string once = tarvex::com::RegistryTree::Parse(text).Format();
  std::string twice = tarvex::com::RegistryTree::Parse(once).Format();
  if (once != twice) __builtin_trap();
  return 0;
}
