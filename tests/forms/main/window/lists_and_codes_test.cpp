// The parts of the list commands, batch mode and the carrier codes that the scenarios
// cannot see: what the import leaves in the batch list, the messages that name a path,
// the input boxes' texts, the memo grid's size and which cell decides a blue row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "forms/main/main_data/list_files.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::main_window::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr forms::Color kBlue = forms::Rgb(150, 200, 250);

// The import window as the batch list sees it: it appends three rows, one with a
// character the import could not read, and closes.
class ImportStub : public forms::Form {
 public:
  ImportStub() : Form("csvtxt") {}

 protected:
  void Form_Load() override {
    auto& main = dynamic_cast<OKURISagawa&>(Program::Forms().Main());
    grid::Grid& batch = *main.VSFlexGrid9;
    const int first = batch.Rows();
    batch.SetRows(first + 3);
    batch.SetTextMatrix(first, 1, "新しい行");
    batch.SetTextMatrix(first + 1, 26, "東京都?区");
    batch.SetTextMatrix(first + 2, 47, "1?00");
    Unload();
  }
};

TEST_F(MainWindowTest, ImportRepaintsAndRenumbersTheBatchList) {
  WriteFixtureFiles();
  OKURISagawa& main = Start();
  Program::Forms().Register<ImportStub>("csvtxt");
  grid::GridControl& batch = *main.VSFlexGrid9;
  ASSERT_TRUE(forms::input::Tick(*main.Check5));
  batch.SetCellBackColor({1, 1, 1, 50}, kBlue);
  ASSERT_TRUE(forms::input::Click(*main.Command53));

  ASSERT_EQ(batch.Rows(), 5);
  EXPECT_THAT(Records("note"), IsEmpty());
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(batch.TextMatrix(row, 0), std::to_string(row));
  EXPECT_GT(batch.ColWidth(0), grid::kMinAutoWidth);
  // The bands over every row, the header included; no blue row is left.
  struct Cell {
    int row;
    int col;
    forms::Color color;
  };
  const Cell cells[] = {
      {0, 0, forms::Rgb(255, 230, 230)},  {0, 5, forms::Rgb(230, 245, 255)},
      {1, 1, forms::Rgb(230, 245, 255)},  {1, 29, forms::Rgb(250, 234, 210)},
      {4, 50, forms::Rgb(253, 247, 220)}, {3, 26, forms::Rgb(255, 100, 100)},
      {4, 47, forms::Rgb(255, 100, 100)}, {3, 25, forms::Rgb(250, 234, 210)},
  };
  for (const Cell& cell : cells) {
    SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.col));
    EXPECT_EQ(batch.CellBackColor({cell.row, cell.col, cell.row, cell.col}), cell.color);
  }
  EXPECT_FALSE(OKURISagawa::IsBlueRow(batch, 1));
}

TEST_F(MainWindowTest, ImportQuestionOpensTheImportWindow) {
  OKURISagawa& main = Start();  // no batch list file: the batch list is empty
  desktop_.QueueAnswer(Answer::Yes, "csv､txt処理を開きますか");
  ASSERT_TRUE(forms::input::Tick(*main.Check5));
  EXPECT_THAT(Records("note"), IsEmpty());
  EXPECT_TRUE(Program::Forms().Get("csvtxt")->IsModal());
  EXPECT_EQ(main.VSFlexGrid9->Rows(), 1);
  EXPECT_EQ(main.VSFlexGrid9->Row(), 0);
}

TEST_F(MainWindowTest, OnlyColumnOneMakesARowBlue) {
  WriteFixtureFiles();
  OKURISagawa& main = Start();
  grid::GridControl& batch = *main.VSFlexGrid9;
  batch.SetCellBackColor({1, 2, 1, 50}, kBlue);
  EXPECT_FALSE(OKURISagawa::IsBlueRow(batch, 1));
  batch.SetCellBackColor({1, 1, 1, 1}, kBlue);
  batch.SetCellBackColor({1, 2, 1, 50}, forms::Rgb(255, 255, 255));
  EXPECT_TRUE(OKURISagawa::IsBlueRow(batch, 1));
}

TEST_F(MainWindowTest, SavedListFailuresNameThePath) {
  OKURISagawa& main = Start();
  fs::create_directory(PathOf("folder.VKR"));
  const std::string before = main.VSFlexGrid1->SaveGridBytes();
  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueFile(PathOf("folder.VKR").string());
  ASSERT_TRUE(forms::input::Click(*main.Command57));
  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueFile(PathOf("missing.VKR").string());
  ASSERT_TRUE(forms::input::Click(*main.Command58));
  // A name typed without an extension is saved with .VKR.
  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueFile(PathOf("mine").string());
  ASSERT_TRUE(forms::input::Click(*main.Command57));
  EXPECT_EQ(Read("mine.VKR"), before);

  const std::string folder = PathOf("folder.VKR").string();
  EXPECT_THAT(Records("box"),
              ElementsAre("none | ご確認 | 保存をしますか | yes-no | yes | yes | queued",
                          "none | ご案内 | 保存できませんでした\r\r" + folder + " | ok | ok | ok | default",
                          "none | ご確認 | 呼出をしますか | yes-no | yes | yes | queued",
                          "none | ご案内 | 呼出できませんでした\r\r" + PathOf("missing.VKR").string() +
                              " | ok | ok | ok | default",
                          "none | ご確認 | 保存をしますか | yes-no | yes | yes | queued"));
  EXPECT_EQ(main.VSFlexGrid1->SaveGridBytes(), before);
  EXPECT_THAT(Records("file"),
              ElementsAre("save | 通常リストの保存 | ファイル (*.vkr)|*.vkr|すべてのファイル (*.*)|*.*| | " +
                              files::ProgramFolder() + " | " + folder + " | queued",
                          "open | 通常リストの呼出 | ファイル (*.vkr)|*.vkr|すべてのファイル (*.*)|*.*| | " +
                              files::ProgramFolder() + " | " + PathOf("missing.VKR").string() + " | queued",
                          ::testing::_));
}

