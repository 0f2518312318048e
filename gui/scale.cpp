#include "gui/scale.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/print/render/font_map.h"

namespace tarvex::gui {

double PixelsPerTwip() {
  // The ratio is computed on the first call and kept, so later changes to the screen are not seen.
  static const double perTwip = [] {
    QScreen* screen = QGuiApplication::primaryScreen();
    // At 144 dpi, for example, the ratio is 0.1, so ToPixels(1440) gives 144.
    double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    if (dpi <= 0) dpi = 96.0;
    return dpi / 1440.0;
  }();
  return perTwip;
}

int ToPixels(double twips) {
  return static_cast<int>(std::lround(twips * PixelsPerTwip()));
}

int ToTwips(int pixels) {
  return static_cast<int>(std::lround(pixels / PixelsPerTwip()));
}

QColor ToQColor(forms::Color color) {
  // Red sits in the lowest byte: 0x0000FF gives red and 0xFF0000 gives blue.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

double ScreenScale(std::string_view face) {
  // Every face the stand-ins serve is a Japanese face of the design's desktop whose
  // half-width letters and digits average half an em.
  constexpr double kDesignAdvance = 0.5;  // of the em
  static const QString kSample =
      QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The cache is never cleared; each face is measured only on its first call.
  static std::map<std::string, double, std::less<>> scales;
  if (auto known = scales.find(face); known != scales.end()) return known->second;
  const QString family = print::render::FamilyFor(face);
  double scale = 1;
  // A face whose family is its own name keeps a scale of 1.
  if (family != QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()))) {
    // Measured large, where the advances are the outlines' own.
    constexpr int kPixels = 1000;
    QFont font(family);
    font.setPixelSize(kPixels);
    // If the 62 sample characters total 34100 px at 1000 px, the average is 0.55 of the em and the
    // scale is 0.5/0.55 ≈ 0.91.
    const double average = QFontMetricsF(font).horizontalAdvance(kSample) / kSample.size() / kPixels;
    if (average > 0) scale = kDesignAdvance / average;
  }
  scales.emplace(std::string(face), scale);
  return scale;
}

QFont ScreenFont(std::string_view face, double points, bool bold) {
  QFont font(print::render::FamilyFor(face));
  font.setPointSizeF(points * ScreenScale(face));
  font.setBold(bold);
  return font;
}

QFont FontOf(const forms::Control& control) {
  // A size of zero or less falls back to 9 points.
  return ScreenFont(control.FontName(), control.FontSize() > 0 ? control.FontSize() : 9.0,
                    control.FontBold());
}

}  // namespace tarvex::gui
