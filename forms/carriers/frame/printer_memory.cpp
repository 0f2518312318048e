#include "forms/carriers/frame/printer_memory.h"

#include <string>

#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/files/text_record.h"
#include "platform/forms/form_mailbox.h"
#include "platform/text/trim.h"

namespace tarvex::carriers {

std::filesystem::path PrinterFilePath(std::string_view fileName) {
  return files::ResolvePath(Program::Mailbox().SettingsFolder + std::string(fileName));
}

PrinterRecall RecallPrinter(std::string_view fileName, print::PrintControl& printer) {
  auto file = files::RecordFile::Open(PrinterFilePath(fileName), files::Text200Record::kLength);
  if (!file) return PrinterRecall::Failed;
  if (file->Length() < files::Text200Record::kLength) return PrinterRecall::NoRecord;
  std::string device = files::Text200Record::Read(*file, 1);
  return printer.SetDevice(text::NullTrim(device)) ? PrinterRecall::Selected : PrinterRecall::Failed;
}

bool RememberPrinter(std::string_view fileName, const print::PrintControl& printer) {
  auto file = files::RecordFile::Open(PrinterFilePath(fileName), files::Text200Record::kLength);
  if (!file) return false;
  // Every page build remembers the printer: a file that already names it is left alone.
  if (file->Get(1) == files::Text200Record::Encode(printer.Device())) return true;
  return files::Text200Record::Write(*file, 1, printer.Device()) && file->Save();
}

}  // namespace tarvex::carriers
