#pragma once

// A carrier form opened as the operator opens it on the Qt desktop: its button on the main
// window, the opening questions answered, "PDFファイル" chosen at the printer dialog; a step
// then runs on the form's window while it is up, and the form closes by its 閉じる button.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "gui/form_view.h"
#include "gui/printer_dialog.h"
#include "platform/desktop/desktop.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {

// Chooses "PDFファイル" and OK in the printer dialog, with the mouse.
inline void ChoosePdf(PrinterDialog& dialog) {
  QListWidget* list = dialog.Devices();
  const QList<QListWidgetItem*> pdf = list->findItems(QStringLiteral("PDFファイル"), Qt::MatchExactly);
  if (!pdf.isEmpty()) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(pdf.front()).center());
  }
  QTest::mouseClick(dialog.findChild<QAbstractButton*>("ok"), Qt::LeftButton);
}

// Chooses "PDFファイル" and OK at the next printer dialog, as soon as it is up.
inline void ChoosePdfAtThePrinterDialog(std::source_location where = std::source_location::current()) {
  OnceModal<PrinterDialog>([](PrinterDialog& dialog) { ChoosePdf(dialog); }, where);
}

// Clicks `button` of the main window (with `mouse`); `answers` go to the opening questions in order, the
// printer dialog gets "PDFファイル", then `step` runs on the carrier form's window and its
// prend closes it. False when the form's window never came up.
inline bool OpenCarrierForm(DesktopRun& run, const std::string& button, const std::string& form,
                            const std::vector<desktop::Answer>& answers,
                            const std::function<void(FormView&)>& step,
                            Qt::MouseButton mouse = Qt::LeftButton) {
  for (desktop::Answer answer : answers) AnswerNextBox(answer);
  ChoosePdfAtThePrinterDialog();
  bool shown = false;
  WhenModal(form, [&](FormView& view) {
    shown = true;
    QApplication::processEvents();
    step(view);
    Click(*view.WidgetOf("prend"));
  });
  Click(run.WidgetOf(run.Main(), button), mouse);
  return shown;
}

// A blank carrier stock as a picture file, for the picture rectangle `picture` (twips, as
// the form stretches it): a pale sheet with a coloured band along its top (the top 400
// twips) and the frames of `boxes` (twips of the page).
inline void DrawCarrierStock(const std::filesystem::path& path, const QColor& band, const QRectF& picture,
                             const std::vector<QRectF>& boxes = {}) {
  QImage stock(1320, 660, QImage::Format_RGB32);
  stock.fill(QColor(255, 248, 240));
  const auto toImage = [&](const QRectF& twips) {
    const double sx = stock.width() / picture.width(), sy = stock.height() / picture.height();
    return QRectF((twips.left() - picture.left()) * sx, (twips.top() - picture.top()) * sy,
                  twips.width() * sx, twips.height() * sy);
  };
  QPainter painter(&stock);
  painter.fillRect(toImage(QRectF(picture.left(), picture.top(), picture.width(), 400)), band);
  painter.setPen(QPen(band, 3));
  for (const QRectF& box : boxes) painter.drawRect(toImage(box));
  painter.end();
  stock.save(QString::fromStdString(path.string()), "BMP");
}

}  // namespace tarvex::gui::testing
