// The row buttons of the main window, called directly: the cases the scenarios leave out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "forms/main/window/list_text.h"
#include "platform/forms/operator_input.h"
#include "platform/grid/list_rows.h"
#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- The clipboard text ----------------------------------------------------------------

struct ParseCase {
  const char* what;
  const char* text;
  int fields;
  std::vector<std::vector<std::string>> lines;
  // Counts what lies past the first line's width: 1 in the case whose last line has four fields
  // against the first line's three, 0 by default.
  int beyondFirstLine = 0;
};

// A missing or trailing last ending adds no empty line, while a blank line in the middle stays as
// one empty field. The first line's tab count fixes the width, so "d" is padded to three fields
// and "e f g h" is cut to three.
TEST(PasteTextTest, LinesEndAtCrLfCrOrLfAndTheFirstLineSetsTheWidth) {
  const ParseCase cases[] = {
      {"CR LF, last line ended", "a\tb\r\nc\td\r\n", 2, {{"a", "b"}, {"c", "d"}}},
      {"CR LF, last line not ended", "a\tb\r\nc\td", 2, {{"a", "b"}, {"c", "d"}}},
      {"LF", "a\tb\nc\td\n", 2, {{"a", "b"}, {"c", "d"}}},
      {"CR", "a\rb\r", 1, {{"a"}, {"b"}}},
      {"one field, no ending", "a", 1, {{"a"}}},
      {"empty line between", "a\r\n\r\nb", 1, {{"a"}, {""}, {"b"}}},
      {"shorter line padded, longer cut",
       "a\tb\tc\r\nd\r\ne\tf\tg\th",
       3,
       {{"a", "b", "c"}, {"d", "", ""}, {"e", "f", "g"}},
       1},
      {"empty fields kept", "\tb\t\r\n", 3, {{"", "b", ""}}},
  };
  for (const ParseCase& c : cases) {
    // The whole clipboard string is parsed at once; each part of the result is checked with the
    // case's label.
    const PasteBlock block = ParsePasteText(c.text);
    EXPECT_EQ(block.fields, c.fields) << c.what;
    EXPECT_EQ(block.lines, c.lines) << c.what;
    EXPECT_EQ(block.beyondFirstLine, c.beyondFirstLine) << c.what;
  }
}

// --- On the window -------------------------------------------------------------------------

class RowCommandsTest : public MainWindowTest {
 protected:
  // Each test starts with two shipment rows, the first with "a1" in column 41, and three batch
  // rows. Batch row 1 has amount 800 in column 47 and 帯12 in column 30, row 2 has an amount out of
  // range, and row 3 has only its name.
  void SetUp() override {
    MainWindowTest::SetUp();
    Write("TOOKRIDD.vkr", ListLine({{1, "Sender A"}, {41, "a1"}}) + ListLine({{1, "Sender B"}}));
    Write("TOOKRIDD9.vkr", ListLine({{1, "Batch 1"}, {30, "帯12"}, {41, "x"}, {42, "y"}, {47, "800"}}) +
                               ListLine({{1, "Batch 2"}, {46, "last"}, {47, "-1,000,000,000,000,000"}}) +
                               ListLine({{1, "Batch 3"}}));
  }

  // Check5 at 1 puts the window in batch mode, where the row commands and copy act on the batch
  // list VSFlexGrid9.
  OKURISagawa& StartInBatchMode() {
    OKURISagawa& main = Start();
    main.Check5->SetValue(1);
    return main;
  }

  // items must hold at least six entries, written to kzText16 to kzText21 in order.
  static void SetItems(OKURISagawa& main, const std::vector<std::string>& items) {
    forms::KzText* boxes[] = {&*main.kzText16, &*main.kzText17, &*main.kzText18,
                              &*main.kzText19, &*main.kzText20, &*main.kzText21};
    for (int n = 0; n < 6; ++n) boxes[n]->SetText(items[n]);
  }
  static std::vector<std::string> Items(OKURISagawa& main) {
    return {main.kzText16->Text(), main.kzText17->Text(), main.kzText18->Text(),
            main.kzText19->Text(), main.kzText20->Text(), main.kzText21->Text()};
  }
};

struct ItemsCase {
  const char* what;
  std::map<int, std::string> row;  // the item columns of batch row 3
  std::vector<std::string> before;
  std::vector<std::string> after;
};

