/*
 * Maps the system's font face names to installed families and builds the Qt font each text item is
 * drawn in, sized so that one pixel is one twip. FaceFor asks the raw font whether it has a glyph
 * for the private-use mark and whether a bold request needs a synthetic offset. ShownText and
 * ShownChars then put the check mark in place of that mark where the glyph is missing, with
 * ShownChars decoding UTF-8 by hand and passing any malformed text to ShownText, so both give the
 * same characters. FaceKey builds the string that sets apart texts needing different fonts.
 */
#include "platform/print/render/font_map.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/print/render/truetype_subset.h"

namespace tarvex::print::render {

namespace {

// A 10.5 pt text becomes lround(210) = 210 pixels, one pixel per twip.
constexpr double kTwipsPerPoint = 20;
constexpr char32_t kPrivateMark = 0xE000;  // Shift-JIS 0xF040, the first user-defined character
constexpr char32_t kCheckMark = 0x2713;    // ✓

}  // namespace

QString FamilyFor(std::string_view face) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kFaces{{
      {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"MS PGothic", "IPAPGothic"},
      {"MS Gothic", "IPAGothic"},
      {"MS Mincho", "IPAMincho"},
      {"MS PMincho", "IPAPMincho"},
      // The desktop's own face, proportional as ＭＳ Ｐゴシック.
      {"MS UI Gothic", "IPAPGothic"},
  }};
  // Exact byte comparison, with no case folding: "ms mincho" matches nothing and is asked for as
  // it is.
  for (const auto& [system, installed] : kFaces) {
    if (face == system) return QString::fromUtf8(installed.data(), static_cast<qsizetype>(installed.size()));
  }
  return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

PrintFace FaceFor(const TextItem& text) {
  PrintFace face;
  face.font = QFont(FamilyFor(text.face));
  // Clamped to at least 1, so a size such as 0.01 pt (0.2 twips, rounding to 0) still gives the
  // font a valid pixel size.
  face.font.setPixelSize(std::max(1, static_cast<int>(std::lround(text.size * kTwipsPerPoint))));
  face.font.setBold(text.bold);
  face.font.setHintingPreference(QFont::PreferNoHinting);
  face.font.setKerning(false);
  face.ascent = QFontMetricsF(face.font).ascent();
  const QRawFont raw = QRawFont::fromFont(face.font);
  face.hasPrivateMark = raw.supportsCharacter(static_cast<uint>(kPrivateMark));
  // MarksItselfBold reads the font's OS/2 and head tables; only a font they do not mark as bold
  // gets the second-pass offset.
  if (text.bold && !MarksItselfBold(raw.fontTable("OS/2"), raw.fontTable("head"))) {
    face.boldOffset = SyntheticBoldOffset(raw);
  }
  return face;
}

double SyntheticBoldOffset(const QRawFont& raw) {
  return 0.5 * raw.lineThickness();
}

// Face, a NUL, the size in shortest round-trip form, then 'b' when bold: "MS Mincho" at 10.5 bold
// gives "MS Mincho", NUL, "10.5b". The NUL keeps a face whose name ends in digits from running
// into the size.
std::string FaceKey(const TextItem& text) {
  std::string key;
  key.reserve(text.face.size() + 24);
  key = text.face;
  key += '\0';
  char size[24];
  auto [end, error] = std::to_chars(size, size + sizeof size, text.size);
  key.append(size, error == std::errc() ? end : size);
  if (text.bold) key += 'b';
  return key;
}

QString ShownText(const PrintFace& face, std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (!face.hasPrivateMark) shown.replace(QChar(kPrivateMark), QChar(kCheckMark));
  return shown;
}

void ShownChars(const PrintFace& face, std::string_view text, std::vector<char32_t>& chars) {
  chars.clear();
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end) {
    char32_t c = *at;
    // The count of continuation bytes, from the lead byte: a byte below 0x80 needs none, 0xE3
    // needs 2, and a stray continuation byte or 0xF8 and above gives -1.
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Keeps only the lead byte's payload bits: with two continuation bytes the mask is 0x3F >> 2 =
    // 0x0F.
    if (more > 0) c &= 0x3F >> more;
    // The whole sequence must fit in the bytes that are left.
    bool valid = more >= 0 && end - at > more;
    for (int k = 1; valid && k <= more; ++k) {
      valid = (at[k] & 0xC0) == 0x80;
      c = (c << 6) | (at[k] & 0x3F);
    }
    // Overlong forms, surrogates and what lies past Unicode: Qt's decoding decides.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // !valid is tested first, so kLeast is never indexed with -1; on any bad sequence the
    // characters gathered so far are dropped and the whole text is decoded again through
    // ShownText.
    if (!valid || c < kLeast[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      const QList<uint> decoded = ShownText(face, text).toUcs4();
      chars.assign(decoded.begin(), decoded.end());
      return;
    }
    // The same substitution ShownText makes.
    chars.push_back(c == kPrivateMark && !face.hasPrivateMark ? kCheckMark : c);
    at += 1 + more;
  }
}

}  // namespace tarvex::print::render
