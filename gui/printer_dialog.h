#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "platform/desktop/desktop.h"

class QListWidget;

namespace tarvex::gui {

// The printer dialog: the devices the print control offers (the machine's printers as
// CUPS names them, and "PDFファイル"), the one in use chosen. A double-click or OK
// takes the chosen one; キャンセル or Esc takes none.
class PrinterDialog : public QDialog {
 public:
  PrinterDialog(const desktop::PrinterDialogRequest& request, QWidget* parent);

  QListWidget* Devices() const { return devices_; }
  // The chosen device; nothing when none is chosen.
  std::optional<std::string> Chosen() const;

 private:
  QListWidget* devices_;
};

}  // namespace tarvex::gui