TEST_F(RowCommandsTest, ItemsRecallAnsweredNoPutsTheCurrentLinesBelowTheRecalledOnes) {
  // k is the row's last filled item column minus 40. For k = 2, the recalled x and y take boxes 1
  // and 2, the old lines a, b and c take boxes 3 to 5, and the rest join in box 6 as "def". For k
  // = 5 only box 6 is left, so a, c and f join there as "acf".
  const ItemsCase cases[] = {
      {"k = 0: the boxes get their own lines back, trimmed",
       {},
       {"a ", "b", "c", "d", "e", "f  "},
       {"a", "b", "c", "d", "e", "f"}},
      {"k = 2", {{41, "x"}, {42, "y"}}, {"a", "b", "c", "d", "e", "f"}, {"x", "y", "a", "b", "c", "def"}},
      {"k = 5", {{45, "v"}}, {"a", "", "c", "", "", "f"}, {"", "", "", "", "v", "acf"}},
      {"k = 6: line 6 keeps its text, all old lines after it",
       {{43, "m"}, {46, "z"}},
       {"a", "b", "c", "d", "e", "f"},
       {"", "", "m", "", "", "zabcdef"}},
  };
  for (const ItemsCase& c : cases) {
    // Column 1 names the row; the batch file holds this one row before each Start.
    std::map<int, std::string> cells = c.row;
    cells[1] = "Row";
    Write("TOOKRIDD9.vkr", ListLine(cells));
    OKURISagawa& main = StartInBatchMode();
    SetItems(main, c.before);
    // The No is tied to the overwrite question, and zero unused answers shows that each case asked
    // it.
    desktop_.QueueAnswer(Answer::No, "上書きしますか");
    main.Command10_Click();
    EXPECT_EQ(Items(main), c.after) << c.what;
    EXPECT_EQ(desktop_.UnusedAnswers(), 0) << c.what;
    Kill();
  }
}

// Outside batch mode with all six boxes empty, nothing is asked, and the shipment row's "a1" from
// column 41 fills box 1.
TEST_F(RowCommandsTest, ItemsRecallWithEmptyBoxesAsksNothing) {
  OKURISagawa& main = Start();
  main.Command10_Click();
  EXPECT_THAT(Records("box"), IsEmpty());
  EXPECT_EQ(Items(main), (std::vector<std::string>{"a1", "", "", "", "", ""}));
}

TEST_F(RowCommandsTest, AnAmountOutOfRangeRecallsNothing) {
  OKURISagawa& main = StartInBatchMode();
  // Row 1 is recalled first, so the window holds Batch 1's name, amount 800 and "=代引帯12" from
  // column 30. Each of the three recalls on row 2 then shows the range message naming row 2 and
  // changes none of these, nor item box 1.
  main.VSFlexGrid9->SetRow(1);
  main.Command14_Click();
  ASSERT_EQ(main.kzTovel1->Value(), 800);
  SetItems(main, {"keep", "", "", "", "", ""});

  main.VSFlexGrid9->SetRow(2);
  for (auto recall :
       {&OKURISagawa::Command14_Click, &OKURISagawa::Command11_Click, &OKURISagawa::Command10_Click}) {
    (main.*recall)();
  }
  EXPECT_THAT(Records("box"),
              ElementsAre("none | ご案内 | 金額が範囲外です（2行目） | ok | ok | ok | default",
                          "none | ご案内 | 金額が範囲外です（2行目） | ok | ok | ok | default",
                          "none | ご案内 | 金額が範囲外です（2行目） | ok | ok | ok | default"));
  EXPECT_EQ(main.kzText6->Text(), "Batch 1");
  EXPECT_EQ(main.kzTovel1->Value(), 800);
  EXPECT_EQ(main.kzText24->Text(), "=代引帯12");
  EXPECT_EQ(Items(main)[0], "keep");
}

