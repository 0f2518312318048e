#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/device.h"

namespace tarvex::print::devices {

// The queue state a printer reports: taking jobs, or stopped or refusing them.
struct QueueStatus {
  bool present = false;    // the machine has a destination of that name
  bool stopped = false;    // printer-state 5
  bool accepting = false;  // printer-is-accepting-jobs
};
QueueStatus CupsQueueStatus(std::string_view name);

// One of the machine's printers (a CUPS destination), under its CUPS name, reached
// through Qt's print support.
class CupsDevice : public Device {
 public:
  explicit CupsDevice(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const override { return name_; }
  // Ready while the destination exists, is not stopped and accepts jobs; asked anew
  // each time, since a queue can be stopped or removed at any moment.
  int State() const override;
  // Sends the document as one job whose title is the document name, on the document's
  // stock: a standard size as that size (landscape when wider than high), any other as
  // it is, width across. Positions are from the stock's corner. Returns once the job is
  // with the spooler.
  bool Print(const Document& document) override;

 private:
  std::string name_;
};

// The machine's printers as the print support lists them, and its default ("" when none).
std::vector<std::string> CupsPrinterNames();
std::string CupsDefaultPrinter();

// Adds the machine's printers to the run's devices and keeps them current: each refresh
// (device.h) adds new printers, drops vanished ones and makes the machine's default
// printer the default device, else `fallback`.
void InstallCupsPrinters(std::string fallback);

}  // namespace tarvex::print::devices
