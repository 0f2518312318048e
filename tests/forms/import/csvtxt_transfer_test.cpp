// セット: the field table walked for each row, replace and append, the row range, the
// header question, and when the window closes afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/grid/list_rows.h"
#include "platform/text/cp932.h"
#include "tests/forms/import/csvtxt_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_child.h"

namespace tarvex::import::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TransferTest : public ImportWindowTest {
 protected:
  // Ten data rows "r1" … "r10" in column 1, mapped as the recipient's first name line.
  void OpenWithTenRows() {
    std::string text;
    for (int row = 1; row <= 10; ++row) text += "r" + std::to_string(row) + "\r\n";
    Write("ten.csv", text);
    Open();
    Read("ten.csv");
    Map(14, 1);
  }
  void BatchRows(int rows) {
    batch().SetRows(rows + 1);
    for (int row = 1; row <= rows; ++row) batch().SetTextMatrix(row, 21, "old" + std::to_string(row));
  }
  std::vector<std::string> Recipients() {
    std::vector<std::string> names;
    for (int row = 1; row < batch().Rows(); ++row) names.emplace_back(batch().TextMatrix(row, 21));
    return names;
  }
  void Set() { ASSERT_TRUE(forms::input::Click(*Window().Command2)); }
};

TEST_F(TransferTest, EveryFieldOfTheTableReachesItsBatchColumn) {
  const std::string header = "氏名0,氏名1,TEL,〒,住所1,住所2,住所3,ｶﾅ,品1,品2,品3,品4,品5,品6,枚数,代金,日,時,通知";
  const std::string row =
      " 山田 ,太郎  ,０３－１２３４－５６７８,１０００００５,東京都,千代田区,丸の内,ﾔﾏﾀﾞ,"
      "本,ペン,紙,傘,靴,鞄,3枚,\"\\1,980\",２０１０／３／５,午前中,要  ";
  Write("all.csv", text::EncodeCp932(header + "\r\n" + row + "\r\n" + row + "\r\nlast\r\n"));
  Open();
  Read("all.csv");
  // The recipient boxes name the same columns as the sender's.
  const std::pair<int, int> map[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                     {22, 8},  {14, 1},  {15, 2},  {16, 3},  {17, 4},  {18, 5},  {19, 6},
                                     {20, 7},  {23, 8},  {8, 9},   {9, 10},  {10, 11}, {11, 12}, {13, 13},
                                     {21, 14}, {12, 15}, {24, 16}, {25, 17}, {26, 18}, {27, 19}};
  for (const auto& [box, column] : map) Map(box, column);
  work().Select(2, 1, 3, 1);
  Set();

  ASSERT_EQ(batch().Rows(), 3);
  const std::pair<int, std::string> expected[] = {
      {1, " 山田"},     {2, "太郎"},      {3, "03-1234-5678"}, {4, "ﾔﾏﾀﾞ"},          {5, "100-0005"},
      {6, "東京都"},    {7, "千代田区"},  {8, "丸の内"},       {21, " 山田"},         {22, "太郎"},
      {23, "03-1234-5678"}, {24, "ﾔﾏﾀﾞ"}, {25, "100-0005"},    {26, "東京都"},        {28, "丸の内"},
      {30, "2010年03月05日帯01"}, {32, "要"}, {41, "本"},      {46, "鞄"},            {47, "1980"},
      {48, "3"},        {0, ""},          {9, ""},             {49, ""}};
  for (const auto& [col, text] : expected) EXPECT_EQ(batch().TextMatrix(1, col), text) << "column " << col;
  // The amount, date and time cells stay rewritten in the work grid.
  EXPECT_EQ(work().TextMatrix(2, 16), " 1 980");  // the read made its comma a blank
  EXPECT_EQ(work().TextMatrix(2, 17), "2010/3/5");
  EXPECT_EQ(work().TextMatrix(2, 18), "午前中");
  EXPECT_EQ(work().TextMatrix(1, 16), "代金");
  EXPECT_EQ(work().TextMatrix(4, 16), "");
  // The map was saved; the last row is left, so the window stays.
  EXPECT_TRUE(Window().IsLoaded());
  EXPECT_TRUE(fs::exists(folder_ / "in外部.vkr"));
}

TEST_F(TransferTest, NothingHappensWithoutAMappedDataField) {
  OpenWithTenRows();
  BatchRows(2);
  for (int box = 1; box <= kFieldBoxCount; ++box) Map(box, 0);
  Map(12, 1);
  Map(27, 2);
  Set();
  EXPECT_THAT(Boxes(), IsEmpty());
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"old1", "old2"}));
  EXPECT_FALSE(fs::exists(folder_ / "in外部.vkr"));
}

