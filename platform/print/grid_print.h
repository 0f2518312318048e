#pragma once

#include <string>
#include <string_view>

#include "platform/grid/grid.h"
#include "platform/grid/grid_control.h"
#include "platform/print/print_control.h"

namespace tarvex::print {

// The grid control's print method: a report of what the grid shows, through a print
// control. A form calls it on its grid as
//   print::PrintGrid(*VSFlexGrid7, docName, true, orientation, marginX, marginY);
// (the grid module stays below the print module, so this is a function of the print
// module rather than a member of the grid).

// Orientation as the forms pass it.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

struct GridPrintOptions {
  std::string docName;
  bool showDialog = true;                    // the printer dialog first; Cancel prints nothing
  int orientation = kPortrait;               // kLandscape turns the stock; anything else is portrait
  double marginX = 0;                        // left and right margin, twips
  double marginY = 0;                        // top and bottom margin, twips
  std::string fontName = "ＭＳ Ｐゴシック";  // the face of every cell
  double paperWidth = 11906;                 // the stock upright, twips (A4)
  double paperHeight = 16838;
};

// Prints the shown rows and columns of the grid, each column as wide as the grid holds
// it, each row as high, each cell in its font size and weight, on its shown colour,
// framed by a hairline, its text left in the cell (narrowed where the printed font runs
// wider than the grid sized the column for) and centred in the row. The fixed
// rows head every page; the other rows follow as the pages fill. Where the columns are
// wider than the stock between the margins, the whole report is drawn smaller to fit.
//
// Runs on `control`: its printer dialog, its device and state; the document becomes the
// control's document built last and is sent to the device as one job. The control's
// preview switch is left as it was; its stock, font and position are the report's.
// False, with nothing sent, when the dialog was cancelled, the margins leave no room,
// or the device does not take the document.
bool PrintGrid(const grid::Grid& grid, PrintControl& control, const GridPrintOptions& options);

// The print method as the forms call it: the grid control's own font face, a print
// control of its own on the run's default device.
bool PrintGrid(const grid::GridControl& grid, std::string_view docName, bool showDialog, int orientation,
               double marginX, double marginY);

}  // namespace tarvex::print
