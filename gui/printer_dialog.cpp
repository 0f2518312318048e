/*
 * Builds a modal list of the request's devices with OK and Cancel buttons; the caller runs exec()
 * and then reads Chosen(), which gives the text of the current row or nothing.
 */
#include "gui/printer_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_desktop.h"

namespace tarvex::gui {

PrinterDialog::PrinterDialog(const desktop::PrinterDialogRequest& request, QWidget* parent)
    : QDialog(parent), devices_(new QListWidget(this)) {
  setObjectName(QStringLiteral("PrinterDialog"));
  setWindowTitle(QStringLiteral("印刷"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("プリンタ名"), this));
  devices_->setObjectName(QStringLiteral("devices"));
  for (const std::string& device : request.devices) {
    auto* item = new QListWidgetItem(QString::fromStdString(device), devices_);
    // When the current device appears more than once in the list, the last match is the one left
    // selected.
    if (device == request.current) devices_->setCurrentItem(item);
  }
  // With no row matching request.current, the first row is selected so that OK takes a device
  // whenever the list has any; an empty list leaves Chosen() empty.
  if (devices_->currentItem() == nullptr && devices_->count() > 0) devices_->setCurrentRow(0);
  layout->addWidget(devices_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ButtonLabel(desktop::Answer::Ok), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  buttons->addButton(ButtonLabel(desktop::Answer::Cancel), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double-click makes the clicked item current before it accepts, so Chosen() returns that
  // item.
  connect(devices_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(360, 240);
}

std::optional<std::string> PrinterDialog::Chosen() const {
  const QListWidgetItem* item = devices_->currentItem();
  if (item == nullptr) return std::nullopt;
  return item->text().toStdString();
}

}  // namespace tarvex::gui