TEST_F(RowCommandsTest, WithoutACurrentDataRowTheRowButtonsDoNothing) {
  OKURISagawa& main = StartInBatchMode();
  main.kzText6->SetText("typed");
  // The shipment list's row is tested also in batch mode; the items recall tests the
  // batch list's only.
  main.VSFlexGrid1->SetRow(0);
  main.VSFlexGrid9->SetRow(1);
  // With the shipment list on its header row, the five commands leave the typed name, batch row 1
  // and the four rows (header plus three) alone. Command10 still reads batch row 1, putting "x"
  // from column 41 in box 1.
  for (auto command :
       {&OKURISagawa::Command13_Click, &OKURISagawa::Command14_Click, &OKURISagawa::Command11_Click,
        &OKURISagawa::Command12_Click, &OKURISagawa::Command16_Click}) {
    (main.*command)();
  }
  EXPECT_EQ(main.kzText6->Text(), "typed");
  EXPECT_EQ(main.VSFlexGrid9->TextMatrix(1, 1), "Batch 1");
  EXPECT_EQ(main.VSFlexGrid9->Rows(), 4);
  main.Command10_Click();
  EXPECT_EQ(main.kzText16->Text(), "x");
  desktop_.GetTranscript().Clear();

  // Now the batch list is on its header row. With the transcript cleared, the six commands,
  // Command17 included, must change nothing and show no message box.
  main.VSFlexGrid1->SetRow(1);
  main.VSFlexGrid9->SetRow(0);
  for (auto command :
       {&OKURISagawa::Command13_Click, &OKURISagawa::Command14_Click, &OKURISagawa::Command11_Click,
        &OKURISagawa::Command12_Click, &OKURISagawa::Command10_Click, &OKURISagawa::Command17_Click}) {
    (main.*command)();
  }
  EXPECT_EQ(main.kzText6->Text(), "typed");
  EXPECT_EQ(main.VSFlexGrid9->Rows(), 4);
  EXPECT_THAT(Records("box"), IsEmpty());
}

TEST_F(RowCommandsTest, InsertOnABatchListWithoutCurrentRowAppendsAnUnnumberedRow) {
  OKURISagawa& main = StartInBatchMode();
  main.VSFlexGrid9->SetRow(0);
  main.Command16_Click();
  // Header plus three rows becomes five; the new row is current and its number cell in column 0
  // stays empty.
  EXPECT_EQ(main.VSFlexGrid9->Rows(), 5);
  EXPECT_EQ(main.VSFlexGrid9->Row(), 4);
  EXPECT_EQ(main.VSFlexGrid9->TextMatrix(4, 0), "");
}

TEST_F(RowCommandsTest, ASelectionReachingTheHeaderNeverTouchesIt) {
  OKURISagawa& main = Start();
  grid::GridControl& list = *main.VSFlexGrid1;
  const std::string header(list.TextMatrix(0, 1));
  // The selection runs from row 1 up to the header. The insert puts an empty row at 1 and moves
  // Sender A to 2. The delete of rows 0 to 2 then asks about rows 1 to 2 only, so Sender B moves
  // up to row 1.
  list.Select(1, 1, 0, 1);
  main.Command16_Click();
  EXPECT_EQ(list.TextMatrix(0, 1), header);
  EXPECT_EQ(list.TextMatrix(1, 1), "");
  EXPECT_EQ(list.TextMatrix(2, 1), "Sender A");

  list.Select(2, 1, 0, 1);
  desktop_.QueueAnswer(Answer::Yes, "1 行から 2　行まで");
  main.Command17_Click();
  EXPECT_EQ(list.TextMatrix(0, 1), header);
  EXPECT_EQ(list.TextMatrix(1, 1), "Sender B");
}

TEST_F(RowCommandsTest, PasteOnTheHeaderRowOrRowNumbersIsRefused) {
  OKURISagawa& main = Start();
  desktop_.SetClipboardText("text");
  // The header row and the row-number column each get the 重要 message once, and row 1's number
  // stays "1".
  for (auto [row, col] : {std::pair{0, 1}, std::pair{1, 0}}) {
    main.VSFlexGrid1->Select(row, col, row, col);
    main.Command4_Click();
  }
  EXPECT_THAT(
      Records("box"),
      ElementsAre(
          "none | 重要 | 処理をする位置をクリックしてから再度処理をして下さい | yes-no-cancel | yes | "
          "yes | default",
          "none | 重要 | 処理をする位置をクリックしてから再度処理をして下さい | yes-no-cancel | yes | "
          "yes | default"));
  EXPECT_EQ(main.VSFlexGrid1->TextMatrix(1, 0), "1");
}

TEST_F(RowCommandsTest, BlankClipboardPastesNothingSilently) {
  OKURISagawa& main = Start();
  // A clipboard of only spaces shows nothing and leaves the target cell empty.
  desktop_.SetClipboardText("   ");
  main.VSFlexGrid1->Select(3, 1, 3, 1);
  main.Command4_Click();
  EXPECT_THAT(Records("box"), IsEmpty());
  EXPECT_EQ(main.VSFlexGrid1->TextMatrix(3, 1), "");
}

// A desktop on which another program puts new text on the clipboard while each question
// is open.
class BusyClipboardDesktop : public desktop::ScriptedDesktop {
 public:
  Answer ShowMessageBox(const desktop::MessageBoxRequest& request) override {
    // The answer is taken before the clipboard changes, so a paste that reread the clipboard after
    // a question would write the late lines.
    const Answer answer = ScriptedDesktop::ShowMessageBox(request);
    SetClipboardText("late1\tlate2\tlate3\rlate4\rlate5\rlate6");
    return answer;
  }
};

