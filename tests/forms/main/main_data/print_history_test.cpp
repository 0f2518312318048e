#include "forms/main/main_data/print_history.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"

#include "tests/forms/main/main_data/main_data_fixture.h"
#include "tests/support/control_group_tree.h"
#include "tests/support/limited_child.h"

namespace tarvex::main_data {
namespace {

using PrintHistoryTest = MainDataTest;

std::string BlankLine() {
  return Line({}, 14);
}

TEST_F(PrintHistoryTest, SetUpWritesTheHeaderRows) {
  grid::Grid history;
  SetUpPrintHistory(history);
  EXPECT_EQ(history.Rows(), 3);
  EXPECT_EQ(history.Cols(), 15);
  EXPECT_EQ(history.FixedRows(), 3);
  EXPECT_EQ(history.FixedCols(), 1);
  const std::tuple<int, int, const char*> headers[] = {
      {0, 0, "行"},    {0, 1, "印字日"}, {0, 2, "ご依頼氏名0"}, {0, 9, ""},     {1, 2, "お届先氏名0"},
      {1, 12, "届け"}, {1, 1, ""},       {2, 1, "荷数"},        {2, 8, "指定"}, {2, 11, "○"},
      {2, 14, "備考"},
  };
  for (const auto& [row, col, text] : headers) EXPECT_EQ(history.TextMatrix(row, col), text);
  SetUpPrintHistory(history, Edition::Quilmar);
  EXPECT_EQ(history.TextMatrix(1, 12), "");
}

TEST_F(PrintHistoryTest, FourLinesLoadAsTwoEntriesAndSaveAsSix) {
  MakeFile(dir_ / "okridatast.vkr", Fixture("history_4lines.vkr"));
  grid::Grid history;
  EXPECT_EQ(LoadPrintHistory(history, dir_ / "okridatast.vkr").status, LoadStatus::kLoaded);
  ASSERT_EQ(history.Rows(), 9);
  EXPECT_EQ(history.TextMatrix(0, 0), "行");
  EXPECT_EQ(history.TextMatrix(3, 0), "1");
  EXPECT_EQ(history.TextMatrix(4, 0), "");
  EXPECT_EQ(history.TextMatrix(6, 0), "2");
  EXPECT_EQ(history.TextMatrix(3, 2), "髙橋商店");
  EXPECT_EQ(history.TextMatrix(4, 1), "ｸﾛﾈｺｸｰﾙ");
  EXPECT_EQ(history.TextMatrix(4, 12), "お届け通知必要");
  EXPECT_EQ(history.TextMatrix(5, 1), "2/3");
  EXPECT_EQ(history.TextMatrix(5, 2), "衣類～雑貨");
  EXPECT_EQ(history.TextMatrix(5, 8), "=代引帯12");
  EXPECT_EQ(history.TextMatrix(6, 2), "鈴木一郎");
  // Row A of every entry is marked; rows B and C are not.
  EXPECT_EQ(history.CellBackColor({3, 1, 3, 1}), kHistoryMark);
  EXPECT_EQ(history.CellBackColor({6, 14, 6, 14}), kHistoryMark);
  EXPECT_EQ(history.CellBackColor({3, 0, 3, 0}), grid::kPlainColor);
  EXPECT_EQ(history.CellBackColor({4, 1, 4, 1}), grid::kPlainColor);
  EXPECT_TRUE(history.CellFontBold({6, 3, 6, 3}));
  EXPECT_FALSE(history.CellFontBold({6, 2, 6, 2}));

  ASSERT_TRUE(SavePrintHistory(history, dir_ / "okridatast.vkr").ok);
  EXPECT_EQ(Contents(dir_ / "okridatast.vkr"), Fixture("history_4lines.vkr") + BlankLine() + BlankLine());
}

TEST_F(PrintHistoryTest, CellsAreWrittenThroughNullTrimWithBlanksForTabAndLineBreaks) {
  grid::Grid history;
  SetUpPrintHistory(history);
  history.SetRows(6);
  history.SetTextMatrix(3, 0, "1");
  history.SetTextMatrix(3, 1, "  lead  ");
  history.SetTextMatrix(3, 2, "a\tb");
  history.SetTextMatrix(4, 3, "line\r\nbreak");
  history.SetTextMatrix(5, 14, std::string("x\0", 2));
  history.SetRowHidden(4, true);
  EXPECT_EQ(PrintHistoryBytes(history),
            Line({{1, "  lead"}, {2, "a b"}}, 14) + Line({{3, "line  break"}}, 14) + Line({{14, "x"}}, 14));
}

TEST_F(PrintHistoryTest, EmptyOrMissingHistory) {
  grid::Grid history;
  EXPECT_EQ(LoadPrintHistory(history, dir_ / "okridatast.vkr").status, LoadStatus::kMissing);
  EXPECT_EQ(history.Rows(), 3);
  ASSERT_TRUE(SavePrintHistory(history, dir_ / "okridatast.vkr").ok);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "okridatast.vkr"));
  EXPECT_EQ(Contents(dir_ / "okridatast.vkr"), "");
  EXPECT_EQ(LoadPrintHistory(history, dir_ / "okridatast.vkr").status, LoadStatus::kLoaded);
  EXPECT_EQ(history.Rows(), 3);
}