TEST_F(TransferTest, TheConfirmationShowsOnlyTheMappedColumnsAndCancelChangesNothing) {
  OpenWithTenRows();
  BatchRows(2);
  Map(12, 4);
  std::vector<int> shown;
  desktop_.onBox = [&](const desktop::MessageBoxRequest&) {
    for (int col = 0; col < work().Cols(); ++col) {
      if (!work().ColHidden(col)) shown.push_back(col);
    }
  };
  desktop_.QueueAnswer(Answer::Cancel, "一括一覧にセットを実行してよろしいですか");
  Set();
  EXPECT_THAT(shown, ElementsAre(0, 1, 4));
  for (int col = 0; col < work().Cols(); ++col) ASSERT_FALSE(work().ColHidden(col)) << col;
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"old1", "old2"}));
  EXPECT_THAT(Boxes(), ElementsAre("確認 | 一括一覧にセットを実行してよろしいですか | ok-cancel | ok | cancel"));
}

TEST_F(TransferTest, ReplaceAndAppend) {
  OpenWithTenRows();
  BatchRows(10);
  batch().Select(7, 3, 9, 5);
  work().Select(3, 1, 5, 1);
  Set();
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"r3", "r4", "r5"}));
  // Every row gets one copy at least.
  EXPECT_EQ(batch().TextMatrix(2, 48), "1");
  // Replaced, the list starts at its first row: the current row and the selection on the
  // caption row, as an emptied list has them; the columns stay.
  EXPECT_EQ(batch().Selection(), (grid::CellRange{0, 3, 0, 5}));

  BatchRows(10);
  batch().Select(7, 3, 9, 5);
  ASSERT_TRUE(forms::input::Tick(*Window().Check1));
  work().Select(3, 1, 5, 1);
  Set();
  EXPECT_EQ(batch().Selection(), (grid::CellRange{7, 3, 9, 5}));
  ASSERT_EQ(batch().Rows(), 15);
  EXPECT_EQ(batch().TextMatrix(10, 21), "old10");
  EXPECT_EQ(batch().TextMatrix(11, 21), "");
  EXPECT_EQ(batch().TextMatrix(11, 48), "");
  EXPECT_EQ(batch().TextMatrix(12, 21), "r3");
  EXPECT_EQ(batch().TextMatrix(14, 21), "r5");
  EXPECT_TRUE(Window().IsLoaded());
}

// A transfer that would take the batch list past its row limit is refused after the
// questions, before anything changes; one that replaces the rows within it goes on.
TEST_F(TransferTest, ATransferPastTheRowLimitChangesNothing) {
  OpenWithTenRows();
  BatchRows(grid::kListRows - 10);
  ASSERT_TRUE(forms::input::Tick(*Window().Check1));
  work().Select(1, 1, 10, 1);  // ten rows and the empty one before them
  Set();
  EXPECT_EQ(batch().Rows(), grid::kListRows - 9);
  EXPECT_EQ(batch().TextMatrix(grid::kListRows - 10, 21), "old" + std::to_string(grid::kListRows - 10));
  EXPECT_EQ(work().TextMatrix(1, 1), "r1");
  EXPECT_TRUE(Window().IsLoaded());
  EXPECT_FALSE(fs::exists(folder_ / "in外部.vkr"));
  EXPECT_THAT(Boxes(), ElementsAre("確認 | 一括一覧にセットを実行してよろしいですか | ok-cancel | ok | ok",
                                   "ご案内 | 行数が多すぎます（上限 200000 行） | ok | ok | ok"));

  ASSERT_TRUE(forms::input::Untick(*Window().Check1));
  Set();
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"}));
}

// Memory that runs out while the rows go into the batch list refuses the transfer, saying
// that memory, not the file read whole, is too small: the batch list keeps its rows,
// replacing or appending. Each transfer runs in a child whose address space holds little
// more than it holds.
TEST_F(TransferTest, MemoryThatRunsOutOnTheWayLeavesTheBatchListAsItWas) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  std::string text;
  for (int row = 1; row <= 100'000; ++row) text += "recipient" + std::to_string(row) + "\r\n";
  Write("many.csv", text);
  Open();
  Read("many.csv");
  Map(14, 1);
  BatchRows(10);
  const std::vector<std::string> old = Recipients();
  for (const bool append : {false, true}) {
    const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
      if (append && !forms::input::Tick(*Window().Check1)) return false;
      if (!test_support::LimitToHeldAnd(4)) return false;
      Set();
      return Recipients() == old &&
             Boxes().back() == "ご案内 | メモリが足りません\r\r" + (folder_ / "many.csv").string() + " | ok | ok | ok" &&
             Window().IsLoaded();
    });
    EXPECT_TRUE(end.passed) << (append ? "appending: " : "replacing: ") << end.how;
  }
}

