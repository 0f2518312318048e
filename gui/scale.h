#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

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

// The screen's font of a face the design names, at the design's point size. The face is
// drawn in its installed stand-in (print::render::FamilyFor), whose letters are wider than
// the design face's: the stand-in is set at the size at which its average advance over
// half-width letters and digits is the design face's, half an em, so that the design's
// boxes hold their texts as they held them in the design face. The printed page keeps
// the stand-in at the design's size.
QFont ScreenFont(std::string_view face, double points, bool bold = false);
// The factor by which the stand-in of a design face is sized on screen (ScreenFont); 1 for
// a face that is drawn as named.
double ScreenScale(std::string_view face);

// The control's font on screen (ScreenFont of its face, size and weight).
QFont FontOf(const forms::Control& control);

}  // namespace tarvex::gui
