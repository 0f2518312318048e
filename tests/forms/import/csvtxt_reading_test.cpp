// The import window's opening, closing and file reading: the dialog, the encodings, the
// blank-row question, the "?" marks and what leaves the grid as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text/cp932.h"
#include "tests/forms/import/csvtxt_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/limited_child.h"

namespace tarvex::import::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr forms::Color kRowMark = forms::Rgb(255, 200, 200);
constexpr forms::Color kCellMark = forms::Rgb(255, 100, 100);

TEST_F(ImportWindowTest, OpensBesideTheMainWindowWithAnEmptyGrid) {
  csvtxt& w = Open();
  EXPECT_EQ(w.Left(), 3000);
  EXPECT_EQ(w.Top(), 4000);
  EXPECT_TRUE(w.Option2->Value());
  EXPECT_EQ(work().Rows(), 2);
  EXPECT_EQ(work().Cols(), 501);
  EXPECT_EQ(work().TextMatrix(0, 0), "列");
  EXPECT_EQ(work().TextMatrix(0, 500), "500");
  // No map file: every box names no column.
  for (int k = 1; k <= kFieldBoxCount; ++k) EXPECT_EQ(w.Box(k).Text(), "0") << k;
  EXPECT_THAT(Boxes(), IsEmpty());
}

TEST_F(ImportWindowTest, TheDialogOpensInTheDataFolderWithNoProposedName) {
  Open();
  ASSERT_TRUE(forms::input::Click(*Window().Command1));  // cancelled
  const auto& records = desktop_.GetTranscript().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_THAT(records[0].fields,
              ElementsAre("open", "読込ファイルの読込",
                          "読込ファイル ＣＳＶ(*.csv)|*.csv|テキスト(*.txt)|*.txt|すべてのファイル (*.*)|*.*|",
                          files::ProgramFolder(), "CANCEL", "default"));
  EXPECT_EQ(work().Rows(), 2);
}

TEST_F(ImportWindowTest, OneShipmentFileInEveryEncodingGivesTheSameCells) {
  const std::string text =
      "山田太郎,\"東京都千代田区丸の内1-9-1, ビル5F\",０３－３２１１－０００１\r\n"
      "ﾔﾏﾀﾞ商店,〒530-0001,～－\r\n";
  Write("sjis.csv", text::EncodeCp932(text));
  Write("utf8.csv", text);
  Write("mark.CSV", "\xEF\xBB\xBF" + text);
  Open();
  const std::vector<std::vector<std::string>> expected = {
      {"山田太郎", "東京都千代田区丸の内1-9-1  ビル5F", "０３－３２１１－０００１"},
      {"ﾔﾏﾀﾞ商店", "〒530-0001", "～－"}};
  for (const char* file : {"sjis.csv", "utf8.csv", "mark.CSV"}) {
    Read(file);
    EXPECT_EQ(Cells(work()), expected) << file;
    EXPECT_EQ(work().TextMatrix(2, 0), "2") << file;
  }
  EXPECT_THAT(Boxes(), IsEmpty());
}

TEST_F(ImportWindowTest, OnlyTxtAndCsvNamesAreRead) {
  for (const char* name : {"a.Txt", "b.tsv", "c.csv.bak"}) Write(name, "x,y\r\n");
  Open();
  Read("b.tsv");
  Read("c.csv.bak");
  EXPECT_EQ(work().Rows(), 2);
  EXPECT_EQ(work().TextMatrix(1, 1), "");
  Read("a.Txt");
  EXPECT_EQ(Cells(work()), (std::vector<std::vector<std::string>>{{"x", "y"}}));
}

TEST_F(ImportWindowTest, AFileThatCannotBeReadLeavesTheGridAsItWas) {
  Write("first.csv", "a,b\r\nc,d\r\n");
  Write("empty.csv", "");
  fs::create_directory(folder_ / "folder.csv");
  Open();
  Read("first.csv");
  Read("empty.csv");  // silently nothing
  Read("missing.csv");
  Read("folder.csv");
  EXPECT_EQ(Cells(work()), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}}));
  const std::string box = "ご案内 | 読込できませんでした\r\r";
  EXPECT_THAT(Boxes(), ElementsAre(box + (folder_ / "missing.csv").string() + " | ok | ok | ok",
                                   box + (folder_ / "folder.csv").string() + " | ok | ok | ok"));
}

