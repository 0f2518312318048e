#include "platform/print/render/font_map.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tarvex::print::render {

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr char32_t kPrivateMark = 0xE000;  // Shift-JIS 0xF040, the first user-defined character
constexpr char32_t kCheckMark = 0x2713;    // ✓

}  // namespace

QString FamilyFor(std::string_view face) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kFaces{{
      {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"MS PGothic", "IPAPGothic"},
      {"MS Gothic", "IPAGothic"},
      {"MS Mincho", "IPAMincho"},
      {"MS PMincho", "IPAPMincho"},
  }};
  for (const auto& [system, installed] : kFaces) {
    if (face == system) return QString::fromUtf8(installed.data(), static_cast<qsizetype>(installed.size()));
  }
  return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

PrintFace FaceFor(const TextItem& text) {
  PrintFace face;
  face.font = QFont(FamilyFor(text.face));
  face.font.setPixelSize(std::max(1, static_cast<int>(std::lround(text.size * kTwipsPerPoint))));
  face.font.setBold(text.bold);
  face.font.setHintingPreference(QFont::PreferNoHinting);
  face.font.setKerning(false);
  face.ascent = QFontMetricsF(face.font).ascent();
  face.hasPrivateMark = QRawFont::fromFont(face.font).supportsCharacter(static_cast<uint>(kPrivateMark));
  return face;
}

std::string FaceKey(const TextItem& text) {
  std::string key = text.face;
  key += '\0';
  key += std::to_string(text.size);
  key += text.bold ? "b" : "";
  return key;
}

QString ShownText(const PrintFace& face, std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (!face.hasPrivateMark) shown.replace(QChar(kPrivateMark), QChar(kCheckMark));
  return shown;
}

}  // namespace tarvex::print::render
