/*
 * Keeps the form's last printer in record 1 of a random-access file resolved from the settings
 * folder. The open file is held between calls and reopened when the lookup stamp is stale, after
 * Forget, or after a failed write.
 */
#include "forms/carriers/frame/printer_memory.h"

#include <string>

#include "platform/files/paths.h"
#include "platform/files/text_record.h"
#include "platform/forms/form_mailbox.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

namespace {

// Record 1 names the device.
constexpr std::uint64_t kPrinterRecords = 1;

}  // namespace

std::filesystem::path PrinterFilePath(std::string_view fileName) {
  return files::ResolvePath(Program::Mailbox().SettingsFolder + std::string(fileName));
}

void PrinterMemory::Read() {
  file_ = files::RecordFile::Open(PrinterFilePath(fileName_), files::Text200Record::kLength, kPrinterRecords);
  read_.Stamp();
}

PrinterRecall PrinterMemory::Recall(print::PrintControl& printer) {
  // Recall reopens when the stamp is stale, but Remember only checks that a file is held, so it
  // reuses the reading made by the same build.
  if (!file_ || !read_.Fresh()) Read();
  if (!file_) return PrinterRecall::Failed;
  // A file shorter than one 200-byte record, such as a newly created empty one, gives NoRecord
  // without touching the device.
  if (file_->Length() < files::Text200Record::kLength) return PrinterRecall::NoRecord;
  std::string device = files::Text200Record::Read(*file_, 1);
  return printer.SetDevice(text::NullTrim(device)) ? PrinterRecall::Selected : PrinterRecall::Failed;
}

bool PrinterMemory::Remember(const print::PrintControl& printer) {
  if (!file_) Read();
  if (!file_) return false;
  // Every page build remembers the printer: a file that already names it is left alone.
  if (file_->Get(1) == files::Text200Record::Encode(printer.Device())) return true;
  if (files::Text200Record::Write(*file_, 1, printer.Device()) && file_->Save()) return true;
  // A failed write or save drops the file, so the next call reopens it from disk.
  file_.reset();
  return false;
}

}  // namespace tarvex::carriers
