#include "gui/scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/print/render/font_map.h"

namespace tarvex::gui {

double PixelsPerTwip() {
  static const double perTwip = [] {
    QScreen* screen = QGuiApplication::primaryScreen();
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
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QFont FontOf(const forms::Control& control) {
  QFont font(print::render::FamilyFor(control.FontName()));
  font.setPointSizeF(control.FontSize() > 0 ? control.FontSize() : 9.0);
  font.setBold(control.FontBold());
  return font;
}

}  // namespace tarvex::gui
