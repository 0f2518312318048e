#pragma once

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace tarvex::forms {
class Form;
}

namespace tarvex::gui {

// Where a form's window opens when it is first shown after its load: the top-left corner
// of its frame, in the screen's pixels, by the form's StartUpPosition. A manual window
// opens at its Left and Top; a centred one in the middle of the screen (the available
// area of the screen its owner is on) or of its owner; any other one a step down and to
// the right of its owner's corner (of the screen's, when it has none). Every one is then
// moved, never resized, so that its whole frame lies on the screen (KeptOn).
QPoint OpeningPlace(const forms::Form& form, const QWidget& window, const QWidget* owner);

// The corner at which a frame of `size` lies wholly within `area`, as near `corner` as it
// can: moved in along each side; along a side where it is larger than the area, it starts
// at the area's edge (a window larger than the screen goes to its top left corner).
QPoint KeptOn(const QRect& area, const QSize& size, QPoint corner);

// The size of a window's frame: the frame it has, or, not yet framed, its owner's frame
// around it (no frame without an owner).
QSize FrameSize(const QWidget& window, const QWidget* owner);

// The available area of the screen a window is on, or of the primary screen.
QRect AvailableArea(const QScreen* screen);

}  // namespace tarvex::gui