// A FIFO or a device (through a link) chosen for 呼出 is not read and gets its message,
// the list staying as it was; chosen for 保存 it is neither written into nor replaced.
// In a child limited in time and memory, which keeps what it was told in a file.
TEST_F(MainWindowTest, ASavedListThatIsNotARegularFileIsNeitherReadNorWritten) {
  ASSERT_EQ(mkfifo(PathOf("fifo.VKR").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", PathOf("zero.VKR"));
  for (const char* name : {"fifo.VKR", "zero.VKR"}) {
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(512), 30, [&] {
      OKURISagawa& main = Start();
      const std::string before = main.VSFlexGrid1->SaveGridBytes();
      for (forms::CommandButton* command : {&*main.Command58, &*main.Command57}) {
        desktop_.QueueAnswer(Answer::Yes);
        desktop_.QueueFile(PathOf(name).string());
        if (!forms::input::Click(*command)) return false;
      }
      std::string told;
      for (const std::string& box : Records("box")) told += box + "\n";
      Write("told.txt", told);
      return main.VSFlexGrid1->SaveGridBytes() == before;
    });
    ASSERT_TRUE(end.passed) << name << ": " << end.how;
    const std::string failed = "\r\r" + PathOf(name).string() + " | ok | ok | ok | default\n";
    EXPECT_EQ(Read("told.txt"), "none | ご確認 | 呼出をしますか | yes-no | yes | yes | queued\n"
                                "none | ご案内 | 呼出できませんでした" + failed +
                                "none | ご確認 | 保存をしますか | yes-no | yes | yes | queued\n"
                                "none | ご案内 | 保存できませんでした" + failed);
  }
  EXPECT_TRUE(fs::is_fifo(PathOf("fifo.VKR")));
  EXPECT_TRUE(fs::is_symlink(PathOf("zero.VKR")));
}

// Memory that runs out while a saved list is recalled (a list the recall takes, on a
// machine with little memory left) refuses it with the recall's message for a file it
// cannot load, the list as it was. In a child whose address space holds little more than
// the file, which keeps what it was told in a file.
TEST_F(MainWindowTest, MemoryThatRunsOutWhileASavedListIsRecalledLeavesTheListAsItWas) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  grid::Grid saved(1, main_data::ShipmentRow::kColumns);
  saved.SetRows(100'001);
  for (int row = 1; row < saved.Rows(); ++row) {
    saved.SetTextMatrix(row, 1, "sender" + std::to_string(row));
    saved.SetTextMatrix(row, 21, "recipient" + std::to_string(row));
  }
  const std::string bytes = saved.SaveGridBytes();
  Write("many.VKR", bytes);
  const test_support::ChildEnd end = test_support::RunLimited(2048, 60, [&] {
    OKURISagawa& main = Start();
    const std::string before = main.VSFlexGrid1->SaveGridBytes();
    desktop_.QueueAnswer(Answer::Yes);
    desktop_.QueueFile(PathOf("many.VKR").string());
    if (!test_support::LimitToHeldAnd((bytes.size() >> 20) + 4)) return false;
    if (!forms::input::Click(*main.Command58)) return false;
    Write("told.txt", Records("box").back());
    return main.VSFlexGrid1->SaveGridBytes() == before;
  });
  ASSERT_TRUE(end.passed) << end.how;
  EXPECT_EQ(Read("told.txt"), "none | ご案内 | 呼出できませんでした\r\r" + PathOf("many.VKR").string() +
                                  " | ok | ok | ok | default");
}

TEST_F(MainWindowTest, CarrierCodePromptsAndTitles) {
  OKURISagawa& main = Start();
  for (int i = 0; i < 3; ++i) desktop_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(forms::input::Click(*main.Label9));
  ASSERT_TRUE(forms::input::Click(*main.Label10));
  ASSERT_TRUE(forms::input::Click(*main.Label39));
  EXPECT_THAT(Records("input"),
              ElementsAre("発店コード | 発店コードの登録 |  |  | default",
                          "お客様コード | お客様コードの登録 |  |  | default",
                          "発店コード | 発店コードの登録 |  |  | default",
                          "登録 | 請求先TELの登録 |  |  | default", "登録 | 会社名の登録 |  |  | default"));
  EXPECT_THAT(
      Records("box"),
      ElementsAre("none | 発店コードの登録 | 発店コードの登録をしますか | yes-no | no | yes | queued",
                  "none | お客様コードの登録 | お客様コードの登録をしますか | yes-no | no | yes | queued",
                  "none | 発店コードの登録 | 発店コード(請求先tel/会社名)の登録をしますか | yes-no | no | "
                  "yes | queued"));
}

TEST_F(MainWindowTest, MemoGridGrowsWhileItHasTheFocus) {
  OKURISagawa& main = Start();
  grid::GridControl& memo = *main.VSFlexGrid2;
  ASSERT_TRUE(forms::input::Focus(memo));
  EXPECT_EQ(memo.Width(), main.Width() - memo.Left() - 500);
  EXPECT_EQ(memo.Height(), main.Height() - memo.Top() - 600);
  ASSERT_TRUE(forms::input::Focus(*main.kzText1));
  EXPECT_EQ(memo.Width(), 1805);
  EXPECT_EQ(memo.Height(), 705);
}

}  // namespace
}  // namespace tarvex::main_window::testing
