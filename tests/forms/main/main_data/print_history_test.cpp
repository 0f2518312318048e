#include "forms/main/main_data/print_history.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "tests/forms/main/main_data/main_data_fixture.h"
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
  EXPECT_EQ(history.Rows(), 3);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "okridatast.vkr.bak"));
  EXPECT_TRUE(SavePrintHistory(history, dir_ / "okridatast.vkr").ok);
}

// A history and its rows may take what a read from a file may (16 times its size, at least
// 64 MB): 10 MB of bare line ends, ten million rows of nothing, is put aside untouched, the
// load stopping where the rows reach that; short rows the grid holds cheaply all load.
// Each load runs in a child under an address-space limit.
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
        return result.status == LoadStatus::kKeptAsBackup && history.Rows() == 3 &&
               Contents(dir_ / "okridatast.vkr.bak") == c.bytes;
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
