#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/files/record_file.h"
#include "platform/print/print_control.h"

// The printer-name file of a carrier form: random access, 200-byte records
// (`Text200Record`); record 1 holds the device the form used last. Its name is the
// settings folder (always empty) followed by the form's file name ("\vkrkuromepr.vkr"),
// which lands in the data folder.
namespace tarvex::carriers {

std::filesystem::path PrinterFilePath(std::string_view fileName);

enum class PrinterRecall {
  NoRecord,  // the file holds less than one whole record: nothing read, nothing said
  Selected,  // the remembered device is the control's device now
  Failed,    // the file could not be opened or read, or the device cannot be selected
};

// The file as one page build uses it: read when the build recalls the printer, and
// that reading used again when the build remembers the printer it prints on, unless the
// operator may have been away in between (a dialog), when it is read again.
class PrinterMemory {
 public:
  explicit PrinterMemory(std::string_view fileName) : fileName_(fileName) {}

  // Opens the file (creating it empty when missing) and selects the device of record 1.
  PrinterRecall Recall(print::PrintControl& printer);
  // The next Remember reads the file again.
  void Forget() { file_.reset(); }
  // Writes the control's device into record 1 unless it holds it already; false when
  // the file cannot be written.
  bool Remember(const print::PrintControl& printer);

 private:
  std::string_view fileName_;
  std::unique_ptr<files::RecordFile> file_;
};

}  // namespace tarvex::carriers
