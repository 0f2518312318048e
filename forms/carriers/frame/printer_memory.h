#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/files/lookup_memory.h"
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

// The file as page builds use it: read when a build recalls the printer, and that
// reading used again when the build remembers the printer it prints on, and by the
// further builds of a run of work (files::LookupRun), unless the operator may have been
// away in between (a question, a dialog), when it is read again.
class PrinterMemory {
 public:
  explicit PrinterMemory(std::string_view fileName) : fileName_(fileName) {}

  // Opens the file (creating it empty when missing) and selects the device of record 1.
  PrinterRecall Recall(print::PrintControl& printer);
  // The next Recall or Remember reads the file again.
  void Forget() { file_.reset(); }
  // Writes the control's device into record 1 unless it holds it already; false when
  // the file cannot be written.
  bool Remember(const print::PrintControl& printer);

 private:
  // Opens the file, creating it empty when missing.
  void Read();

  std::string_view fileName_;
  std::unique_ptr<files::RecordFile> file_;
  files::LookupStamp read_;  // when file_ was read
};

}  // namespace tarvex::carriers
