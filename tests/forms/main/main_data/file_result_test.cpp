#include "forms/main/main_data/file_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "forms/main/main_data/history_views.h"
#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/main_data/settings_file.h"
#include "tests/forms/main/main_data/main_data_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::main_data {
namespace {

using FileResultTest = MainDataTest;

TEST_F(FileResultTest, TheUnreadableFileGoesToTheFirstFreeBakAndOlderCopiesStay) {
  const auto path = dir_ / "list.vkr";
  std::filesystem::create_directory(path);
  MakeFile(dir_ / "list.vkr.bak", "older");
  MakeFile(dir_ / "list.vkr.bak.1", "oldest");
  std::string bytes = "untouched";
  LoadResult result = ReadForLoad(path, bytes, 14);
  EXPECT_EQ(result.status, LoadStatus::kKeptAsBackup);
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(result.backup, dir_ / "list.vkr.bak.2");
  EXPECT_EQ(Contents(dir_ / "list.vkr.bak"), "older");
  EXPECT_EQ(Contents(dir_ / "list.vkr.bak.1"), "oldest");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "list.vkr.bak.2"));
  EXPECT_FALSE(std::filesystem::exists(path));

  EXPECT_EQ(ReadForLoad(dir_ / "gone" / "x", bytes, 14).status, LoadStatus::kMissing);
  // Neither readable (a read from its start fails) nor copyable nor movable: the load says so.
  result = ReadForLoad("/proc/self/mem", bytes, 14);
  EXPECT_EQ(result.status, LoadStatus::kUnreadable);
  EXPECT_NE(result.error.find("/proc/self/mem"), std::string::npos);
}

std::string Times(int count, std::string_view line) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line;
  return bytes;
}

// Only code page 932 text is read; anything else is put aside untouched before a save
// could write its mojibake over it. So is a file of more lines than the reader's row
// limit (a list file holding more rows than a list may hold), and one larger than the
// reader takes.
TEST_F(FileResultTest, WhatIsNotCodePage932TextOrTooManyRowsOrTooLargeIsPutAsideUntouched) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    std::size_t maxRows = SIZE_MAX;
    std::size_t mostBytes = grid::ReadBudget::kMost;
  };
  const Case cases[] = {
      {"ASCII", "a\tb \r\n", true},
      {"code page 932", "\x83\x84\x83\x7D\x83\x67\t\xB1\xB2 \r\n", true},
      {"a byte that does not decode", "ok\x85\x40\r\n", false},
      // Lines after one that shows the file is no UTF-8 must still decode, to the last byte.
      {"a byte that does not decode after a line of code page 932", "\x83\x84\t \r\nok\x85\x40\r\n", false},
      {"a lead byte cut off at the end after a line of code page 932", "\x83\x84\t \r\nok\x83", false},
      {"a NUL byte", std::string("a\0b\r\n", 5), false},
      {"UTF-8 from an editor", "ヤマト運輸\t \r\n", false},
      // Judged on the fields a reader keeps, which a save writes back: code page 932 past
      // them (past the last TAB, on a line without one) does not make UTF-8 fields readable.
      {"UTF-8 fields, code page 932 after the last TAB", "ヤマト運輸\t\x83\x84 \r\n", false},
      {"UTF-8 fields, a line of code page 932 without a TAB", "ヤマト運輸\t \r\n\x83\x84\r\n", false},
      {"bytes that are also UTF-8 only past the fields", "a\t \r\n" + std::string(14, '\t') + "\xC3\xA9 \r\n",
       true},
      // Half-width katakana pairs that are also two-byte UTF-8 ("ﾅｶ", "ﾆｼ"): the program's own.
      {"half-width katakana only", "\xC5\xB6\t\xC6\xBC \r\n", true},
      // Judged as a save writes the text back, which writes a character code page 932
      // holds twice by one of its codes ("Ⅰ", FA 4A, as 87 54): a file that would read as
      // UTF-8 once saved is refused at once, not at the start after the save.
      {"UTF-8 of Japanese text once saved", "\xE4\xB8\xFA\x4A\t \r\n", false},
      // Only Japanese text tells UTF-8: code page 932 that is also UTF-8 of other signs is read.
      {"also UTF-8 of a sign that is no Japanese", "\xE2\xAE\xFA\x4A\t \r\n", true},
      {"the same as a save writes it", "\xE2\xAE\x87\x54\t \r\n", true},
      {"as many rows as the limit", Times(3, "a\tb\t\r\n"), true, 3},
      {"a row more than the limit", Times(3, "a\tb\t\r\n") + "\n", false, 3},
      {"bare line ends past the limit", std::string(4, '\n'), false, 3},
      {"as large as the reader takes", Times(3, "a\tb\t\r\n"), true, SIZE_MAX, 18},
      {"a byte larger", Times(3, "a\tb\t\r\n"), false, SIZE_MAX, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir_ / "okridatast.vkr";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    MakeFile(path, c.bytes);
    std::string bytes;
    const LoadResult result = ReadForLoad(path, bytes, 14, c.maxRows, c.mostBytes);
    EXPECT_EQ(result.status, c.read ? LoadStatus::kLoaded : LoadStatus::kKeptAsBackup);
    EXPECT_EQ(bytes, c.read ? c.bytes : "");
    // Put aside is moved aside: the file itself under its new name, as it was.
    EXPECT_EQ(std::filesystem::exists(path), c.read);
    EXPECT_EQ(std::filesystem::exists(dir_ / "okridatast.vkr.bak"), !c.read);
    EXPECT_EQ(Contents(c.read ? path : dir_ / "okridatast.vkr.bak"), c.bytes);
  }
}

