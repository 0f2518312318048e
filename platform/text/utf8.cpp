/*
 * Converts between UTF-8, UTF-32 and UTF-16, and counts and cuts UTF-8 text by characters, not
 * bytes. NextChar is the decoder the rest build on: it reads one character at `pos` and moves
 * `pos` past it. On a malformed byte it gives U+FFFD and moves one byte only, so every loop over a
 * text advances and picks up again at the next byte.
 */
#include "platform/text/utf8.h"

namespace tarvex::text {

namespace {

constexpr char32_t kBadChar = U'\uFFFD';

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Byte offset of the character `count` characters after `pos` (or the end).
std::size_t Advance(std::string_view utf8, std::size_t pos, std::size_t count) {
  while (count > 0 && pos < utf8.size()) {
    NextChar(utf8, pos);
    --count;
  }
  return pos;
}

}  // namespace

char32_t NextChar(std::string_view utf8, std::size_t& pos) {
  // Requires pos < utf8.size(); each caller's loop checks this before calling.
  const auto first = static_cast<unsigned char>(utf8[pos]);
  if (first < 0x80) {
    ++pos;
    return first;
  }
  std::size_t trail = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    trail = 1, c = first & 0x1F, least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    trail = 2, c = first & 0x0F, least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    trail = 3, c = first & 0x07, least = 0x10000;
  } else {
    ++pos;
    return kBadChar;
  }
  // With pos 10 in a 12-byte text and a three-byte lead (trail 2), 12 - 10 = 2 <= 2, so the
  // character is cut off.
  if (utf8.size() - pos <= trail) {
    ++pos;
    return kBadChar;
  }
  for (std::size_t i = 1; i <= trail; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[pos + i]);
    if (!IsContinuation(byte)) {
      ++pos;
      return kBadChar;
    }
    c = (c << 6) | (byte & 0x3F);
  }
  // 0xE0 0x80 0x80 decodes to 0, below least 0x800, so the overlong form is refused; 0xED 0xA0
  // 0x80 gives the surrogate 0xD800.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kBadChar;
  }
  pos += trail + 1;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Code points that no UTF-8 form may carry are written as U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kBadChar;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string ToUtf32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out += NextChar(utf8, pos);
  return out;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++count) NextChar(utf8, pos);
  return count;
}

std::string Left(std::string_view utf8, std::size_t count) {
  return std::string(utf8.substr(0, Advance(utf8, 0, count)));
}

std::string Mid(std::string_view utf8, std::size_t first, std::size_t count) {
  const std::size_t begin = Advance(utf8, 0, first);
  const std::size_t end = Advance(utf8, begin, count);
  return std::string(utf8.substr(begin, end - begin));
}

std::string Right(std::string_view utf8, std::size_t count) {
  const std::size_t total = CharCount(utf8);
  // For "abcde" and count 2, Mid starts at character 5 - 2 = 3, giving "de".
  return Mid(utf8, total > count ? total - count : 0);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (char32_t c : ToUtf32(utf8)) {
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kBadChar;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace tarvex::text
