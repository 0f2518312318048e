#pragma once

#include <string>
#include <vector>

// The file list of the address search dialog, kept in ubin\ubindd.vkr: 48 records of
// KeyedPairRecord, record r for list row r (key, file name in the ubin folder, description).
namespace tarvex::postcode {

inline constexpr int kFileListRecords = 48;

struct FileListEntry {
  std::string name;
  std::string description;
};

// The list written when ubindd.vkr is empty: the national file, then the 47 prefecture
// files in the postal service's order.
std::vector<FileListEntry> DefaultFileList();

}  // namespace tarvex::postcode
