#include "forms/main/main_data/file_result.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/main_data/settings_file.h"
#include "tests/forms/main/main_data/main_data_fixture.h"

namespace tarvex::main_data {
namespace {

using FileResultTest = MainDataTest;

TEST_F(FileResultTest, BakKeepsTheUnreadableFileAndTheOlderBakMovesToBakOne) {
  const auto path = dir_ / "list.vkr";
  std::filesystem::create_directory(path);
  MakeFile(dir_ / "list.vkr.bak", "older");
  MakeFile(dir_ / "list.vkr.bak.1", "oldest");
  std::string bytes = "untouched";
  LoadResult result = ReadForLoad(path, bytes);
  EXPECT_EQ(result.status, LoadStatus::kKeptAsBackup);
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(Contents(dir_ / "list.vkr.bak.1"), "older");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "list.vkr.bak"));
  EXPECT_FALSE(std::filesystem::exists(path));

  EXPECT_EQ(ReadForLoad(dir_ / "gone" / "x", bytes).status, LoadStatus::kMissing);
  // Neither readable (a read from its start fails) nor copyable nor movable: the load says so.
  result = ReadForLoad("/proc/self/mem", bytes);
  EXPECT_EQ(result.status, LoadStatus::kUnreadable);
  EXPECT_NE(result.error.find("/proc/self/mem"), std::string::npos);
}

TEST_F(FileResultTest, FailedSavesSayWhichFile) {
  grid::Grid list;
  SetUpShipmentList(list);
  grid::Grid history;
  SetUpPrintHistory(history);
  const auto folder = dir_ / "no such folder";
  const std::function<SaveResult()> saves[] = {
      [&] { return SaveShipmentList(list, folder / "TOOKRIDD.vkr"); },
      [&] { return SaveBatchList(list, folder / "TOOKRIDD9.vkr"); },
      [&] { return SavePrintHistory(history, folder / "okridatast.vkr"); },
      [&] { return WriteMainSettings(folder / "okriichi.vkr", MainSettings{}); },
  };
  for (const auto& save : saves) {
    SaveResult result = save();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.error.find("no such folder"), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace tarvex::main_data
