#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/postcode/national_file.h"
#include "platform/program/program.h"

namespace tarvex::postcode {

enum class RebuildStatus {
  Done,         // the new dictionary replaced the old one
  Missing,      // no national file
  Unreadable,   // the national file could not be read
  NoRecords,    // not one record to write
  WriteFailed,  // the dictionary could not be written
};

// The rebuild's bound: the lists' rows, and memory for a national file of its most bytes
// with its rows counted as twice it (the table, and the result grid that lists the table
// once the file is let go) and the file's bytes once beside them, 768 MB, so that the
// program's peak stays under 1 GB whatever file it is given.
inline const NationalBound kRebuildBound{
    kMostNationalRows, grid::ReadBudget{grid::FileWithRows{2}.Bytes(kMostPostcodeFileBytes)}};

struct RebuildResult {
  RebuildStatus status = RebuildStatus::Done;
  // The work table: the lines read, sorted by the numeric value of their code, lines of
  // one code in file order.
  NationalTable rows;
  int duplicates = 0;  // rows whose code repeats the code of the row above
  int written = 0;     // records written
  int longest = 0;     // characters of the longest address written
  std::string error;   // why reading or writing failed
};

// The address a row gives: prefecture, city and town trimmed and run together, the town
// left out when it is "以下に掲載がない場合".
std::string RowAddress(const NationalRow& row);

// Reads the national file, sorts its lines stably by the numeric value of their code,
// and writes one record per row into the dictionary (in the edition's layout), up to the
// first row whose code has the value 0. Lines shorter than three characters carry no place
// and are passed over. The new dictionary goes to a temporary file that replaces the old
// one only when it holds at least one record and was written whole; on every failure the
// old dictionary stays as it was. `progress` hears the number of each line read. The file's
// lines are judged before the table is made: a file of more lines that carry a place than
// `bound` takes, or whose table and longest line would take more memory than it gives
// them, is refused (Unreadable).
RebuildResult RebuildDictionary(const std::filesystem::path& national,
                                const std::filesystem::path& dictionary, Edition edition,
                                const std::function<void(int)>& progress = {},
                                const NationalBound& bound = kRebuildBound);

// The closing message of a rebuild that was written.
std::string RebuildReport(const RebuildResult& result, Edition edition);

}  // namespace tarvex::postcode
