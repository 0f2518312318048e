/*
 * Tests the carrier form's batch printing against a scripted desktop: with batch mode on (Check5
 * at 1), the form loads rows of the main window's grid into its entry fields, and Command1 prints
 * from the current row down, asking a start-row question, a batch-or-one-by-one question and, one
 * by one, a question per row. Each test fills the grid with AddBatchRow, opens the form, queues
 * answers in the order the dialogs come, clicks, and then checks the message boxes shown, the
 * history entries in main().entries, the sheets printed and the rows loaded. Command2 and Command3
 * step the current row up and down. A parameterized suite takes the PDF device's output folder
 * away before row 3's sheet. LoadBatchRow's rules for copies, amounts and field mapping are
 * checked case by case.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/forms/operator_input.h"
#include "platform/print/devices/pdf_device.h"
#include "tests/forms/carriers/frame/carrier_frame_fixture.h"
#include "tests/support/small_disk.h"
#include "tests/support/under_ci.h"

namespace tarvex::carriers::testing {
namespace {

using desktop::Answer;

// The tail of the start-row question, which is asked only when a run begins below row 1; answering
// No starts the run from row 1.
const char* const kStartQuestion = "「いいえ」は先頭(1行目)からにセットします";
// The mode question: Yes prints every row in one go, No asks row by row, and Cancel stops with
// nothing printed.
const char* const kModeQuestion =
    "一括実行を実行してよろしいですか(青色行/現在セル位置より最終行まで)\r\r「いいえ」は逐次確認(青色行/"
    "現在セル位置より最終行まで)";

class BatchPrintingTest : public CarrierFrameTest {
 protected:
  // Batch mode on; the form opened (and answered "not cool"), its first dialog done.
  TestCarrier& OpenInBatchMode() {
    main().Check5->SetValue(1);
    desktop_.QueueAnswer(Answer::No);
    TestCarrier& f = Open();
    // Once the transcript is forgotten, Boxes() holds only the dialogs raised by the test's own
    // clicks.
    ForgetTranscript();
    return f;
  }
  // One name per history entry, in order; an entry stands for a row printed, not for a copy (three
  // rows with five copies give three entries).
  std::vector<std::string> Recipients() {
    std::vector<std::string> names;
    for (const auto& entry : main().entries) names.push_back(entry.recipient);
    return names;
  }
  // Returns "" when no box was shown, so a test can compare without a size check.
  std::string LastBox() {
    std::vector<std::string> boxes = Boxes();
    return boxes.empty() ? "" : boxes.back();
  }
  // The transcript form of a box is "title | text | buttons | default | answer"; the count is in
  // sheets, so copies are summed, not rows.
  static std::string Closing(int sheets) {
    return "ご案内 | 一括印字処理を完了\r\r" + std::to_string(sheets) + "枚　印字しました | ok | ok | ok";
  }
};

TEST_F(BatchPrintingTest, OpeningInBatchModeLoadsAndPreviewsTheCurrentRow) {
  AddBatchRow("一郎");
  AddBatchRow("二郎");
  TestCarrier& f = OpenInBatchMode();
  EXPECT_EQ(main().VSFlexGrid9->Row(), 1);
  EXPECT_EQ(main().kzText(13).Text(), "一郎");
  // Opening lays the form out twice, the second time in pass mode 2, the preview of row 1.
  EXPECT_EQ(f.layoutPasses, (std::vector<int>{0, 2}));
  EXPECT_EQ(f.PassMode, 2);
  EXPECT_TRUE((*f.Command1)->Visible());
}

TEST_F(BatchPrintingTest, BatchButtonsHiddenOutsideBatchModeOrWithAnEmptyList) {
  // Batch mode off: hidden, and nothing loaded, though the current row leaves the header.
  AddBatchRow("一郎");
  TestCarrier& f = Open();
  EXPECT_FALSE((*f.Command1)->Visible());
  EXPECT_FALSE((*f.Command2)->Visible());
  EXPECT_FALSE((*f.Command3)->Visible());
  EXPECT_EQ(main().VSFlexGrid9->Row(), 1);
  EXPECT_EQ(main().kzText(13).Text(), "");
  f.prend_Click();

  // With only the header row left the list is empty, so batch mode alone does not show the
  // buttons.
  main().VSFlexGrid9->SetRows(1);
  main().Check5->SetValue(1);
  Open();
  EXPECT_FALSE((*f.Command1)->Visible());
  EXPECT_TRUE(f.loadedRows.empty());
}

TEST_F(BatchPrintingTest, CancelledDialogWithABatchRowKeepsTheFormOpen) {
  AddBatchRow("一郎");
  main().Check5->SetValue(1);
  // A cancelled printer dialog in batch mode still builds the page once and leaves the form
  // loaded, even after the focus moves.
  desktop_.QueuePrinter(std::nullopt);
  TestCarrier& f = Open();
  EXPECT_EQ(f.DialogCancelled, 0);
  EXPECT_EQ(f.PageBuilt, 1);
  forms::input::Focus(*f.prp);
  EXPECT_TRUE(f.IsLoaded());
}

TEST_F(BatchPrintingTest, NoBlueRowPaintsFromTheStartRowDownAndPrintsThemAll) {
  // No row is blue here, so the run paints rows from the start row down and prints every one of
  // them.
  for (const char* name : {"一郎", "二郎", "三郎", "四郎"}) AddBatchRow(name, "", "1");
  TestCarrier& f = OpenInBatchMode();
  main().VSFlexGrid9->SetRow(3);
  desktop_.QueueAnswer(Answer::Yes, "3　行目からです。");
  desktop_.QueueAnswer(Answer::Yes, "一括実行");
  f.Command1_Click();
  EXPECT_FALSE(Blue(1));
  EXPECT_FALSE(Blue(2));
  EXPECT_TRUE(Blue(3));
  EXPECT_TRUE(Blue(4));
  // Starting at row 3, rows 3 and 4 are printed; the current row stays at 3 while field 13 shows
  // the last row loaded.
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"三郎", "四郎"}));
  EXPECT_EQ(LastBox(), Closing(2));
  EXPECT_EQ(main().VSFlexGrid9->Row(), 3);
  EXPECT_EQ(main().kzText(13).Text(), "四郎");
  EXPECT_EQ(f.PassMode, 2);
  // Every queued answer was used, so no expected dialog was skipped.
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
}

TEST_F(BatchPrintingTest, OnlyBlueRowsFromTheStartRowArePrintedAndNothingIsPainted) {
  // Rows 2 and 7 are blue; from row 4 only row 7 is printed, nothing is painted, and row 2 above
  // the start keeps its colour.
  for (int row = 1; row <= 7; ++row) AddBatchRow("名" + std::to_string(row), "", "1", row == 2 || row == 7);
  TestCarrier& f = OpenInBatchMode();
  main().VSFlexGrid9->SetRow(4);
  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"名7"}));
  EXPECT_EQ(f.rowsBeforePrint, (std::vector<int>{7}));
  EXPECT_FALSE(Blue(4));
  EXPECT_FALSE(Blue(5));
  EXPECT_TRUE(Blue(2));
}

TEST_F(BatchPrintingTest, StartRowQuestion) {
  for (int row = 1; row <= 5; ++row) AddBatchRow("名" + std::to_string(row), "", "1", true);
  TestCarrier& f = OpenInBatchMode();

  // Row 1: no question.
  desktop_.QueueAnswer(Answer::Cancel, "一括実行");
  // From row 1 there is no start question, so the single box is the mode question, answered
  // Cancel.
  f.Command1_Click();
  EXPECT_EQ(Boxes().size(), 1u);

  // Row 5, Cancel by default: nothing loaded, nothing printed, no closing message.
  ForgetTranscript();
  main().VSFlexGrid9->SetRow(5);
  f.loadedRows.clear();
  // With no answer queued the start question takes its default, Cancel, as the box's last two
  // fields show.
  f.Command1_Click();
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"途中からの処理　確認のご案内 | 5　行目からです。よろしいですか\r\r" +
                                      std::string(kStartQuestion) + " | yes-no-cancel | cancel | cancel"}));
  EXPECT_TRUE(f.loadedRows.empty());

  // No starts from row 1, and leaves the current row there.
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();
  EXPECT_EQ(main().VSFlexGrid9->Row(), 1);
  EXPECT_EQ(main().entries.size(), 5u);
}

TEST_F(BatchPrintingTest, ModeQuestionCancelledKeepsTheFirstBlueRowLoaded) {
  AddBatchRow("一郎");
  AddBatchRow("二郎", "", "", true);
  AddBatchRow("三郎", "", "", true);
  TestCarrier& f = OpenInBatchMode();
  desktop_.QueueAnswer(Answer::Cancel);
  f.Command1_Click();
  // Default yes, answer cancel: no entry is made and no sheet goes out, yet row 2, the first blue
  // row, stays loaded.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"ご案内 | " + std::string(kModeQuestion) +
                                               " | yes-no-cancel | yes | cancel"}));
  EXPECT_EQ(main().kzText(13).Text(), "二郎");
  EXPECT_TRUE(main().entries.empty());
  EXPECT_TRUE(printerA_->printed.empty());
}

TEST_F(BatchPrintingTest, OneByOneAsksPerRowWithTrimmedNames) {
  AddBatchRow("一郎", "", "3", true);
  AddBatchRow("二郎 ", "", "", true);
  AddBatchRow(" 三郎", "", "", true, "", "様方");
  AddBatchRow("四郎", "", "", true);
  AddBatchRow("五郎", "", "", true);
  TestCarrier& f = OpenInBatchMode();
  // No chooses one by one; then row 1 gets Yes (3 copies), row 2 No, and row 3 Cancel, which ends
  // the run before rows 4 and 5.
  desktop_.QueueAnswer(Answer::No, "一括実行");
  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Cancel);
  f.Command1_Click();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[1], "ご案内  1行目 | 一郎　様を 印字しますか | yes-no-cancel | yes | yes");
  EXPECT_EQ(boxes[2], "ご案内  2行目 | 二郎　様を 印字しますか | yes-no-cancel | yes | no");
  // Questions show the name trimmed, with the suffix from the row's last column appended, while
  // field 13 keeps " 三郎" as stored.
  EXPECT_EQ(boxes[3], "ご案内  3行目 | 三郎様方　様を 印字しますか | yes-no-cancel | yes | cancel");
  // Three sheets: all three copies of row 1, the only row answered Yes.
  EXPECT_EQ(boxes[4], Closing(3));
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"一郎"}));
  EXPECT_EQ(printerA_->printed.size(), 3u);
  EXPECT_EQ(main().kzText(13).Text(), " 三郎");
  // The hook runs for each row reached, before its question, including the row whose question was
  // cancelled.
  EXPECT_EQ(f.rowsBeforePrint, (std::vector<int>{1, 2, 3}));
}

// A run finds what it needs of the files once, and looks again after every question: a
// stock picture copied in while a row's question was up is on the next row's page.
TEST_F(BatchPrintingTest, AFileCopiedInWhileARowsQuestionIsUpIsFoundForTheNextRow) {
  // With the picture removed first, the opening preview and row 1 have none; the hook writes it at
  // row 2.
  fs::remove(folder_ / "試験.bmp");
  AddBatchRow("一郎", "", "", true);
  AddBatchRow("二郎", "", "", true);
  TestCarrier& f = OpenInBatchMode();
  f.beforeRowPrint = [&](int row) {
    if (row == 2) std::ofstream(folder_ / "試験.bmp") << "BM";
  };
  desktop_.QueueAnswer(Answer::No, "一括実行");
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::No);
  f.pictured.clear();
  f.Command1_Click();
  // The first row previewed before the mode question, then each row before its question.
  EXPECT_EQ(f.pictured, (std::vector<bool>{false, false, true}));
}

TEST_F(BatchPrintingTest, ClosingCountAddsTheCopiesSent) {
  AddBatchRow("一郎", "", "1", true);
  AddBatchRow("二郎", "", "3", true);
  AddBatchRow("三郎", "", "1", true);
  TestCarrier& f = OpenInBatchMode();
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();
  // Copies 1 + 3 + 1 give five sheets but three history entries.
  EXPECT_EQ(LastBox(), Closing(5));
  EXPECT_EQ(printerA_->printed.size(), 5u);
  EXPECT_EQ(main().entries.size(), 3u);

  // A printer that takes nothing: the run stops at its first row, nothing counted, no entries.
  printerA_->state = print::kStateUnavailable;
  ForgetTranscript();
  f.rowsBeforePrint.clear();
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2], "tarvex | 印字できませんでした\r\rPrinterA | ok | ok | ok");
  EXPECT_EQ(boxes.back(), Closing(0));
  EXPECT_EQ(f.rowsBeforePrint, std::vector<int>{1});
  EXPECT_EQ(main().entries.size(), 3u);
}

// A sheet the printer did not take ends the run: the operator is told, the press that
// failed gets no history entry, and the closing count holds only the sheets printed.
TEST_F(BatchPrintingTest, ASheetThatWasNotPrintedStopsTheRun) {
  AddBatchRow("一郎", "", "1", true);
  AddBatchRow("二郎", "", "3", true);
  AddBatchRow("三郎", "", "1", true);
  TestCarrier& f = OpenInBatchMode();
  // Sheets count from 1 across the run: sheet 1 is row 1, sheet 2 is row 2's first copy, so two
  // sheets print and row 2 gets no entry.
  printerA_->refuseFrom = 2;  // row 2's second copy
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2], "tarvex | 印字できませんでした\r\r" + printerA_->Name() + " | ok | ok | ok");
  EXPECT_EQ(boxes.back(), Closing(2));
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"一郎"}));
  EXPECT_EQ(f.rowsBeforePrint, (std::vector<int>{1, 2}));
}

// The PDF device's output folder lost between two sheets of a run: the sheet that can no
// longer be printed ends the run with the print command's message, the closing count holds
// the sheets written, and only they have history entries.
struct LostFolder {
  const char* name;
  const char* smallDisk;  // the folder on a small disk of its own (these options), or not
  bool asTheSuperuser;    // whether the case can be made by the superuser
  std::function<fs::path(const fs::path& out)> takeAway;  // answers where the sheets before are
  bool namesTheSheet;  // the message names the sheet's file, not the folder
};

// Lets the test framework name a case in its messages by the case's name alone.
void PrintTo(const LostFolder& c, std::ostream* out) { *out << c.name; }

class OutputFolderLostTest : public BatchPrintingTest, public ::testing::WithParamInterface<LostFolder> {};

TEST_P(OutputFolderLostTest, StopsTheRunAtTheSheetThatCannotBePrinted) {
  const LostFolder& c = GetParam();
  // The PDF device writes every sheet into this folder, which the cases take away.
  const fs::path out = folder_ / "printed";
  // Writable again at the end, whatever the case did, so that the fixture can remove it.
  struct Writable {
    fs::path path;
    ~Writable() {
      std::error_code ignored;
      fs::permissions(path, fs::perms(0755), ignored);
    }
  } const writable{out};
  std::optional<test_support::SmallDisk> disk;
  if (c.smallDisk) {
    disk.emplace(out, c.smallDisk);
    // Without a small disk the full-disk case cannot be made, so outside CI it is skipped.
    if (!disk->Mounted()) TARVEX_SKIP_OUTSIDE_CI("a small disk cannot be mounted here (only the superuser mounts)");
  }
  if (!c.asTheSuperuser && geteuid() == 0) GTEST_SKIP() << "the superuser writes a read-only folder all the same";
  print::AddDevice(std::make_shared<print::devices::PdfDevice>(print::devices::PdfDeviceOptions{out}));
  // As the default device the PDF device is what the form's printer control picks up, as the
  // assertion after opening checks.
  print::SetDefaultDevice(print::devices::kPdfDeviceName);
  TestCarrier& f = OpenInBatchMode();
  ASSERT_EQ(f.VSPrinter1->Device(), print::devices::kPdfDeviceName);
  // Rows are added after opening; setting row 1 avoids the start question, so one Yes answers the
  // mode question.
  for (const char* name : {"一郎", "二郎", "三郎", "四郎", "五郎"}) AddBatchRow(name, "", "1", true);
  main().VSFlexGrid9->SetRow(1);
  f.rowsBeforePrint.clear();
  std::optional<fs::path> kept;
  f.beforeRowPrint = [&](int row) {
    // Before row 3's sheet the folder is taken away; kept tells where sheets 1 and 2 are to be
    // found afterwards.
    if (row == 3) kept = c.takeAway(out);
  };
  ForgetTranscript();
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();

  ASSERT_TRUE(kept);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_GE(boxes.size(), 2u);
  // Sheet files are numbered by their place in the run, so the third sheet is "0003 試験運輸.pdf".
  const std::string target = c.namesTheSheet ? (out / "0003 試験運輸.pdf").string() : out.string();
  EXPECT_EQ(boxes[boxes.size() - 2], "tarvex | 印字できませんでした\r\r" + target + " | ok | ok | ok");
  EXPECT_EQ(boxes.back(), Closing(2));
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"一郎", "二郎"}));
  EXPECT_EQ(f.rowsBeforePrint, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(fs::exists(*kept / "0001 試験運輸.pdf"));
  EXPECT_TRUE(fs::exists(*kept / "0002 試験運輸.pdf"));
  EXPECT_FALSE(fs::exists(*kept / "0003 試験運輸.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFolderLostTest,
    ::testing::Values(LostFolder{"AFileInTheFoldersPlace", nullptr, true,
                                 [](const fs::path& out) {
                                   // The folder moves aside to out.kept and a plain file takes its
                                   // path, so the device cannot write into it.
                                   const fs::path kept = out.string() + ".kept";
                                   fs::rename(out, kept);
                                   std::ofstream(out) << "not a folder";
                                   return kept;
                                 },
                                 false},
                      LostFolder{"AFolderMadeReadOnly", nullptr, false,
                                 [](const fs::path& out) {
                                   fs::permissions(out, fs::perms(0555));
                                   return out;
                                 },
                                 false},
                      LostFolder{"AFullDisk", "size=1m", true,
                                 [](const fs::path& out) {
                                   // 2 << 20 is 2,097,152 bytes, twice a 1m disk, so the filler
                                   // fills the disk and the next sheet cannot be written.
                                   std::ofstream(out / "filler", std::ios::binary) << std::string(2 << 20, 'x');
                                   return out;
                                 },
                                 true}),
    [](const ::testing::TestParamInfo<LostFolder>& lost) { return std::string(lost.param.name); });

TEST_F(BatchPrintingTest, StepUpAndDownLoadAnyRowAndStopAtTheEnds) {
  AddBatchRow("一郎");
  AddBatchRow("二郎");
  AddBatchRow("三郎");
  TestCarrier& f = OpenInBatchMode();
  f.loadedRows.clear();
  // Stepping up from row 1 and down from the last row loads nothing, so only rows 2 and 3 appear
  // in loadedRows.
  f.Command2_Click();  // on row 1
  EXPECT_TRUE(f.loadedRows.empty());
  f.Command3_Click();
  f.Command3_Click();
  EXPECT_EQ(main().VSFlexGrid9->Row(), 3);
  EXPECT_EQ(main().kzText(13).Text(), "三郎");
  f.Command3_Click();  // on the last row
  EXPECT_EQ(f.loadedRows, (std::vector<int>{2, 3}));
  f.Command2_Click();
  EXPECT_EQ(main().kzText(13).Text(), "二郎");
  EXPECT_EQ(f.PassMode, 2);
  EXPECT_EQ(f.layoutPasses.back(), 2);
  // Stepping only loads and previews; it prints nothing and adds no entry.
  EXPECT_TRUE(main().entries.empty());
  EXPECT_TRUE(printerA_->printed.empty());
}

TEST_F(BatchPrintingTest, CopiesRule) {
  struct Case {
    const char* cell;
    double copies;
  };
  // An empty, non-numeric, zero or negative cell gives 1 copy; a fraction is cut down (2.7 gives
  // 2), and the count is capped at 100.
  const Case cases[] = {{"3", 3},   {"2", 2},  {"1", 1},   {"0", 1},     {"", 1},
                        {"abc", 1}, {"-5", 1}, {"2.7", 2}, {"100", 100}, {"150", 100}};
  TestCarrier& f = OpenInBatchMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const int row = AddBatchRow("名", "", c.cell);
    // Set to 50 first so that a row leaving the value unchanged would show up as 50.
    f.kzTovel1->SetValue(50.0);
    ASSERT_TRUE(f.LoadBatchRow(row));
    EXPECT_EQ(f.kzTovel1->Value(), c.copies);
  }
}

TEST_F(BatchPrintingTest, AmountsAndDesignation) {
  struct Case {
    const char* amount;
    const char* designation;
    double value;
    const char* shown;
  };
  // Commas in the amount are accepted and unreadable text counts as 0; field 24 shows "=", then
  // "代引" for any nonzero amount, even negative, then the designation, and is left empty when there
  // is neither.
  const Case cases[] = {
      {"1500", "帯12", 1500, "=代引帯12"},
      {"1,500", "", 1500, "=代引"},
      {"0", "帯12", 0, "=帯12"},
      {"", "", 0, ""},
      {"abc", "A", 0, "=A"},
      {"-800", "", -800, "=代引"},
  };
  TestCarrier& f = OpenInBatchMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const int row = AddBatchRow("名", c.amount, "", false, c.designation);
    ASSERT_TRUE(f.LoadBatchRow(row));
    EXPECT_EQ(main().kzTovel1->Value(), c.value);
    EXPECT_EQ(main().kzText(24).Text(), c.shown);
  }
}

TEST_F(BatchPrintingTest, AmountOutOfRangeRefusesTheRow) {
  AddBatchRow("一郎", "", "1", true);
  // A 16-digit amount is refused: one message names row 2, the run skips that row, and rows 1 and
  // 3 print, two sheets in all.
  AddBatchRow("二郎", "9999999999999999", "1", true);
  AddBatchRow("三郎", "", "1", true);
  TestCarrier& f = OpenInBatchMode();
  desktop_.QueueAnswer(Answer::Yes);
  f.Command1_Click();
  const std::vector<std::string> boxes = Boxes();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "ご案内 | 金額が範囲外です（2行目） | ok | ok | ok"), 1);
  EXPECT_EQ(Recipients(), (std::vector<std::string>{"一郎", "三郎"}));
  EXPECT_EQ(LastBox(), Closing(2));

  // Stepping onto it leaves the entry fields as they were.
  main().VSFlexGrid9->SetRow(1);
  f.LoadBatchRow(1);
  // Stepping onto the refused row moves the current row but keeps row 1's name in the fields and
  // shows the message again.
  f.Command3_Click();
  EXPECT_EQ(main().VSFlexGrid9->Row(), 2);
  EXPECT_EQ(main().kzText(13).Text(), "一郎");
  EXPECT_EQ(LastBox(), "ご案内 | 金額が範囲外です（2行目） | ok | ok | ok");
}

TEST_F(BatchPrintingTest, LoadBatchRowWritesTheEntryFields) {
  TestCarrier& f = OpenInBatchMode();
  grid::GridControl& list = *main().VSFlexGrid9;
  const int row = AddBatchRow("");
  // Column n holds "c" followed by n, so each field shows which column it was read from.
  for (int col = 1; col <= 50; ++col) list.SetTextMatrix(row, col, "c" + std::to_string(col));
  list.SetTextMatrix(row, 47, "0");
  list.SetTextMatrix(row, 48, "1");
  main().kzText(22).SetText("検索");
  ASSERT_TRUE(f.LoadBatchRow(row));
  // Pairs of entry field and grid column; field 22 keeps what was typed and field 24 is built from
  // column 30.
  const std::pair<int, int> pairs[] = {{6, 1},   {7, 2},   {8, 3},   {2, 4},   {3, 6},   {4, 7},
                                       {5, 8},   {1, 5},   {13, 21}, {14, 22}, {15, 23}, {29, 24},
                                       {10, 26}, {11, 27}, {12, 28}, {9, 25},  {16, 41}, {21, 46}};
  for (auto [box, col] : pairs) EXPECT_EQ(main().kzText(box).Text(), "c" + std::to_string(col)) << box;
  EXPECT_EQ(main().kzText(22).Text(), "検索");
  EXPECT_EQ(main().kzText(24).Text(), "=c30");
}

}  // namespace
}  // namespace tarvex::carriers::testing
