#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvex::text {

// UTF-8 <-> UTF-32. Malformed UTF-8 decodes as U+FFFD, one per bad byte.
std::u32string ToUtf32(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 <-> UTF-16. A lone surrogate decodes as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The character at byte offset `pos`, moving `pos` past it. A malformed byte reads
// as U+FFFD and moves one byte. `pos` must be before the end.
char32_t NextChar(std::string_view utf8, std::size_t& pos);

// Number of characters (code points) in a UTF-8 text.
std::size_t CharCount(std::string_view utf8);

// The first `count` characters / the characters from `first` (0-based) on, as UTF-8.
std::string Left(std::string_view utf8, std::size_t count);
std::string Mid(std::string_view utf8, std::size_t first, std::size_t count = std::string_view::npos);
std::string Right(std::string_view utf8, std::size_t count);

}  // namespace tarvex::text
