#pragma once

#include <string_view>

namespace tarvex::services {

// What the other windows ask of the main window beyond reading and writing its
// controls. The main window implements it; a window reaches it through
// MainWindow() without including the main window's folder.
class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;

  // Puts one print-history entry on top of the history: the history label, the value
  // and the shown text of the calling form's copies box, and whether the entry records
  // the delivery notice (the two Yu-Pack forms). Everything else is read from the main
  // window's own controls.
  virtual void InsertPrintHistoryEntry(std::string_view label, double copiesValue,
                                       std::string_view copiesText, bool noticeFlag) = 0;

  // While held, the entries put on top are not numbered; letting go numbers every
  // entry once. A batch run holds it, so that an entry costs the same however long
  // the history has grown.
  virtual void HoldHistoryNumbering(bool /*hold*/) {}
};

// The main window of the run as its services; nullptr when no main window is loaded
// or the main form does not offer them.
MainWindowServices* MainWindow();

}  // namespace tarvex::services
