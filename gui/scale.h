#pragma once

#include <QColor>
#include <QFont>

#include "platform/forms/control.h"
#include "platform/forms/property_text.h"

namespace tarvex::gui {

// Twips to pixels: 1440 twips an inch, so 15 twips a pixel at 96 dpi; on a screen of
// another logical resolution everything scales with it, fonts included.
double PixelsPerTwip();
int ToPixels(double twips);
int ToTwips(int pixels);

// A colour of the model (0x00BBGGRR).
QColor ToQColor(forms::Color color);

// The control's font, its face mapped to an installed one.
QFont FontOf(const forms::Control& control);

}  // namespace tarvex::gui
