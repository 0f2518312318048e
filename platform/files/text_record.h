#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/record_file.h"

namespace tarvex::files {

// A record of one text field of N bytes of code page 932 text: stored
// blank-padded, cut at a character boundary. Read back as its raw text (NULs
// kept as U+0000); callers clean it with NullTrim where the program does.
template <std::size_t N>
struct TextRecord {
  static constexpr std::size_t kLength = N;

  // `lossless`, when given, tells whether every character written was held.
  static std::string Encode(std::string_view text, bool* lossless = nullptr);
  static std::string Decode(std::string_view bytes);

  // Record n of a file opened with record length N.
  static std::string Read(const RecordFile& file, std::uint64_t n) { return Decode(file.Get(n)); }
  // A text holding a character code page 932 cannot hold is not put (EILSEQ).
  static bool Write(RecordFile& file, std::uint64_t n, std::string_view text, std::string* error = nullptr);
};

// The settings and lock files (20 bytes) and the printer-name and temporary
// entry files (200 bytes).
using Text20Record = TextRecord<20>;
using Text200Record = TextRecord<200>;

}  // namespace tarvex::files
