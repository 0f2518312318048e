#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The designation defaults file takyukn.vkr in the program folder: random access,
// 410-byte KeyedPairRecord records. Records 2 to 8 hold, in their Key, a decimal number
// left-aligned and blank-padded: the states of the date, time-slot, service and handling
// check boxes (0 or 1), then the picked rows of the time-slot, service and handling
// grids. Text1 and Text2 are never written (zero bytes), nor is record 1.
namespace tarvex::designation {

inline constexpr char kDefaultsFileName[] = "takyukn.vkr";

struct DesignationDefaults {
  int dateChecked = 0;      // record 2
  int timeSlotChecked = 0;  // record 3
  int serviceChecked = 0;   // record 4
  int handlingChecked = 0;  // record 5
  int timeSlotRow = 0;      // record 6
  int serviceRow = 0;       // record 7
  int handlingRow = 0;      // record 8

  friend bool operator==(const DesignationDefaults&, const DesignationDefaults&) = default;
};

// Writes records 2 to 8, creating the file when it is missing and leaving every other
// record as it was. False, with the reason in `error`, when the file cannot be written.
bool StoreDesignationDefaults(const std::filesystem::path& path, const DesignationDefaults& defaults,
                              std::string* error = nullptr);

// Opens the file, creating it empty when it is missing. Nothing when it is empty (or
// cannot be opened); otherwise records 2 to 8, each Key's number value rounded to a
// whole number (a Key beyond the range of a whole number reads as -1, a value no box or
// grid takes).
std::optional<DesignationDefaults> RecallDesignationDefaults(const std::filesystem::path& path);

// The earlier edition keeps its defaults file where \dor00w.vkr says (410-byte
// KeyedPairRecord records, the file created empty when missing): Text1 of the first of
// records 1 to 30 whose Key begins with "基本", "仕入" or "見積" is the prefix that
// "takyukn.vkr" is joined to, without a separator; without one the prefix is empty.
inline constexpr char kDefaultsIndexFile[] = "\\dor00w.vkr";
std::string DefaultsPrefixFrom(const std::filesystem::path& index);

}  // namespace tarvex::designation