TEST_F(PrintHistoryTest, UnreadableHistoryIsKeptAsBak) {
  std::filesystem::create_directory(dir_ / "okridatast.vkr");
  grid::Grid history;
  LoadResult result = LoadPrintHistory(history, dir_ / "okridatast.vkr");
  EXPECT_EQ(result.status, LoadStatus::kKeptAsBackup);
  EXPECT_EQ(result.cause, AsideCause::kDamaged);
  EXPECT_EQ(history.Rows(), 3);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "okridatast.vkr.bak"));
  EXPECT_TRUE(SavePrintHistory(history, dir_ / "okridatast.vkr").ok);
}

// A history and its rows may take what a read from a file may (16 times its size, at least
// 64 MB): 10 MB of bare line ends, ten million rows of nothing, is put aside untouched, the
// load stopping where the rows reach that, as a damaged file where the memory would hold
// more; short rows the grid holds cheaply all load. Each load runs in a child under an
// address-space limit.
TEST_F(PrintHistoryTest, RowsPastTheMemoryAFileOfItsSizeMayTakeAreNotLoaded) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  std::string shortRows;
  for (int i = 0; i < 400'000; ++i) shortRows += "a\tb\t\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool loaded;
  };
  const Case cases[] = {
      {"bare line ends", std::string(std::size_t{10} << 20, '\n'), false},
      {"short rows", shortRows, true},
  };
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  for (const Case& c : cases) {
    MakeFile(path, c.bytes);
    const test_support::ChildEnd end = test_support::RunLimited(512, 60, [&] {
      grid::Grid history;
      const LoadResult result = LoadPrintHistory(history, path);
      if (!c.loaded) {
        return result.status == LoadStatus::kKeptAsBackup && result.cause == AsideCause::kDamaged &&
               history.Rows() == 3 && Contents(dir_ / "okridatast.vkr.bak") == c.bytes;
      }
      return result.status == LoadStatus::kLoaded && history.Rows() >= 3 + 400'000 &&
             history.TextMatrix(3 + 399'999, 2) == "b";
    });
    EXPECT_TRUE(end.passed) << c.what << ": " << end.how;
  }
}

