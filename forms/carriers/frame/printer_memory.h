#pragma once

#include <filesystem>
#include <string_view>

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

// Opens the file (creating it empty when missing) and selects the device of record 1.
PrinterRecall RecallPrinter(std::string_view fileName, print::PrintControl& printer);

// Writes the control's device into record 1; false when the file cannot be written.
bool RememberPrinter(std::string_view fileName, const print::PrintControl& printer);

}  // namespace tarvex::carriers