// Memory that runs out while a list or the history is filled at the start (a file of
// many rows, which its reader takes, on a machine with little memory left) puts the file
// aside as one that cannot be read: the list as a missing file leaves it, the file under
// its new name as it was, and the program goes on. Each load runs in a child whose
// address space holds the file and little more.
TEST_F(FileResultTest, MemoryThatRunsOutWhileAListIsFilledPutsItsFileAside) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  std::string list;
  std::string history;
  for (int i = 0; i < 100'000; ++i) {
    const std::string name = "name" + std::to_string(i);
    list += Line({{1, name}, {21, name}, {48, "1"}}, 50);
    history += Line({{1, name}, {14, name}}, 14);
  }
  struct Case {
    const char* file;
    const std::string& bytes;
    std::function<LoadResult(grid::Grid&, const std::filesystem::path&)> load;
    int rows;  // as a missing file leaves the grid
  };
  const Case cases[] = {
      {"TOOKRIDD.vkr", list, [](grid::Grid& grid, const auto& path) { return LoadShipmentList(grid, path); },
       10},
      // Judged as if the memory were unbounded, so that it runs out on the way.
      {"okridatast.vkr", history,
       [](grid::Grid& grid, const auto& path) { return LoadPrintHistory(grid, path, Edition::Tarvex, SIZE_MAX); },
       3},
  };
  for (const Case& c : cases) {
    const auto path = dir_ / c.file;
    MakeFile(path, c.bytes);
    const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
      grid::Grid grid;
      if (!test_support::LimitToHeldAnd((c.bytes.size() >> 20) + 4)) return false;
      const LoadResult result = c.load(grid, path);
      return result.status == LoadStatus::kKeptAsBackup &&
             result.backup == dir_ / (std::string(c.file) + ".bak") && grid.Rows() == c.rows &&
             grid.TextMatrix(1, 1).empty();
    });
    EXPECT_TRUE(end.passed) << c.file << ": " << end.how;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.file;
    EXPECT_TRUE(Contents(dir_ / (std::string(c.file) + ".bak")) == c.bytes) << c.file;
  }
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

// A text code page 932 cannot hold fails the save with the writer's error, never a "?":
// the file stays as it was, and nothing of the save is left.
TEST_F(FileResultTest, ASaveThatCannotHoldItsTextFailsAndKeepsTheFile) {
  grid::Grid list(3, ShipmentRow::kColumns);
  list.SetTextMatrix(2, 21, "山田😀");
  grid::Grid history(6, kHistoryColumns);
  history.SetTextMatrix(4, 2, "𠮷野家");
  const auto path = dir_ / "saved.vkr";
  const std::pair<const char*, std::function<SaveResult()>> saves[] = {
      {"shipment list", [&] { return SaveShipmentList(list, path); }},
      {"batch list", [&] { return SaveBatchList(list, path); }},
      {"print history", [&] { return SavePrintHistory(history, path); }},
      {"report margins",
       [&] {
         SaveResult result;
         result.ok = WriteReportMargins(path, {"10", "5\u2014"}, &result.error);
         return result;
       }},
  };
  for (const auto& [what, save] : saves) {
    MakeFile(path, "old");
    const SaveResult result = save();
    EXPECT_FALSE(result.ok) << what;
    EXPECT_EQ(result.error, path.string() + ": " + std::strerror(EILSEQ)) << what;
    EXPECT_EQ(Contents(path), "old") << what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << what << ": a temporary file was left";
  }
}

}  // namespace
}  // namespace tarvex::main_data