// A history whose names, addresses and telephones differ entry after entry, in kanji,
// kana, half-width kana and the NEC and IBM characters, comes back byte for byte; so do
// the same rows loaded again after half of them went, the texts taking the places the
// removed ones left.
TEST_F(PrintHistoryTest, AHistoryOfTextsThatDoNotRepeatComesBackByteForByte) {
  const std::string names[] = {"髙橋", "ﾀｶﾊｼ ｼｮｳﾃﾝ", "①ビル　３階", "衣類～雑貨", "山田", "Smith & Co."};
  std::string older;
  std::string newer;
  for (int entry = 0; entry < 3000; ++entry) {
    const std::string n = std::to_string(entry * 7919 % 100'000);
    const std::string name = text::EncodeCp932(names[entry % 6] + n);
    const std::string address = text::EncodeCp932("東京都千代田区丸の内" + n + "－" + std::to_string(entry % 17));
    const std::string phone = "03-" + n + "-" + std::to_string(1000 + entry % 9000);
    const std::string lines = Line({{1, "2010/03/05"}, {2, name}, {4, "100-" + n}, {5, address}, {8, phone}}, 14) +
                              Line({{2, name + "b"}, {3, text::EncodeCp932("様")}, {6, address + "2"}}, 14) +
                              Line({{1, "1/1"}, {2, text::EncodeCp932("衣類")}, {9, "0"}, {13, n}}, 14);
    (entry < 1500 ? newer : older) += lines;
  }
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  MakeFile(path, newer + older);
  grid::Grid history;
  ASSERT_EQ(LoadPrintHistory(history, path).status, LoadStatus::kLoaded);
  ASSERT_EQ(history.Rows(), 3 + 3 * 3000);
  ASSERT_TRUE(SavePrintHistory(history, path).ok);
  EXPECT_EQ(Contents(path), newer + older);

  ASSERT_TRUE(history.RemoveRows(3, 3 * 1500));
  AppendHistoryRows(history, newer);
  EXPECT_EQ(PrintHistoryBytes(history), older + newer);
}

// The entry the program writes for print `i`, as it writes it: the sender the same for
// every entry, the recipient, the postcode and the telephone of each its own.
std::string ProgramEntry(int i) {
  static const std::string date = text::EncodeCp932("2010年03月05日");
  static const std::string sender[] = {text::EncodeCp932("大阪商店"), text::EncodeCp932("山田太郎"),
                                       text::EncodeCp932("大阪府大阪市北区梅田１－２"),
                                       text::EncodeCp932("梅田ビル３Ｆ")};
  static const std::string label = text::EncodeCp932("黒猫");
  static const std::string recipient[] = {text::EncodeCp932("札幌花子"), text::EncodeCp932("北海道札幌市中央区北"),
                                          text::EncodeCp932("条西"), text::EncodeCp932("様方")};
  static const std::string items[] = {text::EncodeCp932("りんご"), text::EncodeCp932("=2010年03月06日帯12")};
  const std::string n = std::to_string(i);
  const std::string postcode = std::to_string(100 + i % 900) + "-" + std::to_string(1000 + i % 9000);
  return Line({{1, date}, {2, sender[0]}, {3, sender[1]}, {4, "530-0001"}, {5, sender[2]}, {6, sender[3]},
               {8, "06-1111-2222"}},
              14) +
         Line({{1, label}, {2, recipient[0] + n}, {4, postcode}, {5, recipient[1] + n + recipient[2]},
               {6, n + recipient[3]}, {8, "011-" + n}},
              14) +
         Line({{1, "1"}, {2, items[0]}, {8, items[1]}, {9, "0"}, {11, "0"}, {12, std::to_string(i % 10000)},
               {13, "0"}},
              14);
}

// Entries `first` to `end` - 1 as the program writes them, one after the other.
std::string ProgramEntries(int first, int end) {
  std::string bytes;
  for (int i = first; i < end; ++i) bytes += ProgramEntry(i);
  return bytes;
}

// A history is judged by the memory there is: one whose rows and file, counted as four
// times the file (three for the rows, one for the file's bytes), do not fit
// is put aside from its size, unread; one that fits loads, and rows that take more than
// the memory leaves beside the file's bytes are put aside as they come. Either is put
// aside for want of memory.
TEST_F(PrintHistoryTest, AHistoryLoadsWhereItAndItsRowsFitTheMemoryThereIs) {
  const std::string entries = ProgramEntries(0, 100);
  std::string shortRows;
  for (int i = 0; i < 999; ++i) shortRows += "a\t\r\n";
  const std::size_t fits = 4 * entries.size();
  ASSERT_EQ(MostHistoryBytes(fits), entries.size());
  ASSERT_EQ(MostHistoryBytes(fits - 1), entries.size() - 1);
  struct Case {
    const char* what;
    const std::string& bytes;
    std::size_t room;
    bool loaded;
    const char* error;  // the end of the error of a history put aside
  };
  const std::string tooLarge = std::string(": ") + std::strerror(EFBIG);
  const Case cases[] = {
      {"ample memory", entries, 2 * fits, true, ""},
      {"a byte less memory than the file and its rows", entries, fits - 1, false, tooLarge.c_str()},
      {"rows past the memory left beside the file", shortRows, 4 * shortRows.size(), false,
       ": more rows than the memory holds"},
      {"the same rows where the memory holds them", shortRows, std::size_t{64} << 20, true, ""},
  };
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ / "okridatast.vkr.bak");
    MakeFile(path, c.bytes);
    grid::Grid history;
    const LoadResult result = LoadPrintHistory(history, path, Edition::Tarvex, c.room);
    EXPECT_EQ(result.status, c.loaded ? LoadStatus::kLoaded : LoadStatus::kKeptAsBackup) << result.error;
    if (!c.loaded) {
      EXPECT_EQ(result.cause, AsideCause::kShortOfMemory);
    }
    EXPECT_TRUE(result.error.ends_with(c.error)) << result.error;
    EXPECT_EQ(history.Rows(), c.loaded ? 3 + static_cast<int>(files::LineCount(c.bytes)) : 3);
    EXPECT_TRUE(Contents(c.loaded ? path : dir_ / "okridatast.vkr.bak") == c.bytes);
  }
}

