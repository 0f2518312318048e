#pragma once

#include <QFileDialog>
#include <QPoint>
#include <QStringList>
#include <optional>
#include <string>

#include "platform/desktop/desktop.h"

namespace tarvex::gui {

// The program's Open and Save dialogs: Qt's own file dialog, so that it looks the same on
// every desktop.
//
// - It opens over the window it belongs to (its parent): centred on it, and where it is
//   larger than that window, with its corner at the window's corner rather than above or
//   left of it; then moved, never resized, to lie whole on the screen. (Qt's own placing
//   centres it and so pushes it into the screen's corner over a small window near the top.)
// - Its details view writes sizes as Windows' Explorer does (SizeInKilobytes), dates and a
//   folder's type in the program's locale, Japanese (Qt's file model writes them in the
//   system's locale, English in the C locale), each column as wide as what it shows.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const desktop::FileDialogRequest& request, AcceptMode mode);
};

// Shows the dialog and gives the chosen file; nothing when the operator cancelled.
std::optional<std::string> RunFileDialog(QWidget* parent, const desktop::FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode);

// Where a dialog's frame goes over its owner's window, by the rule above.
QPoint PlaceOverOwner(const QWidget& dialog, const QWidget& owner);

// A file's size as Windows' Explorer shows it to a Japanese operator: whole kilobytes of
// 1024 bytes, rounded up, with thousands separators ("0 KB", "1 KB" for 1 to 1024 bytes,
// "5 KB", "1,234 KB"), whatever the size.
QString SizeInKilobytes(qint64 bytes);

// "説明|*.csv|説明|*.txt" as Qt's name filters.
QStringList NameFilters(const std::string& filter);

}  // namespace tarvex::gui
