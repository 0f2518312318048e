#pragma once

#include <string>
#include <string_view>

// Half-width and full-width forms of Japanese text, as the programs convert
// postcodes, telephones and CSV fields. Hiragana and kanji are never touched.
namespace tarvex::text {

// Full-width ASCII forms to ASCII ("－" to "-", "　" to " ", "￥" to "\"),
// full-width katakana and their punctuation to half-width, a voiced or
// semi-voiced katakana becoming two characters ("ガ" to "ｶﾞ", "ー" to "ｰ").
std::string Narrow(std::string_view utf8);

// The reverse: ASCII to full-width (" " to "　", "\" to "￥"), half-width
// katakana to full-width, a half-width kana followed by "ﾞ" or "ﾟ" joined into
// one voiced character where one exists.
std::string Widen(std::string_view utf8);

// Dates and counts on the carrier pages are printed with every single-byte
// character in its full-width form; that is Widen.
inline std::string FullWidthForPrint(std::string_view utf8) { return Widen(utf8); }

// ASCII letters to lower case; everything else unchanged.
std::string LowerAscii(std::string_view utf8);

}  // namespace tarvex::text
