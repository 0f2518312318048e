// The postal file reader: any bytes, split into lines and each line into the nine fields,
// with and without the search's cap.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/postcode/national_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tarvex::postcode::NationalFields whole;
  tarvex::postcode::NationalFields capped;
  tarvex::postcode::ForEachDecodedLine(bytes, [&](std::string_view line) {
    whole.Split(line);
    capped.Split(line, 7);
  });
  return 0;
}
