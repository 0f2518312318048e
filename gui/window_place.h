#pragma once

#include <QPoint>

class QWidget;

namespace tarvex::forms {
class Form;
}

namespace tarvex::gui {

// Where a form's window opens when it is first shown after its load: the top-left corner
// of its frame, in the screen's pixels, by the form's StartUpPosition. A manual window
// opens at its Left and Top; a centred one in the middle of the screen (the available
// area of the screen its owner is on) or of its owner; any other one a step down and to
// the right of its owner's corner (of the screen's, when it has none). All but the manual
// ones are kept on the screen, their corner first where they are larger than it.
QPoint OpeningPlace(const forms::Form& form, const QWidget& window, const QWidget* owner);

}  // namespace tarvex::gui
