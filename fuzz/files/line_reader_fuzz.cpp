// Splits arbitrary bytes into lines; lines without CR or LF survive writing
// with CR LF and reading back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/line_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = tarvex::files::SplitLines(bytes);

  std::size_t total = 0;
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    total += line.size();
  }
  if (total > size) std::abort();
  if (tarvex::files::SplitLines(tarvex::files::JoinLinesCrLf(lines)) != lines) std::abort();

  // The input's pieces between NULs as lines of their own: any text without
  // line endings round-trips, empty lines included.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || bytes[i] == '\0') {
      std::string piece(bytes.substr(start, i - start));
      if (piece.find_first_of("\r\n") == std::string::npos) pieces.push_back(piece);
      start = i + 1;
    }
  }
  if (tarvex::files::SplitLines(tarvex::files::JoinLinesCrLf(pieces)) != pieces) std::abort();
  return 0;
}
