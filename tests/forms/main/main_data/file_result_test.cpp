#include "forms/main/main_data/file_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "forms/main/main_data/history_views.h"
#include "forms/main/main_data/list_files.h"
#include "forms/main/main_data/print_history.h"
#include "forms/main/main_data/settings_file.h"
#include "tests/forms/main/main_data/main_data_fixture.h"
#include "tests/support/failing_allocation.h"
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
  EXPECT_EQ(result.cause, AsideCause::kDamaged);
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
// reader takes. Each is damaged, but a file larger than a most that is the memory left,
// which is put aside for want of memory.
TEST_F(FileResultTest, WhatIsNotCodePage932TextOrTooManyRowsOrTooLargeIsPutAsideUntouched) {
  constexpr AsideCause kMemory = AsideCause::kShortOfMemory;
  constexpr AsideCause kDamaged = AsideCause::kDamaged;
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    std::size_t maxRows = SIZE_MAX;
    std::size_t mostBytes = grid::ReadBudget::kMost;
    AsideCause beyondMost = kDamaged;  // what a file larger than mostBytes is put aside as
    AsideCause told = kDamaged;        // what this one is put aside as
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
      {"as large as the memory left takes", Times(3, "a\tb\t\r\n"), true, SIZE_MAX, 18, kMemory},
      {"a byte larger than the memory left takes", Times(3, "a\tb\t\r\n"), false, SIZE_MAX, 17, kMemory,
       kMemory},
      // Within the memory left, what is not code page 932 text or holds too many rows is damaged.
      {"a byte that does not decode where the memory left sets the most", "ok\x85\x40\r\n", false, SIZE_MAX,
       17, kMemory},
      {"a row more than the limit where the memory left sets the most", Times(4, "a\r\n"), false, 3, 17,
       kMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir_ / "okridatast.vkr";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    MakeFile(path, c.bytes);
    std::string bytes;
    const LoadResult result = ReadForLoad(path, bytes, 14, c.maxRows, c.mostBytes, c.beyondMost);
    EXPECT_EQ(result.status, c.read ? LoadStatus::kLoaded : LoadStatus::kKeptAsBackup);
    if (!c.read) {
      EXPECT_EQ(result.cause, c.told);
    }
    EXPECT_EQ(bytes, c.read ? c.bytes : "");
    // Put aside is moved aside: the file itself under its new name, as it was.
    EXPECT_EQ(std::filesystem::exists(path), c.read);
    EXPECT_EQ(std::filesystem::exists(dir_ / "okridatast.vkr.bak"), !c.read);
    EXPECT_EQ(Contents(c.read ? path : dir_ / "okridatast.vkr.bak"), c.bytes);
  }
}

// The start's loads of a list and of the history, each with the rows it leaves the grid
// when it puts its file aside (as a missing file leaves it). The history is judged as if
// the memory were unbounded, so that only an allocation that fails puts it aside.
LoadResult LoadList(grid::Grid& grid, const std::filesystem::path& path) {
  return LoadShipmentList(grid, path);
}
LoadResult LoadHistory(grid::Grid& grid, const std::filesystem::path& path) {
  return LoadPrintHistory(grid, path, Edition::Tarvex, SIZE_MAX);
}
// A line of each file: `name` in its first field and one further on.
std::string ListLineOf(const std::string& name) {
  return Line({{1, name}, {21, name}, {48, "1"}}, 50);
}
std::string HistoryLineOf(const std::string& name) {
  return Line({{1, name}, {14, name}}, 14);
}
struct StartLoad {
  const char* file;
  LoadResult (*load)(grid::Grid&, const std::filesystem::path&);
  int rows;
  int firstRow;  // the row of the file's first line
  std::string (*line)(const std::string& name);
};
const StartLoad kStartLoads[] = {
    {"TOOKRIDD.vkr", LoadList, 10, 1, ListLineOf},
    {"okridatast.vkr", LoadHistory, 3, 3, HistoryLineOf},
};

// Memory that runs out while a list or the history is filled at the start (a file of
// many rows, which its reader takes, on a machine with little memory left) puts the file
// aside for want of memory: the list as a missing file leaves it, the file under its new
// name as it was, and the program goes on. Each load runs in a child whose address space
// holds the file and little more.
TEST_F(FileResultTest, MemoryThatRunsOutWhileAListIsFilledPutsItsFileAside) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  for (const StartLoad& start : kStartLoads) {
    SCOPED_TRACE(start.file);
    std::string bytes;
    for (int i = 0; i < 100'000; ++i) bytes += start.line("name" + std::to_string(i));
    const auto path = dir_ / start.file;
    MakeFile(path, bytes);
    const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
      grid::Grid grid;
      if (!test_support::LimitToHeldAnd((bytes.size() >> 20) + 4)) return false;
      const LoadResult result = start.load(grid, path);
      return result.status == LoadStatus::kKeptAsBackup && result.cause == AsideCause::kShortOfMemory &&
             result.backup == dir_ / (std::string(start.file) + ".bak") && grid.Rows() == start.rows &&
             grid.TextMatrix(1, 1).empty();
    });
    EXPECT_TRUE(end.passed) << end.how;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Contents(dir_ / (std::string(start.file) + ".bak")) == bytes);
  }
}

// Whichever allocation of the read and the fill fails, the file is put aside for want of
// memory, never as a damaged one; tried for each allocation the load of a file of three
// rows makes. One of the grid's set-up before the file is read, or of its sizing and
// colours after the rows are in, leaves the load, or the grid rides it out (a vector it
// only meant to make smaller) and the rows are all in.
TEST_F(FileResultTest, AnAllocationThatFailsInTheLoadPutsTheFileAsideForWantOfMemory) {
  for (const StartLoad& start : kStartLoads) {
    SCOPED_TRACE(start.file);
    const std::string bytes = start.line("a") + start.line("b") + start.line("c");
    const auto path = dir_ / start.file;
    int putAside = 0;
    for (std::size_t nth = 1;; ++nth) {
      SCOPED_TRACE("allocation " + std::to_string(nth));
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
      MakeFile(path, bytes);
      grid::Grid grid;
      std::optional<LoadResult> result;
      bool failed = false;
      {
        test_support::FailingAllocation failing(nth);
        try {
          result = start.load(grid, path);
        } catch (const std::bad_alloc&) {
        }
        failed = failing.Failed();
      }
      if (!failed) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, LoadStatus::kLoaded);
        break;
      }
      if (!result) continue;
      if (result->status == LoadStatus::kLoaded) {
        for (int row = 0; row < 3; ++row)
          EXPECT_EQ(grid.TextMatrix(start.firstRow + row, 1), std::string(1, static_cast<char>('a' + row)));
        continue;
      }
      ASSERT_EQ(result->status, LoadStatus::kKeptAsBackup) << result->error;
      EXPECT_EQ(result->cause, AsideCause::kShortOfMemory) << result->error;
      EXPECT_EQ(result->backup, dir_ / (std::string(start.file) + ".bak"));
      EXPECT_EQ(grid.Rows(), start.rows);
      EXPECT_TRUE(Contents(result->backup) == bytes);
      EXPECT_FALSE(std::filesystem::exists(path));
      ++putAside;
    }
    EXPECT_GT(putAside, 0);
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
