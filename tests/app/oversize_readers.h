#pragma once

// The readers of the files an operator or another program can put into the data folder,
// each with the file it reads, the operator's script that makes it read the file, and the
// most it takes; and the data folder they meet. Shared by the test that gives each a file
// larger than it takes and the bench that measures what that costs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "platform/files/record_file.h"
#include "platform/grid/grid.h"
#include "platform/text/cp932.h"
#include "platform/workbook/template_report.h"

namespace tarvex::test_support::oversize {

inline constexpr std::uintmax_t kThreeGigabytes = std::uintmax_t{3} << 30;
// The address-space limit the program runs under: what a small office machine leaves it.
inline constexpr std::size_t kAddressSpaceMiB = 2048;

struct Reader {
  const char* what;
  const char* file;     // in the data folder
  const char* script;   // in tests/app/oversize
  std::uintmax_t most;  // the most its reader takes
  // What the operator is told; the file's path follows where it ends in "\r\r".
  const char* message;
  bool putAside;  // moved to FILE.bak at the start
};

// The settings file's 204 records of 20 bytes and what a record file keeps beyond them.
inline constexpr std::uintmax_t kMostSettingsBytes = 204 * 20 + files::RecordFile::kBeyondRecords;
// The history loads as far as the memory holds: under the limit, never a file that with its
// rows, counted as the load counts them, would not fit in the whole address space.
inline constexpr std::uintmax_t kMostHistoryBytes =
    main_data::kHistoryRows.MostFileBytes(std::size_t{kAddressSpaceMiB} << 20);
// Qt's image reader makes no picture of more than 256 MB.
inline constexpr std::uintmax_t kMostPictureBytes = std::uintmax_t{256} << 20;

inline const Reader kReaders[] = {
    {"the shipment list", "TOOKRIDD.vkr", "start_file.play", main_data::kMostListFileBytes,
     "TOOKRIDD.vkr を読めませんでした。元のファイルを TOOKRIDD.vkr.bak に残しました", true},
    {"the batch list", "TOOKRIDD9.vkr", "start_file.play", main_data::kMostListFileBytes,
     "TOOKRIDD9.vkr を読めませんでした。元のファイルを TOOKRIDD9.vkr.bak に残しました", true},
    // Judged against the memory left, so put aside for want of it.
    {"the print history", "okridatast.vkr", "start_file.play", kMostHistoryBytes,
     "メモリが足りないため okridatast.vkr を読めませんでした。元のファイルを okridatast.vkr.bak に残しました",
     true},
    {"the settings", "okriichi.vkr", "start_file.play", kMostSettingsBytes,
     "okriichi.vkr を読めませんでした。元のファイルを okriichi.vkr.bak に残しました", true},
    {"the free-layout template", "template.xlsx", "template.play", workbook::kMostTemplateBytes,
     "テンプレートを読めませんでした\\r\\r", false},
    {"a saved list recalled", "saved.VKR", "saved_list.play", main_data::kMostListFileBytes,
     "呼出できませんでした\\r\\r", false},
    {"the import window's file", "import.csv", "import_file.play", grid::ReadBudget::kMost,
     "ファイルが大きすぎます\\r\\r", false},
    {"Yamato's stock picture", "クロネコ.bmp", "stock_picture.play", kMostPictureBytes, nullptr, false},
};

// The data folder's files before the run, each with something of its own: a shipment, a
// history entry, a carrier code.
inline constexpr char kShipment[] = "佐藤";
inline constexpr char kEntry[] = "黒猫";
inline constexpr char kCode[] = "123456";

inline std::string Line(int columns, int col, const std::string& text) {
  std::string line;
  for (int c = 1; c <= columns; ++c) line += (c == col ? text : " ") + "\t";
  return text::EncodeCp932(line + " \r\n");
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void MakeDataFolder(const std::filesystem::path& data) {
  WriteFile(data / "TOOKRIDD.vkr", Line(50, 21, kShipment));
  WriteFile(data / "okridatast.vkr", Line(14, 1, kEntry) + Line(14, 1, "") + Line(14, 1, ""));
  std::string settings(204 * 20, ' ');
  settings.replace(199 * 20, 6, kCode);
  WriteFile(data / "okriichi.vkr", settings);
}

}  // namespace tarvex::test_support::oversize
