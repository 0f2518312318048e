#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/display_list.h"

namespace tarvex::print::render {

// The installed family a face named by the system is drawn in: the four faces the
// forms use and the desktop's MS UI Gothic go to the IPA fonts; any other name is asked
// for as it is.
QString FamilyFor(std::string_view face);

// The font a text is drawn in, the same on every device: its mapped family sized in
// twips (one font serves every device, the painter scales it), unhinted, unkerned.
struct PrintFace {
  QFont font;
  double ascent = 0;            // twips
  bool hasPrivateMark = false;  // the font draws U+E000 itself
  // Above 0: a bold text whose font has no bold of its own, made bold by drawing it a
  // second time this far (twips) to the left (SyntheticBoldOffset).
  double boldOffset = 0;
};
PrintFace FaceFor(const TextItem& text);
// How far to the left Qt's PDF writer draws a text a second time to make it bold where its
// font has no bold of its own: half the font's line width. Every device draws bold so.
double SyntheticBoldOffset(const QRawFont& raw);
// What tells the fonts of texts apart: face, size and weight.
std::string FaceKey(const TextItem& text);

// The text as drawn: the user-defined check mark U+E000 becomes ✓ where the font has no
// glyph of its own for it.
QString ShownText(const PrintFace& face, std::string_view text);
// The same as its characters, into `chars`, decoded without going through a QString.
void ShownChars(const PrintFace& face, std::string_view text, std::vector<char32_t>& chars);

}  // namespace tarvex::print::render