// A FIFO or a device (through a link) chosen as the file is not read: its message, and
// the grid as it was. In a child limited in time and memory, which keeps what it was
// told in a file.
TEST_F(ImportWindowTest, AFileThatIsNotARegularFileIsNotRead) {
  Write("first.csv", "a,b\r\n");
  ASSERT_EQ(mkfifo((folder_ / "fifo.csv").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", folder_ / "zero.csv");
  Open();
  Read("first.csv");
  for (const char* name : {"fifo.csv", "zero.csv"}) {
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(256), 20, [&] {
      Read(name);
      Write("told.txt", Boxes().back());
      return Cells(work()) == std::vector<std::vector<std::string>>{{"a", "b"}};
    });
    ASSERT_TRUE(end.passed) << name << ": " << end.how;
    EXPECT_EQ(test_support::ReadBytes(folder_ / "told.txt"),
              "ご案内 | 読込できませんでした\r\r" + (folder_ / name).string() + " | ok | ok | ok");
  }
}

TEST_F(ImportWindowTest, BlankRowsAreOfferedForDeletion) {
  // Comma mode stops at the empty line; the blank row it left is deleted on Yes.
  Write("gap.csv", "a,b\r\n , \r\nc,d\r\n\r\ne,f\r\n");
  Open();
  ASSERT_TRUE(forms::input::Choose(*Window().Option1));
  desktop_.QueueAnswer(Answer::Yes, "空白行が有ります");
  Read("gap.csv");
  EXPECT_EQ(Cells(work()), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(work().TextMatrix(2, 0), "2");
  // Automatic mode reads on; No keeps the blank rows.
  ASSERT_TRUE(forms::input::Choose(*Window().Option2));
  desktop_.QueueAnswer(Answer::No, "空白行が有ります");
  Read("gap.csv");
  EXPECT_EQ(Cells(work()),
            (std::vector<std::vector<std::string>>{{"a", "b"}, {}, {"c", "d"}, {}, {"e", "f"}}));
  EXPECT_EQ(work().TextMatrix(5, 0), "5");
  EXPECT_THAT(Boxes(), ElementsAre("ご案内 | 空白行が有ります、空白行を削除しますか | yes-no | yes | yes",
                                   "ご案内 | 空白行が有ります、空白行を削除しますか | yes-no | yes | no"));
}

TEST_F(ImportWindowTest, RowsHoldingAQuestionMarkAreMarkedAndShownAlone) {
  // Row 2 holds a byte that does not decode, row 3 a literal "?".
  Write("marks.csv", "a,b\r\nc,\x85\x40\r\nwhy?,e\r\nf,g\r\n");
  Open();
  std::vector<bool> hiddenDuringWarning;
  desktop_.onBox = [&](const desktop::MessageBoxRequest&) {
    for (int row = 0; row < work().Rows(); ++row) hiddenDuringWarning.push_back(work().RowHidden(row));
  };
  Read("marks.csv");
  EXPECT_THAT(hiddenDuringWarning, ElementsAre(true, true, false, false, true));
  for (int row = 0; row < work().Rows(); ++row) EXPECT_FALSE(work().RowHidden(row)) << row;
  EXPECT_EQ(work().TextMatrix(2, 2), "?@");
  struct Cell {
    int row, col;
    forms::Color color;
  };
  for (const Cell& cell : {Cell{2, 0, kRowMark}, Cell{2, 1, kRowMark}, Cell{2, 2, kCellMark}, Cell{2, 500, kRowMark},
                           Cell{3, 1, kCellMark}, Cell{3, 2, kRowMark}, Cell{1, 1, grid::kPlainColor},
                           Cell{4, 0, grid::kPlainColor}}) {
    EXPECT_EQ(work().CellBackColor({cell.row, cell.col, cell.row, cell.col}), cell.color)
        << cell.row << "," << cell.col;
  }
  EXPECT_THAT(Boxes(), ElementsAre("重要なご案内 | 印字不可能なデータが存在している可能性が有ります、(?)赤色行をご確認下さい | "
                                   "ok | ok | ok"));
  // A second, shorter file replaces the rows and their marks.
  Write("plain.csv", "x\r\n");
  Read("plain.csv");
  EXPECT_EQ(work().Rows(), 2);
  EXPECT_EQ(work().CellBackColor({1, 0, 1, 500}), grid::kPlainColor);
}

// A file whose reading would take more memory than a read may (16 times the file's size,
// at most the read budget, 1 GB unless a test makes it smaller) is refused whole with its
// path before the grid changes: 10 MB of line ends, which would be ten million rows, a
// file whose rows take more than the budget, and a file larger than the budget itself.
// Each read runs in a child under an address-space limit, so that a read taking memory
// out of proportion fails instead of swapping.
TEST_F(ImportWindowTest, AFileTooLargeToReadIsRefusedAndTheGridStays) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  Write("kept.csv", "a,b\r\nc,d\r\n");
  Write("lineends.csv", std::string(std::size_t{10} << 20, '\n'));
  std::string rows;
  for (int i = 0; i < 10'000; ++i) rows += "山田太郎" + std::to_string(i) + ",東京都千代田区丸の内\r\n";
  Write("rows.csv", text::EncodeCp932(rows));
  const std::size_t rowsFile = fs::file_size(folder_ / "rows.csv");
  Open();
  Read("kept.csv");
  const std::vector<std::vector<std::string>> kept = Cells(work());
  struct Case {
    const char* file;
    std::size_t budget;
    bool read;
  };
  const Case cases[] = {
      {"lineends.csv", grid::ReadBudget::kMost, false},
      {"rows.csv", rowsFile * 3 / 2, false},  // the rows may take half the file: less than a row each
      {"rows.csv", rowsFile - 1, false},
      {"rows.csv", rowsFile * 16, true},
  };
  for (const Case& c : cases) {
    const test_support::ChildEnd end = test_support::RunLimited(512, 60, [&] {
      Window().SetReadBudget(c.budget);
      desktop_.QueueFile((folder_ / c.file).string());
      if (!forms::input::Click(*Window().Command1)) return false;
      if (c.read) return Boxes().empty() && work().Rows() == 10'001 && work().TextMatrix(10'000, 1) == "山田太郎9999";
      return Boxes() == std::vector<std::string>{"ご案内 | ファイルが大きすぎます\r\r" + (folder_ / c.file).string() +
                                                 " | ok | ok | ok"} &&
             Cells(work()) == kept && work().TextMatrix(2, 0) == "2" && work().Cols() == 501;
    });
    EXPECT_TRUE(end.passed) << c.file << " within " << c.budget << ": " << end.how;
  }
}

// Memory that runs out while the rows of a file go in (a file the read budget takes, on a
// machine with little memory left) refuses the file as one too large: the rows read so
// far are taken away again and the grid is as it was. The read runs in a child whose
// address space holds little more than the file.
TEST_F(ImportWindowTest, MemoryThatRunsOutWhileTheRowsGoInRefusesTheFileAndTheGridStays) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  Write("kept.csv", "a,b\r\nc,d\r\n");
  std::string rows;
  for (int i = 0; i < 100'000; ++i)
    rows += "name" + std::to_string(i) + ",address" + std::to_string(i) + "\r\n";
  Write("rows.csv", rows);
  Open();
  Read("kept.csv");
  const std::vector<std::vector<std::string>> kept = Cells(work());
  const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
    if (!test_support::LimitToHeldAnd((rows.size() >> 20) + 4)) return false;
    desktop_.QueueFile((folder_ / "rows.csv").string());
    if (!forms::input::Click(*Window().Command1)) return false;
    return Boxes() == std::vector<std::string>{"ご案内 | ファイルが大きすぎます\r\r" +
                                               (folder_ / "rows.csv").string() + " | ok | ok | ok"} &&
           Cells(work()) == kept;
  });
  EXPECT_TRUE(end.passed) << end.how;
}

