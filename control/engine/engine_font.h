#pragma once

#include <cmath>

#include "platform/com/bstr.h"
#include "platform/com/font.h"
#include "platform/winmsg/paint.h"

namespace tarvex::engine {

// A font description as the paint surface takes it: the character height in pixels at 96 dots
// per inch.
inline winmsg::Font ToWindowFont(const com::FontDesc& desc) {
  winmsg::Font font;
  font.face = com::Utf16ToUtf8(desc.name);
  const double points = static_cast<double>(desc.size.int64) / com::kCurrencyScale;
  font.height = -static_cast<int>(std::lround(points * 96.0 / 72.0));
  font.weight = desc.weight;
  font.italic = desc.italic;
  font.underline = desc.underline;
  font.strikeOut = desc.strikethrough;
  font.charSet = desc.charset;
  return font;
}

}  // namespace tarvex::engine