// Under a control group's memory limit (a container's, a service's), the memory the
// process may take is what that limit leaves: a history that with its rows cannot fit
// there is put aside from its size, unread, for want of memory, where the machine would
// hold it; one that fits loads. The group is a stand-in tree whose limit of 8 MiB leaves
// 4 MiB.
TEST_F(PrintHistoryTest, AHistoryPastWhatTheControlGroupLeavesIsPutAside) {
  const std::filesystem::path root = dir_ / "groups";
  test_support::MakeControlGroupTree(root, {{"proc/self/cgroup", "0::/system.slice/tarvex.service\n"},
                                            {"proc/self/mountinfo", test_support::kUnifiedMount},
                                            {"sys/fs/cgroup/system.slice/memory.max", "8388608\n"},
                                            {"sys/fs/cgroup/system.slice/memory.current", "4194304\n"}});
  const std::size_t room = Program::MemoryRoom(root.c_str());
  ASSERT_EQ(room, std::size_t{4} << 20);
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  const std::string entries = ProgramEntries(0, 100);
  MakeFile(path, entries);
  grid::Grid history;
  EXPECT_EQ(LoadPrintHistory(history, path, Edition::Tarvex, room).status, LoadStatus::kLoaded);
  EXPECT_EQ(history.Rows(), 3 + 300);

  const std::uintmax_t size = MostHistoryBytes(room) + 1;
  std::filesystem::resize_file(path, size);
  const LoadResult result = LoadPrintHistory(history, path, Edition::Tarvex, room);
  EXPECT_EQ(result.status, LoadStatus::kKeptAsBackup);
  EXPECT_EQ(result.cause, AsideCause::kShortOfMemory);
  EXPECT_EQ(result.backup, dir_ / "okridatast.vkr.bak");
  EXPECT_TRUE(result.error.ends_with(std::string(": ") + std::strerror(EFBIG))) << result.error;
  EXPECT_EQ(history.Rows(), 3);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "okridatast.vkr.bak"), size);
}

// A group that reads and writes files fills its limit with their page cache, which the
// kernel takes back as the group needs memory: that cache is room, so a history of 30 MB
// loads in a group of 1 GiB that the cache leaves 24 MiB short of its limit, where the
// limit less what the group holds would have put it aside.
TEST_F(PrintHistoryTest, AHistoryLoadsWhereTheControlGroupsFileCacheFillsItsLimit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kLimit = 1024 * kMiB;
  constexpr std::size_t kCurrent = kLimit - 24 * kMiB;
  const std::filesystem::path root = dir_ / "groups";
  test_support::MakeControlGroupTree(
      root, {{"proc/self/cgroup", "0::/system.slice/tarvex.service\n"},
             {"proc/self/mountinfo", test_support::kUnifiedMount},
             {"sys/fs/cgroup/system.slice/memory.max", std::to_string(kLimit) + "\n"},
             {"sys/fs/cgroup/system.slice/memory.current", std::to_string(kCurrent) + "\n"},
             {"sys/fs/cgroup/system.slice/memory.stat",
              "anon 20971520\nfile 990000000\nkernel 8388608\nshmem 1048576\nfile_mapped 4194304\n"}});
  const std::size_t room = Program::MemoryRoom(root.c_str());
  ASSERT_EQ(room, kLimit - (kCurrent - (990'000'000 - kMiB)));
  const int entries = 120'000;
  const std::string bytes = ProgramEntries(0, entries);
  ASSERT_GT(bytes.size(), kLimit - kCurrent);
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  MakeFile(path, bytes);
  grid::Grid history;
  const LoadResult result = LoadPrintHistory(history, path, Edition::Tarvex, room);
  EXPECT_EQ(result.status, LoadStatus::kLoaded) << result.error;
  EXPECT_EQ(history.Rows(), 3 + 3 * entries);
}

