/*
 * Connects the machine's CUPS printers to the device list. CupsQueueStatus reads a destination's
 * state options. CupsDevice prints a document by drawing it through Qt's printer onto a page
 * layout built from the document's stock size. InstallCupsPrinters builds a refresh that
 * reconciles the registry with the machine's printers, runs it once and installs it as the
 * refresher. Each function here that calls Qt's print support ensures the Qt application first.
 */
#include "platform/print/devices/cups_device.h"

#include <cups/cups.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/print/render/renderer.h"

namespace tarvex::print::devices {

namespace {

// Document sizes are in twips and the page sizes here in points: a stock of 11906 by 16838 twips
// is 595.3 by 841.9 points.
constexpr double kTwipsPerPoint = 20;
// In IPP, 3 is idle and 4 is processing, and both count as running; only 5 means stopped.
constexpr int kPrinterStopped = 5;  // IPP printer-state

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
  return text.toUtf8().toStdString();
}

// A stock of a standard size is that size, on its side when wider than high, so the
// printer takes it from its tray; any other stock (a waybill) goes as it is, width across.
QPageLayout LayoutOf(const Document& document) {
  QSizeF size(document.paperWidth / kTwipsPerPoint, document.paperHeight / kTwipsPerPoint);
  QPageSize standard(size, QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
  // FuzzyOrientationMatch finds a standard size in either orientation, so a stock 842 wide and 595
  // high still matches and the layout turns it landscape.
  if (standard.id() != QPageSize::Custom) {
    return QPageLayout(standard,
                       size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  }
  // ExactMatch keeps a custom stock at its given size instead of snapping it to a nearby standard
  // size.
  return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

}  // namespace

QueueStatus CupsQueueStatus(std::string_view name) {
  QueueStatus status;
  std::string queue(name);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
  // An unknown name gives a null destination, which leaves every field false and so makes State
  // unavailable.
  if (dest == nullptr) return status;
  status.present = true;
  if (const char* state = cupsGetOption("printer-state", dest->num_options, dest->options)) {
    status.stopped = std::atoi(state) == kPrinterStopped;
  }
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  // A missing option counts as not accepting.
  status.accepting = accepting != nullptr && std::string_view(accepting) == "true";
  // The destination is freed only after its options are read, since the option strings belong to
  // it.
  cupsFreeDests(1, dest);
  return status;
}

int CupsDevice::State() const {
  QueueStatus status = CupsQueueStatus(name_);
  return status.present && !status.stopped && status.accepting ? kStateReady : kStateUnavailable;
}

bool CupsDevice::Print(const Document& document) {
  // An empty document or a queue that is not ready answers false before Qt is touched; State asks
  // CUPS again here.
  if (document.pages.empty() || State() != kStateReady) return false;
  render::EnsureApplication();
  QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(name_));
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  if (!printer.isValid()) return false;
  printer.setDocName(ToQString(document.name));
  printer.setCreator(QStringLiteral("tarvex"));
  printer.setCopyCount(1);
  // Full page with zero margins makes positions count from the stock's corner.
  printer.setFullPage(true);
  if (!printer.setPageLayout(LayoutOf(document))) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  render::ThreadRenderer().DrawDocument(painter, printer, document);
  // Ending the painter hands the whole document to the spooler as one job; Qt does not
  // tell whether the spooler took it, the status of the thread's last CUPS request does.
  if (!painter.end() || printer.printerState() == QPrinter::Error) return false;
  // cupsLastError holds the status of this thread's last CUPS request, the job submission here;
  // any status past the successful range means the spooler did not take it.
  if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return false;
  // The observer hears of the document only once the spooler has it; the paths stay empty because
  // a printer keeps no file.
  NotifyPrinted({document.owner, document.name, name_, static_cast<int>(document.pages.size()), {}, {}});
  return true;
}

std::vector<std::string> CupsPrinterNames() {
  render::EnsureApplication();
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(FromQString(name));
  return names;
}

std::string CupsDefaultPrinter() {
  render::EnsureApplication();
  return FromQString(QPrinterInfo::defaultPrinterName());
}

void InstallCupsPrinters(std::string fallback) {
  // The lambda owns the fallback, so it stays valid for every later refresh.
  auto refresh = [fallback = std::move(fallback)] {
    std::vector<std::string> present = CupsPrinterNames();
    // DeviceNames returns a copy, so RemoveDevice can change the registry while this loop runs.
    for (const std::string& name : DeviceNames()) {
      auto device = FindDevice(name);
      // Only CUPS devices are dropped when their printer is gone; other devices, such as the PDF
      // device, stay.
      bool isPrinter = dynamic_cast<CupsDevice*>(device.get()) != nullptr;
      if (isPrinter && std::find(present.begin(), present.end(), name) == present.end()) RemoveDevice(name);
    }
    for (const std::string& name : present) {
      // A device of the run (the PDF device) keeps its name.
      if (!FindDevice(name)) AddDevice(std::make_shared<CupsDevice>(name));
    }
    std::string machineDefault = CupsDefaultPrinter();
    // The machine's default is used only when a device of that name is listed; otherwise the
    // fallback becomes the default.
    SetDefaultDevice(!machineDefault.empty() && FindDevice(machineDefault) ? machineDefault : fallback);
  };
  // Running the refresh now fills the list at install; SetDeviceRefresher then clears the stamp,
  // so the next RefreshDevices asks the machine again.
  refresh();
  SetDeviceRefresher(std::move(refresh));
}

}  // namespace tarvex::print::devices