TEST_F(TransferTest, TheWindowClosesOnlyWhenTheRangeRanToTheLastRowFromRowOneOrTwo) {
  struct Range {
    int first, last;
    bool closes;
  };
  for (const Range& range : {Range{3, 5, false}, Range{1, 9, false}, Range{2, 10, true}, Range{10, 1, true}}) {
    SCOPED_TRACE(std::to_string(range.first) + "-" + std::to_string(range.last));
    OpenWithTenRows();
    work().Select(range.first, 1, range.last, 1);
    Set();
    EXPECT_EQ(Window().IsLoaded(), !range.closes);
    EXPECT_EQ(batch().Rows() - 1, std::abs(range.last - range.first) + 1);
    if (Window().IsLoaded()) Window().Unload();
  }
}

TEST_F(TransferTest, AHeaderWordInRowOneAsksWhetherToSkipIt) {
  struct Header {
    std::string firstRow;
    int rows;
    std::optional<Answer> answer;  // nothing: no question
    std::string firstTransferred;
  };
  const Header cases[] = {
      {"x,y,z,a,b,c,TEL", 3, Answer::Yes, "r2"}, {"x,y,z,a,b,c,TEL", 3, Answer::No, "x"},
      {"x,ＴＥＬ", 3, std::nullopt, "x"},        {"x,Tel", 3, std::nullopt, "x"},
      {"x, TEL", 3, std::nullopt, "x"},      {"x,金額", 1, std::nullopt, "x"},
  };
  for (const Header& c : cases) {
    SCOPED_TRACE(c.firstRow + " " + std::to_string(c.rows));
    std::string text = c.firstRow + "\r\n";
    for (int row = 2; row <= c.rows; ++row) text += "r" + std::to_string(row) + "\r\n";
    Write("header.csv", text);
    Open();
    Read("header.csv");
    Map(14, 1);
    const std::size_t before = Boxes().size();
    desktop_.QueueAnswer(Answer::Ok, "一括一覧にセットを実行してよろしいですか");
    if (c.answer) desktop_.QueueAnswer(*c.answer, "１行目を除いて、２行目からセットを実行してよろしいですか");
    Set();
    EXPECT_EQ(Boxes().size() - before, c.answer ? 2u : 1u);
    EXPECT_EQ(batch().TextMatrix(1, 21), c.firstTransferred);
    EXPECT_FALSE(Window().IsLoaded());
  }
  EXPECT_THAT(Boxes()[1], ::testing::StartsWith("ご案内　項目の不要確認 | "));
}

TEST_F(TransferTest, AnEmptyRowBecomesARowOfOneCopyAndNoYen) {
  Write("gap.csv", "a,1\r\n\r\nb,2\r\n");
  Open();
  desktop_.QueueAnswer(Answer::No, "空白行");
  Read("gap.csv");
  Map(14, 1);
  Map(24, 2);
  Set();
  ASSERT_EQ(batch().Rows(), 4);
  EXPECT_EQ(batch().TextMatrix(2, 21), "");
  EXPECT_EQ(batch().TextMatrix(2, 47), "0");
  EXPECT_EQ(batch().TextMatrix(2, 48), "1");
  EXPECT_EQ(batch().TextMatrix(3, 47), "2");
}

TEST_F(TransferTest, TheOfferOnClosingTransfersAndLetsTheClosingFinish) {
  OpenWithTenRows();
  desktop_.QueueAnswer(Answer::Yes, "データをセットしますか");
  ASSERT_TRUE(forms::input::Click(*Window().Command3));
  EXPECT_FALSE(Window().IsLoaded());
  EXPECT_EQ(batch().Rows(), 11);
  EXPECT_EQ(batch().TextMatrix(10, 21), "r10");
}

// The session's end (a signal, the desktop logging out) offers nothing: the batch list
// it would fill is not saved then.
TEST_F(TransferTest, TheSessionsEndClosesWithoutTheOffer) {
  OpenWithTenRows();
  const std::size_t before = Boxes().size();
  EXPECT_TRUE(Window().Unload(forms::UnloadMode::WindowsSession));
  EXPECT_EQ(Boxes().size(), before);
  EXPECT_EQ(batch().Rows(), 1);
}

TEST_F(TransferTest, AMapThatCannotBeSavedIsReportedAndTheRowsStay) {
  OpenWithTenRows();
  fs::create_directory(folder_ / "in外部.vkr");
  work().Select(3, 1, 4, 1);
  Set();
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"r3", "r4"}));
  EXPECT_EQ(Boxes().back(),
            "ご案内 | 保存できませんでした\r\r" + (folder_ / "in外部.vkr").string() + " | ok | ok | ok");
}

}  // namespace
}  // namespace tarvex::import::testing
