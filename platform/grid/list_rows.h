#pragma once

// The row limit of the program's lists, kept by every window that fills or adds rows to
// one: the main window's lists and their files, the import's transfer into the batch list,
// the postcode dictionary's rebuild and the address search.
namespace tarvex::grid {

// The most rows a list holds besides its header row. Every command that adds rows to the
// shipment or the batch list refuses, whole, to go past it (services::ListTakesRows), so no
// list file of this program holds more; a file that does is put aside at the start. A list
// of that many rows takes some hundred megabytes.
inline constexpr int kListRows = 200'000;

}  // namespace tarvex::grid
