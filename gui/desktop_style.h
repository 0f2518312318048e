#pragma once

class QDialog;

namespace tarvex::gui {

// The look of every window of the program, set on the application once it exists: Fusion,
// with a check box's or option's indicator no higher than its box and a grid's cell text
// as near its sides as the design's grids keep it, and the desktop's own font (dialogs,
// message boxes) as the design's desktop has it, MS UI Gothic at 9 points, on screen as
// ScreenFont shows it.
void UseDesktopLook();

// Makes a dialog (a message box, the input box) at least as wide as its title bar must be to
// show its title whole: the title in the application's font made bold, as title bars set it,
// beside the frame's icon and buttons. Call it once the title is set.
void HoldTitle(QDialog& dialog);

}  // namespace tarvex::gui