TEST_F(RowCommandsTest, PasteWritesTheTextTakenAtItsStart) {
  OKURISagawa& main = Start();
  BusyClipboardDesktop busy;
  desktop::ScopedDesktop installed(busy);
  busy.SetClipboardText("a\tb\r\nc\td");
  main.VSFlexGrid1->Select(3, 1, 3, 1);
  main.Command4_Click();
  grid::GridControl& list = *main.VSFlexGrid1;
  // "a\tb\r\nc\td" pasted at row 3 column 1 fills a 2×2 block. Column 3 and row 5 stay empty, and
  // the list keeps its 10 rows.
  EXPECT_EQ(list.TextMatrix(3, 1), "a");
  EXPECT_EQ(list.TextMatrix(3, 2), "b");
  EXPECT_EQ(list.TextMatrix(4, 1), "c");
  EXPECT_EQ(list.TextMatrix(4, 2), "d");
  EXPECT_EQ(list.TextMatrix(3, 3), "");
  EXPECT_EQ(list.TextMatrix(5, 1), "");
  EXPECT_EQ(list.Rows(), 10);
}

// At the lists' row limit every command that would add rows refuses whole, after its
// own questions and before any change: the paste that lengthens the list, the paste
// answered with an insert, the row buttons and the saved list's recall. The commands
// that keep the count go on.
TEST_F(RowCommandsTest, CommandsThatWouldPassTheRowLimitChangeNothing) {
  OKURISagawa& main = Start();
  grid::GridControl& list = *main.VSFlexGrid1;
  // A header plus grid::kListRows data rows: the list sits exactly at the limit the message names
  // as 200000.
  list.SetRows(grid::kListRows + 1);
  list.SetTextMatrix(grid::kListRows, 1, "last");
  std::string saved = list.SaveGridBytes();  // the list as 呼出 reads it, the header's line first
  Write("full.VKR", saved);
  // rfind searches from before the final line ending, so it finds the ending that starts the last
  // line. over.VKR therefore repeats that line once and holds one row more than the limit.
  Write("over.VKR", saved + saved.substr(saved.rfind("\r\n", saved.size() - 3) + 2));
  const std::string refused = "none | ご案内 | 行数が多すぎます（上限 200000 行） | ok | ok | ok | default";
  struct Case {
    const char* what;
    std::function<void()> command;
    bool refused;
  };
  // The cases run in order on one window, so the last one's overwrite of "last" with "x" is what
  // the check after the loop sees.
  const Case cases[] = {
      {"a paste running past the last row",
       [&] {
         desktop_.SetClipboardText("x\r\ny");
         list.Select(grid::kListRows, 1, grid::kListRows, 1);
         main.Command4_Click();
       },
       true},
      {"a paste inserting its rows",
       [&] {
         desktop_.SetClipboardText("x");
         list.Select(grid::kListRows, 1, grid::kListRows, 1);
         desktop_.QueueAnswer(Answer::Yes, "処理を実行しますか");
         desktop_.QueueAnswer(Answer::Yes, "1行のデータです");
         main.Command4_Click();
       },
       true},
      {"a row added", [&] { main.Command15_Click(); }, true},
      {"a row inserted",
       [&] {
         list.Select(3, 1, 3, 1);
         main.Command16_Click();
       },
       true},
      {"a saved list of a row more",
       [&] {
         desktop_.QueueAnswer(Answer::Yes);
         desktop_.QueueFile(PathOf("over.VKR").string());
         ASSERT_TRUE(forms::input::Click(*main.Command58));
       },
       true},
      {"a saved list as long as the limit",
       [&] {
         desktop_.QueueAnswer(Answer::Yes);
         desktop_.QueueFile(PathOf("full.VKR").string());
         ASSERT_TRUE(forms::input::Click(*main.Command58));
       },
       false},
      {"a paste over the last row",
       [&] {
         desktop_.SetClipboardText("x");
         list.Select(grid::kListRows, 1, grid::kListRows, 1);
         desktop_.QueueAnswer(Answer::Yes, "処理を実行しますか");
         desktop_.QueueAnswer(Answer::No, "1行のデータです");
         main.Command4_Click();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktop_.GetTranscript().Clear();
    c.command();
    const std::vector<std::string> boxes = Records("box");
    // Each refusing case shows the limit message exactly once and the others never. Row count and
    // the first two rows stay in every case, as does "last" where refused.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), refused), c.refused ? 1 : 0);
    EXPECT_EQ(list.Rows(), grid::kListRows + 1);
    EXPECT_EQ(list.TextMatrix(1, 1), "Sender A");
    EXPECT_EQ(list.TextMatrix(2, 1), "Sender B");
    if (c.refused) {
      EXPECT_EQ(list.TextMatrix(grid::kListRows, 1), "last");
    }
  }
  EXPECT_EQ(list.TextMatrix(grid::kListRows, 1), "x");
}

// A paste that lengthens the list says so before it asks whether to insert, unless the
// list could not take the insert: then it asks first, and a Yes is refused with the
// limit's message alone and changes nothing, while a No lengthens the list, says so and
// overwrites. The paste row holds data, so the insert question's default is Yes; every
// other question takes its default too.
TEST_F(RowCommandsTest, APasteLengtheningTheListNeverSaysSoBeforeTheLimitRefusesIt) {
  OKURISagawa& main = Start();
  grid::GridControl& list = *main.VSFlexGrid1;
  const std::string run = "処理を実行しますか";
  const std::string lengthened =
      "2現在の行数より、貼付データの行数が大きいため　強制的に現在行を拡張しました";
  const std::string insert = "2行のデータです 行を挿入しますか 「いいえ」は上書になります";
  const std::string area = "1列×2行のデータです そのエリアでコピーしますか";
  struct Case {
    const char* what;
    int rowsBefore;  // data rows; the paste goes on the last one
    bool overwrite;  // No to the insert question
    std::vector<std::string> messages;
    std::vector<std::string> fromPasteRow;  // column 1 from the paste row to the last row
  };
  // With kListRows - 3 rows, the paste lengthens the list by one, then its 2-row insert reaches
  // exactly kListRows, so x, y, last and an empty row follow. With kListRows - 1, the insert would
  // pass the limit and is refused. A No instead lengthens by one to kListRows and overwrites.
  const Case cases[] = {
      {"the insert reaching the limit",
       grid::kListRows - 3,
       false,
       {run, lengthened, insert, area},
       {"x", "y", "last", ""}},
      {"the insert passing the limit",
       grid::kListRows - 1,
       false,
       {run, insert, "行数が多すぎます（上限 200000 行）"},
       {"last"}},
      {"an overwrite where the insert would pass the limit",
       grid::kListRows - 1,
       true,
       {run, insert, lengthened, area},
       {"x", "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case resets the list to rowsBefore data rows plus the header, with "last" on the final
    // row where the paste goes.
    list.SetRows(c.rowsBefore + 1);
    list.SetTextMatrix(c.rowsBefore, 1, "last");
    desktop_.GetTranscript().Clear();
    desktop_.SetClipboardText("x\r\ny");
    list.Select(c.rowsBefore, 1, c.rowsBefore, 1);
    if (c.overwrite) {
      desktop_.QueueAnswer(Answer::Yes, run);
      desktop_.QueueAnswer(Answer::No, insert);
    }
    main.Command4_Click();

    std::vector<std::string> messages;
    for (const auto& record : desktop_.GetTranscript().Records()) {
      // Field 2 of a box record is the message text.
      if (record.kind == "box") messages.push_back(record.fields.at(2));
    }
    EXPECT_EQ(messages, c.messages);
    // Every queued answer was used and the desktop reported no problem, so only the questions
    // listed were asked.
    EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
    EXPECT_TRUE(desktop_.Problems().empty());
    std::vector<std::string> fromPasteRow;
    for (int row = c.rowsBefore; row < list.Rows(); ++row) fromPasteRow.emplace_back(list.TextMatrix(row, 1));
    EXPECT_EQ(fromPasteRow, c.fromPasteRow);
  }
}

TEST_F(RowCommandsTest, CopyPutsTheSelectionOfTheShownListOnTheClipboard) {
  OKURISagawa& main = Start();
  // Rows 1 and 2 over columns 1 and 2: column 2 is empty, so each line ends in a tab. Lines are
  // joined by CR alone, with no ending after the last.
  main.VSFlexGrid1->Select(1, 1, 2, 2);
  main.Command23_Click();
  EXPECT_EQ(desktop_.ClipboardText(), "Sender A\t\rSender B\t");
  main.Check5->SetValue(1);
  // In batch mode the copy takes from the batch list: row 1, columns 41 and 42.
  main.VSFlexGrid9->Select(1, 41, 1, 42);
  main.Command23_Click();
  EXPECT_EQ(desktop_.ClipboardText(), "x\ty");
}

}  // namespace
}  // namespace tarvex::main_window::testing
