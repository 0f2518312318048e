#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Code page 932 (Shift-JIS as Windows writes it), the encoding of every file,
// record and clipboard text the original exchanged. The mapping is glibc's
// "CP932": 0x5C is "\", 0x8160 is U+FF5E "～", 0x817C is U+FF0D "－",
// 0x8740 is "①", 0x8754 is "Ⅰ". Internal text is UTF-8.
namespace tarvex::text {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char byte);

// Bytes to UTF-8. A byte or pair that does not decode becomes U+FFFD; never fails.
std::string DecodeCp932(std::string_view bytes);
// The same appended to `out`, a byte or pair that does not decode written as `bad`.
void AppendDecodedCp932(std::string_view bytes, std::string_view bad, std::string& out);

// Whether every byte and pair decodes (DecodeCp932 gives no U+FFFD for them), without
// the text being made.
bool DecodesCp932(std::string_view bytes);

// DecodeCp932 written at `to`, which has room for 3 × bytes.size() + 4 bytes; the end of
// the text written. For a reader decoding many fields into one buffer.
char* DecodeCp932To(std::string_view bytes, char* to);

// UTF-8 to bytes. A character that code page 932 cannot hold becomes "?"; when
// `lossless` is given it tells whether every character was held.
std::string EncodeCp932(std::string_view utf8, bool* lossless = nullptr);

// The same appended to `out`; false when a character could not be held.
bool AppendEncodedCp932(std::string_view utf8, std::string& out);
// The same written at `to`, which has room for utf8.size() bytes (no character takes
// more); the end of what was written. `held` turns false when a character was not held.
char* EncodeCp932To(std::string_view utf8, char* to, bool& held);

// UTF-8 to bytes for a file: nullopt when a character cannot be held, so that a
// writer fails instead of storing a "?".
std::optional<std::string> EncodeCp932Exact(std::string_view utf8);

// Whether one character / every character of a text has a code page 932 form.
bool IsCp932Char(char32_t c);
bool CanEncodeCp932(std::string_view utf8);
// The place (0-based, in characters) of the first character code page 932 cannot
// hold; nullopt when there is none.
std::optional<std::size_t> FirstUnencodable(std::string_view utf8);

// The text with every character that code page 932 cannot hold replaced by "?",
// so that pasted or imported text shows its loss before it is stored.
std::string ReplaceUnencodable(std::string_view utf8);

// Length in code page 932 bytes: one for a half-width character, two for a
// full-width one. An unencodable character counts as its "?" (one byte).
std::size_t Cp932Length(std::string_view utf8);

// A fixed-width field: the text encoded, cut at a character boundary so that it
// fits `width` bytes, then padded with blanks to exactly `width` bytes. When
// `lossless` is given it tells whether every character written into the field was
// held (one that was not is written as "?").
std::string EncodeField(std::string_view utf8, std::size_t width, bool* lossless = nullptr);

// The text of a fixed-width field. A lead byte cut off at the field's end is
// dropped; NUL bytes are kept (as U+0000) for the reader to clean.
std::string DecodeField(std::string_view bytes);

}  // namespace tarvex::text
