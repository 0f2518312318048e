#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvex::text {

// Linux input methods, other programs and UTF-8 files write a few characters that look like
// a code page 932 character but are another code point: the wave dash U+301C for ～, the
// minus sign U+2212 for －, the yen sign U+00A5 for "\", a no-break space for a blank.
// Code page 932 cannot hold them, so text taken in from outside maps them to their twin
// first. Every other character is returned unchanged.
char32_t Cp932Twin(char32_t c);

// `utf8` with every look-alike replaced by its code page 932 twin. Malformed bytes are
// left as they are.
std::string MapLookalikes(std::string_view utf8);

// Text as the operator enters it (typed, composed by an input method, pasted): the
// look-alikes take their twins. Nullopt when a character that code page 932 cannot hold
// is left, so that the entry refuses the text whole instead of storing a "?".
std::optional<std::string> EnteredText(std::string_view utf8);

}  // namespace tarvex::text
