#pragma once

#include <string>
#include <string_view>

// Text files that other programs wrote, as the import reads them: UTF-8 with or
// without its byte-order mark, or code page 932.
namespace tarvex::text {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// The file's text as UTF-8 that code page 932 can hold:
//  - a UTF-8 byte-order mark means UTF-8, and the mark is dropped;
//  - otherwise valid UTF-8 holding a byte of 0x80 or more is UTF-8;
//  - anything else is code page 932, where a byte or pair that does not decode
//    becomes "?".
// From UTF-8 the look-alikes take their code page 932 twins (MapLookalikes) and any
// other character that code page 932 cannot hold becomes "?", so the loss shows.
std::string DecodeForeignText(std::string_view bytes);

// The same in pieces, for a reader that splits the file's bytes before decoding them:
// which encoding the file is read in, and its bytes after the mark.
struct ForeignText {
  std::string_view body;
  bool utf8 = false;
};
ForeignText JudgeForeignText(std::string_view bytes);
// A piece of the body decoded as DecodeForeignText decodes it, appended to `out`. Pieces
// cut at bytes below 0x40 (separators, quotes, line ends), which no character of code
// page 932 or UTF-8 holds past its first byte, decode to what the whole decodes to.
void AppendForeignText(std::string_view piece, bool utf8, std::string& out);

}  // namespace tarvex::text
