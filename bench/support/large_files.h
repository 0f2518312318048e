#pragma once

// The program's largest files, written as the program writes them, for the benchmarks: a
// print history and a shipment list whose names, postcodes, addresses and telephones vary
// entry after entry, as an office's waybills do.
#include <filesystem>

namespace tarvex::bench {

// A new folder of its own under the system's temporary folder, named NAME and six more
// letters; the run ends when none can be made.
std::filesystem::path NewTemporaryFolder(const char* name);

// A history of `entries` entries, newest first, three rows each, columns 1 to 14.
void WriteHistory(const std::filesystem::path& path, int entries);
// A list of `rows` shipments, columns 1 to 50 as the shipment form fills them.
void WriteList(const std::filesystem::path& path, int rows);
// The data folder's batch list of `rows` shipments ready to print, whose recipients'
// postcodes differ from row to row.
void SaveBatchList(int rows);

}  // namespace tarvex::bench