// Memory that runs out after the rows read are all in, while the blank rows are offered,
// while the rows holding "?" are marked and shown, or while the captions are written,
// refuses the file as one too large and leaves the grid as it was: its rows, their numbers
// and marks, the widths and the current cell. A box that runs out of memory stands for the
// first two; a file of rows marked in a pattern of each row's own runs out for real in a
// process left twice its size of fresh memory.
TEST_F(ImportWindowTest, MemoryThatRunsOutAfterTheRowsAreInLeavesTheGridAsItWas) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  Write("kept.csv", "a,b?\r\nc,d\r\n");
  Write("blank.csv", "x,y\r\n\r\nz\r\n");
  Write("marks.csv", "x,?\r\ny\r\n");
  // About every other field a "?", in a pattern of each row's own: a row's marks take a
  // look for each field, shared with no other row, its texts one share.
  std::string marked;
  for (std::uint32_t row = 0; row < 20'000; ++row) {
    for (std::uint32_t field = 0; field < 100; ++field)
      marked += ((row * 2654435761u + field * 40503u) >> 13) % 2 == 0 ? "?," : "a,";
    marked += "\r\n";
  }
  Write("marked.csv", marked);
  Open();
  Read("kept.csv");
  work().SetColWidth(3, 4321);
  work().Select(2, 1, 2, 1);
  // What the operator sees of the grid.
  const auto seen = [&] {
    std::vector<std::string> looks;
    for (int row = 0; row < work().Rows(); ++row) {
      for (int col = 0; col <= 3; ++col) {
        looks.push_back(std::string(work().TextMatrix(row, col)) + "/" +
                        std::to_string(work().CellBackColor({row, col, row, col})) + "/" +
                        std::to_string(work().ColWidth(col)) + (work().RowHidden(row) ? "/hidden" : ""));
      }
    }
    looks.push_back(std::to_string(work().Row()) + "," + std::to_string(work().Col()));
    return looks;
  };
  const std::vector<std::string> before = seen();
  struct Case {
    const char* file;
    const char* failingBox;  // the box at which memory runs out; none: the limit
  };
  for (const Case& c : {Case{"blank.csv", "空白行が有ります"}, Case{"marks.csv", "印字不可能なデータ"},
                        Case{"marked.csv", nullptr}}) {
    const test_support::ChildEnd end = test_support::RunLimited(1024, 60, [&] {
      desktop_.onBox = [&](const desktop::MessageBoxRequest& box) {
        if (c.failingBox != nullptr && box.text.starts_with(c.failingBox)) throw std::bad_alloc();
      };
      if (c.failingBox == nullptr) {
        if (!test_support::LimitToHeldAnd(marked.size() * 2 >> 20)) return false;
      }
      desktop_.QueueFile((folder_ / c.file).string());
      if (!forms::input::Click(*Window().Command1)) return false;
      return Boxes().back() ==
                 "ご案内 | ファイルが大きすぎます\r\r" + (folder_ / c.file).string() + " | ok | ok | ok" &&
             seen() == before;
    });
    EXPECT_TRUE(end.passed) << c.file << ": " << end.how;
  }
}

TEST_F(ImportWindowTest, ClosingOffersTheTransferOnlyForTwoRowsIntoAnAlmostEmptyBatchList) {
  Write("two.csv", "a\r\nb\r\n");
  Write("one.csv", "a\r\n");
  Open();
  Read("one.csv");
  ASSERT_TRUE(forms::input::Click(*Window().Command3));
  EXPECT_FALSE(Window().IsLoaded());
  EXPECT_THAT(Boxes(), IsEmpty());

  Open();
  Read("two.csv");
  desktop_.QueueAnswer(Answer::No, "データをセットしますか");
  ASSERT_TRUE(forms::input::CloseBox(Window()));
  EXPECT_FALSE(Window().IsLoaded());
  EXPECT_EQ(batch().Rows(), 1);
  EXPECT_THAT(Boxes(), ElementsAre("ご確認 | データをセットしますか | yes-no | no | no"));

  batch().SetRows(3);
  Open();
  Read("two.csv");
  ASSERT_TRUE(forms::input::Click(*Window().Command3));
  EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
}  // namespace tarvex::import::testing
