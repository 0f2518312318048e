#include "platform/print/render/font_map.h"

#include <array>
#include <utility>

namespace tarvex::print::render {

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

}  // namespace tarvex::print::render