// The history the program writes grows with every print and is never refused for its size:
// one past 64 MB (the least a read from a file is ever allowed) loads whole in a process
// whose address space is limited to 1.5 GB, and the close writes it back byte for byte; a
// history that with its rows cannot fit in that limit (sparse, 400 MB) is put aside from
// its size, unread. Each runs in a child, which writes the history itself. That the most
// follows the memory there is, not a fixed size, the table above shows.
TEST_F(PrintHistoryTest, AHistoryPast64MegabytesLoadsUnderAnAddressSpaceLimit) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  constexpr std::size_t kAddressSpaceMiB = 1536;
  constexpr int kChunk = 10'000;  // entries written at a time
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  // The entries whose file passes 80 MB, by the size of a sample of them.
  const auto entriesPast80Megabytes = [&] {
    const std::size_t chunkBytes = ProgramEntries(0, kChunk).size();
    return static_cast<int>((std::size_t{80} << 20) / chunkBytes + 1) * kChunk;
  };
  const auto entriesLoad = [&] {
    const int entries = entriesPast80Megabytes();
    {
      std::ofstream file(path, std::ios::binary);
      for (int first = 0; first < entries; first += kChunk) file << ProgramEntries(first, first + kChunk);
    }
    const std::size_t size = std::filesystem::file_size(path);
    grid::Grid history;
    const LoadResult result = LoadPrintHistory(history, path);
    if (result.status != LoadStatus::kLoaded || history.Rows() != 3 + 3 * entries || size <= (64u << 20))
      return false;
    if (history.TextMatrix(3 + 3 * (entries - 1) + 1, 2) != "札幌花子" + std::to_string(entries - 1) ||
        history.TextMatrix(3 * entries, 0) != std::to_string(entries))
      return false;
    if (!SavePrintHistory(history, path).ok || std::filesystem::file_size(path) != size) return false;
    std::ifstream file(path, std::ios::binary);
    for (int first = 0; first < entries; first += kChunk) {
      const std::string expected = ProgramEntries(first, first + kChunk);
      std::string saved(expected.size(), '\0');
      if (!file.read(saved.data(), static_cast<std::streamsize>(saved.size())) || saved != expected) return false;
    }
    return true;
  };
  constexpr std::uintmax_t kBeyondTheLimit = std::uintmax_t{400} << 20;
  const auto beyondIsPutAside = [&] {
    MakeFile(path, "");
    std::filesystem::resize_file(path, kBeyondTheLimit);
    grid::Grid history;
    const LoadResult result = LoadPrintHistory(history, path);
    return result.status == LoadStatus::kKeptAsBackup && result.cause == AsideCause::kShortOfMemory &&
           history.Rows() == 3 && std::filesystem::file_size(dir_ / "okridatast.vkr.bak") == kBeyondTheLimit;
  };
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"the program's entries past 64 MB", entriesLoad},
      {"a history its limit cannot hold", beyondIsPutAside},
  };
  for (const auto& [what, body] : cases) {
    const test_support::ChildEnd end = test_support::RunLimited(kAddressSpaceMiB, 300, body);
    EXPECT_TRUE(end.passed) << what << ": " << end.how;
    std::filesystem::remove(path);
  }
}

// A close whose rewrite runs out of memory on its way (a history that took most of it;
// here for the clean copy of a long text in the last entry, after megabytes of the file
// went out) fails with ENOMEM and leaves the file as it was and no temporary file, instead
// of ending the program.
TEST_F(PrintHistoryTest, ARewriteThatRunsOutOfMemoryFailsAndKeepsTheFile) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::string bytes = ProgramEntries(0, 20'000);
  const std::filesystem::path path = dir_ / "okridatast.vkr";
  MakeFile(path, bytes);
  const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
    grid::Grid history;
    if (LoadPrintHistory(history, path).status != LoadStatus::kLoaded) return false;
    history.SetTextMatrix(history.Rows() - 1, 2, std::string(64 << 20, 'x') + "\t");
    if (!test_support::LimitToHeldAnd(1)) return false;
    const SaveResult result = SavePrintHistory(history, path);
    return !result.ok && !result.written && result.error == path.string() + ": " + std::strerror(ENOMEM);
  });
  EXPECT_TRUE(end.passed) << end.how;
  EXPECT_TRUE(Contents(path) == bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "a temporary file was left";
}

TEST_F(PrintHistoryTest, LoadReplacesWhatTheGridHeld) {
  grid::Grid history;
  SetUpPrintHistory(history);
  history.SetRows(12);
  history.SetTextMatrix(9, 2, "old");
  MakeFile(dir_ / "okridatast.vkr", Line({{2, "new"}}, 14));
  LoadPrintHistory(history, dir_ / "okridatast.vkr");
  ASSERT_EQ(history.Rows(), 6);
  EXPECT_EQ(history.TextMatrix(3, 2), "new");
}

}  // namespace
}  // namespace tarvex::main_data
