// The print history on the main window: the entry the carrier forms insert, the copy
// and the flat table on the clipboard, and the operator's scenarios of search, delete,
// recall, fold, enlarge and report printing, played on the history of scenarios/history.
#include "forms/main/main_data/print_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "forms/postcode/rebuild.h"
#include "forms/services/main_window_services.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tests/platform/print/poppler.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The scenario folders: StartWithHistory reads history/okridatast.vkr from here, and
// HistoryScenarioTest copies both data and history into the test's folder.
const fs::path kScenarios = fs::path(TARVEX_TEST_DATA) / "scenarios";

// The entry panel as a waybill form finds it after printing.
void FillEntryPanel(OKURISagawa& w) {
  // Sender boxes: their texts are the cells 2 to 8 that rowA expects on the first line of every
  // entry.
  w.kzText6->SetText("山田商店");
  w.kzText7->SetText("山田太郎");
  w.kzText1->SetText("530-0001");
  w.kzText3->SetText("大阪府大阪市北区梅田");
  w.kzText4->SetText("1-2-3");
  w.kzText5->SetText("ﾋﾞﾙ 5F");
  w.kzText8->SetText("06-1234-5678");
  w.kzText13->SetText("佐藤花子");
  // The two empty recipient boxes match the blanks rowB expects at columns 3 and 7, since
  // HistoryLine writes a single blank for any cell it is not given.
  w.kzText14->SetText("");
  w.kzText9->SetText("100-0004");
  w.kzText10->SetText("東京都千代田区大手町");
  w.kzText11->SetText("２－１");
  w.kzText12->SetText("");
  w.kzText15->SetText("03-0000-1111");
  w.kzText16->SetText("衣類");
  w.kzText17->SetText("雑貨");
  w.kzText21->SetText("本");
  // The leading "=" is kept as typed; rowC expects exactly this text at column 8.
  w.kzText24->SetText("=代引帯12");
  // The value 12000.0 shows as the text "12000", asserted before any entry is made; that text is
  // what rowC expects at column 12.
  w.kzTovel1->SetValue(12000.0);
  w.kzTovel2->SetValue(2.0);
  w.kzTovel3->SetValue(3.0);
  w.Check1->SetValue(1);
  w.Check3->SetValue(0);
  w.Check4->SetValue(1);
  // Neither kana nor account fields reach the history.
  w.kzText2->SetText("ﾔﾏﾀﾞ");
  w.kzText29->SetText("ｻﾄｳ");
  w.kzText25->SetText("00120-1-23");
}

// The three lines of the newest entry as the history file holds them.
std::string NewestEntryBytes(const OKURISagawa& w) {
  // NewestEntryBytes assumes the serialised history puts the newest entry first, as three LF-ended
  // lines. Each pass moves end just past the next LF, so after three passes substr(0, end) is
  // exactly those lines.
  const std::string bytes = main_data::PrintHistoryBytes(*w.VSFlexGrid7);
  std::size_t end = 0;
  for (int i = 0; i < 3; ++i) end = bytes.find('\n', end) + 1;
  return bytes.substr(0, end);
}

using PrintHistoryEntryTest = MainWindowTest;

TEST_F(PrintHistoryEntryTest, EntryRowsForEveryLabelAndNotice) {
  OKURISagawa& w = Start();
  FillEntryPanel(w);
  ASSERT_EQ(w.kzTovel1->Text(), "12000");
  ASSERT_EQ(w.kzTovel3->Text(), "3");
  // The first line never changes between cases: the print date (the fixture fixes today at
  // 2010年03月05日) and the sender cells.
  const std::string rowA = HistoryLine({{1, "2010年03月05日"},
                                        {2, "山田商店"},
                                        {3, "山田太郎"},
                                        {4, "530-0001"},
                                        {5, "大阪府大阪市北区梅田"},
                                        {6, "1-2-3"},
                                        {7, "ﾋﾞﾙ 5F"},
                                        {8, "06-1234-5678"}});
  // The label goes in column 1, and the notice in column 12 only when one is expected. For any
  // other case column 12 stays a blank.
  const auto rowB = [](const std::string& label, const std::string& notice) {
    std::map<int, std::string> cells = {{1, label},      {2, "佐藤花子"},
                                        {4, "100-0004"}, {5, "東京都千代田区大手町"},
                                        {6, "２－１"},   {8, "03-0000-1111"}};
    if (!notice.empty()) cells[12] = notice;
    return HistoryLine(cells);
  };
  // Worked example: 黒猫ｸｰﾙ with copies 3 expects the count "2/3", while copies 1 expects plain "2".
  // The 2 comes from the filled panel, not from the case.
  const auto rowC = [](const std::string& count) {
    return HistoryLine({{1, count},
                        {2, "衣類"},
                        {3, "雑貨"},
                        {7, "本"},
                        {8, "=代引帯12"},
                        {9, "0"},
                        {10, "3"},
                        {11, "1"},
                        {12, "12000"},
                        {13, "1"}});
  };

  // Label, notice flag, option chosen, copies value and text, the notice and count expected.
  const std::tuple<const char*, bool, int, double, const char*, const char*, const char*> cases[] = {
      {"黒猫", false, 1, 1, "1", "", "2"},
      {"黒猫ｸｰﾙ", false, 1, 3, "3", "", "2/3"},
      {"福山通運", false, 2, 1, "1", "", "2"},
      {"佐川", false, 1, 1, "1", "", "2"},
      {"佐川ｸｰﾙ", false, 3, 2, "2", "", "2/2"},
      {"ゆうﾊﾟｯｸ", true, 1, 1, "1", "お届け通知必要", "2"},
      {"ゆうﾊﾟｯｸ", true, 2, 1, "1", "お届け通知不要", "2"},
      {"ゆうﾊﾟｯｸ", true, 3, 4, "4", "", "2/4"},
      {"日通", false, 2, 1, "1", "", "2"},
      {"ゆうﾒｰﾙ", false, 1, 1, "1", "", "2"},
      {"中越", false, 1, 1, "1", "", "2"},
      {"第一", false, 1, 1, "1", "", "2"},
      {"西濃", false, 1, 1, "1", "", "2"},
      {"新潟", false, 1, 0, "0", "", "2/0"},
  };
  // One entry is added per case. The expected row count and the number on the bottom entry both
  // follow from this counter.
  int entries = 0;  // the test folder holds no history file
  for (const auto& [label, flag, option, copies, copiesText, notice, count] : cases) {
    // The case's option is 1-based, so option 3 sets Option3. For ゆうﾊﾟｯｸ with the notice flag,
    // option 1 gives お届け通知必要, option 2 gives お届け通知不要 and option 3 gives no notice.
    forms::OptionButton* options[] = {&*w.Option1, &*w.Option2, &*w.Option3};
    options[option - 1]->SetValue(true);
    // The call goes through the services accessor, the way a carrier form reaches the main window,
    // rather than through w.
    services::MainWindow()->InsertPrintHistoryEntry(label, copies, copiesText, flag);
    ++entries;
    EXPECT_EQ(NewestEntryBytes(w), rowA + rowB(label, notice) + rowC(count)) << label << " option " << option;
    // Only the first line of an entry carries its number in column 0. The newest entry is always
    // at row 3 numbered 1; its second line (row 4) and its third line's column 14 stay empty.
    EXPECT_EQ(w.VSFlexGrid7->TextMatrix(3, 0), "1");
    EXPECT_EQ(w.VSFlexGrid7->TextMatrix(4, 0), "");
    EXPECT_EQ(w.VSFlexGrid7->TextMatrix(5, 14), "");
    // Three header rows plus three rows per entry, so all fourteen cases end with 45 rows.
    ASSERT_EQ(w.VSFlexGrid7->Rows(), 3 + 3 * entries);
    EXPECT_EQ(w.VSFlexGrid7->TextMatrix(3 * entries, 0), std::to_string(entries));
  }
  // The oldest entry went to the bottom, its place kept.
  EXPECT_EQ(w.VSFlexGrid7->TextMatrix(3 * entries + 1, 1), "黒猫");
}

// Under Quilmar, the flag and option 1 that give お届け通知必要 in the Tarvex cases leave column 12
// empty, while the label still lands on the entry's second line.
TEST_F(PrintHistoryEntryTest, QuilmarWritesNoDeliveryNotice) {
  Program::SetEdition(Edition::Quilmar);
  OKURISagawa& w = Start();
  w.Option1->SetValue(true);
  w.InsertPrintHistoryEntry("ゆうﾊﾟｯｸ", 1, "1", true);
  EXPECT_EQ(w.VSFlexGrid7->TextMatrix(4, 1), "ゆうﾊﾟｯｸ");
  EXPECT_EQ(w.VSFlexGrid7->TextMatrix(4, 12), "");
}

// A batch run holds the numbering; the entries are numbered when the last holder lets go.
TEST_F(PrintHistoryEntryTest, HeldNumberingNumbersEveryEntryWhenLetGo) {
  // The numbers lambda reads column 0 of each entry's first line, stepping by three from row 3.
  OKURISagawa& w = Start();
  auto numbers = [&] {
    std::vector<std::string> column;
    for (int row = 3; row < w.VSFlexGrid7->Rows(); row += 3)
      column.emplace_back(w.VSFlexGrid7->TextMatrix(row, 0));
    return column;
  };
  w.InsertPrintHistoryEntry("佐川", 1, "1", false);
  // The hold is counted: two holds need two releases before the held entries are numbered. After
  // that the newest, 日通, is at the top.
  w.HoldHistoryNumbering(true);
  w.HoldHistoryNumbering(true);
  w.InsertPrintHistoryEntry("黒猫", 1, "1", false);
  w.InsertPrintHistoryEntry("日通", 1, "1", false);
  w.HoldHistoryNumbering(false);
  w.HoldHistoryNumbering(false);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(w.VSFlexGrid7->TextMatrix(4, 1), "日通");
  // Letting go more often than held changes nothing.
  w.HoldHistoryNumbering(false);
  // A release with no hold outstanding does not block numbering: this entry is numbered at once,
  // giving four in order.
  w.InsertPrintHistoryEntry("西濃", 1, "1", false);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// Inserts only change the grid; the history file appears when the window closes.
TEST_F(PrintHistoryEntryTest, EntriesReachTheFileAtUnloadAndComeBack) {
  OKURISagawa& w = Start();
  FillEntryPanel(w);
  w.InsertPrintHistoryEntry("佐川", 1, "1", false);
  w.kzText6->SetText("二件目");
  w.InsertPrintHistoryEntry("黒猫", 1, "1", false);
  EXPECT_FALSE(fs::exists(PathOf("okridatast.vkr")));
  const std::string bytes = main_data::PrintHistoryBytes(*w.VSFlexGrid7);
  // The queued Yes answers the confirmation that closing the window raises.
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(forms::input::CloseBox(w));
  EXPECT_EQ(Read("okridatast.vkr"), bytes);

  // A fresh start reads the file back: 3 header rows plus 2 entries gives 9 rows. The newest entry
  // (二件目) is first, and the older 佐川 entry is numbered 2.
  OKURISagawa& again = Start();
  ASSERT_EQ(again.VSFlexGrid7->Rows(), 9);
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(3, 2), "二件目");
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(6, 0), "2");
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(7, 1), "佐川");
}

// Text typed as a Linux input method delivers it reaches the history file as the code page
// 932 twins of its look-alikes, and comes back so.
TEST_F(PrintHistoryEntryTest, LookalikesTypedReachTheFileAsTheirTwins) {
  // Each typed text holds one character that code page 932 has no direct slot for. The expected
  // bytes below show which twin it becomes: U+2014 to 81 5C, the no-break space to a plain space,
  // U+301C to 81 60, U+2212 to 81 7C, and U+00A5 to a backslash.
  OKURISagawa& w = Start();
  FillEntryPanel(w);
  const std::pair<forms::KzText*, const char*> typed[] = {{&*w.kzText6, "Yamada\u2014Shop"},
                                                          {&*w.kzText7, "Taro\u00A0Yamada"},
                                                          {&*w.kzText3, "Umeda 1\u301C2"},
                                                          {&*w.kzText8, "06\u22121111"},
                                                          {&*w.kzText16, "\u00A5500"}};
  for (const auto& [box, text] : typed) ASSERT_TRUE(forms::input::Type(*box, text).ok()) << text;
  w.InsertPrintHistoryEntry("佐川", 1, "1", false);
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(forms::input::CloseBox(w));
  const std::string bytes = Read("okridatast.vkr");
  // Both texts appear in one substring because kzText6 and kzText7 fill adjacent columns 2 and 3
  // of the first line.
  EXPECT_THAT(bytes, HasSubstr("\tYamada\x81\x5CShop\tTaro Yamada\t"));
  // The literal is split after the hex escape so that the digit 2 is not read as part of it.
  EXPECT_THAT(bytes, HasSubstr("\tUmeda 1\x81\x60" "2\t"));
  EXPECT_THAT(bytes, HasSubstr("\t06\x81\x7C" "1111\t"));
  EXPECT_THAT(bytes, HasSubstr("\t\\500\t"));

  OKURISagawa& again = Start();
  // Read back, 81 5C becomes U+2015, 81 60 becomes U+FF5E and 81 7C becomes U+FF0D, so the twins,
  // not the typed characters, come back.
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(3, 2), "Yamada\u2015Shop");
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(3, 3), "Taro Yamada");
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(3, 5), "Umeda 1\uFF5E2");
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(3, 8), "06\uFF0D1111");
  // The yen sign typed into kzText16 comes back in the third line's column 2 as a backslash.
  EXPECT_EQ(again.VSFlexGrid7->TextMatrix(5, 2), "\\500");
}

// --- Clipboard ---------------------------------------------------------------------------

class HistoryClipboardTest : public MainWindowTest {
 protected:
  // The history file must be in place before Start, because the main window loads it while
  // starting.
  OKURISagawa& StartWithHistory() {
    Write("okridatast.vkr", test_support::ReadBytes(kScenarios / "history" / "okridatast.vkr"));
    return Start();
  }
};

TEST_F(HistoryClipboardTest, CopyTakesTheShownCellsWithOrWithoutHeaders) {
  OKURISagawa& w = StartWithHistory();
  grid::GridControl& history = *w.VSFlexGrid7;
  // Filtered to the entries holding ﾔﾏﾀﾞ: entries 1 and 2.
  ASSERT_TRUE(forms::input::Type(*w.kzText28, "ﾔﾏﾀﾞ"));
  ASSERT_TRUE(history.OperatorPick(3, 1));
  desktop_.QueueAnswer(desktop::Answer::Yes);
  desktop_.QueueAnswer(desktop::Answer::Ok);
  ASSERT_TRUE(forms::input::Click(*w.Command44));
  ASSERT_TRUE(history.RowHidden(9));

  // Rows 3 to 11, columns 1 to 3: the hidden entry 3 is left out; column 2 made too
  // narrow to see is left out too.
  history.SetColWidth(2, 90);
  ASSERT_TRUE(history.OperatorSelect(3, 1, 11, 3));
  // Answering No to the header question copies the body rows only.
  desktop_.QueueAnswer(desktop::Answer::No, "項目(印字日等/タイトル)付きにしますか");
  ASSERT_TRUE(forms::input::Click(*w.Command45));
  EXPECT_EQ(desktop_.ClipboardText(),
            "2010年03月05日\t山田太郎\r佐川\t\r2/3\t雑貨\r2010年03月05日\t鈴木次郎\r黒猫\t\r1\t");

  // Answering Yes puts the titles of the copied columns, 印字日 and 氏名1, in front as an extra row.
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(forms::input::Click(*w.Command45));
  EXPECT_THAT(desktop_.ClipboardText(), ::testing::StartsWith("印字日\t氏名1\r2010年03月05日\t山田太郎\r"));

  // A single cell is refused, and the clipboard stays as it was.
  ASSERT_TRUE(history.OperatorPick(6, 2));
  desktop_.SetClipboardText("kept");
  ASSERT_TRUE(forms::input::Click(*w.Command45));
  EXPECT_THAT(Records("box"), ::testing::Contains(HasSubstr("ご案内 | 範囲指定をして下さい。")));
  EXPECT_EQ(desktop_.ClipboardText(), "kept");
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
}

TEST_F(HistoryClipboardTest, FlatTableHoldsEveryEntryEvenFilteredOnes) {
  OKURISagawa& w = StartWithHistory();
  grid::GridControl& history = *w.VSFlexGrid7;
  // The filter hides row 3, yet the flat table below still lists all six entries.
  ASSERT_TRUE(forms::input::Type(*w.kzText28, "abc"));
  ASSERT_TRUE(history.OperatorPick(3, 1));
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(forms::input::Click(*w.Command44));
  ASSERT_TRUE(history.RowHidden(3));
  // The changed header is overwritten: Command54 restores the title ご依頼氏名0 before copying.
  history.SetTextMatrix(0, 2, "changed");

  ASSERT_TRUE(forms::input::Click(*w.Command54));
  EXPECT_EQ(history.TextMatrix(0, 2), "ご依頼氏名0");
  const std::string clip = desktop_.ClipboardText();
  std::vector<std::string> lines;
  // The clipboard is split on CR, with the text after the last CR kept as a final piece.
  for (std::size_t start = 0;;) {
    const std::size_t end = clip.find('\r', start);
    lines.push_back(clip.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 7u);  // the header row and six entries
  EXPECT_THAT(lines[0], ::testing::StartsWith(
                            "行\t印字日\tご依頼氏名0\t氏名1\t〒\t住所1\t住所2\t住所3\tTEL\t\t\tお届先氏名0"));
  // 39 TABs mean 40 columns in the flat header, the row number included.
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\t'), 39);
  EXPECT_THAT(lines[1], ::testing::StartsWith(
                            "1\t2010年03月05日\tやまだ商店\t山田太郎\t530-0000\t大阪府大阪市北区梅田\t"));
  // Flattened values are reformatted: 12000 appears as 12,000, and the item text gains a leading
  // ideographic space.
  EXPECT_THAT(lines[1], HasSubstr("\t2/3\t　=代引帯12\t0\t0\t\t1\t12,000\t0\t\t"));
  EXPECT_THAT(lines[3], ::testing::StartsWith("3\t2010年03月04日\tabc company\t"));
}

// --- Scenarios ---------------------------------------------------------------------------

// The history scenarios: the shared scenario folder (lists, settings, the national
// postcode file, built into the dictionary) with the history of scenarios/history.
class HistoryScenarioTest : public MainWindowTest {
 protected:
  // The shared scenario data is copied first and the history file then overwrites its copy. The
  // postcode dictionary is rebuilt from Ken_all.csv, and SetUp stops if the rebuild is not Done.
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::copy(kScenarios / "data", folder_, fs::copy_options::recursive);
    fs::copy_file(kScenarios / "history" / "okridatast.vkr", PathOf("okridatast.vkr"),
                  fs::copy_options::overwrite_existing);
    const postcode::RebuildResult result =
        postcode::RebuildDictionary(PathOf("ubin/Ken_all.csv"), PathOf("ubin/vkrubin.dic"), Edition::Tarvex);
    ASSERT_EQ(result.status, postcode::RebuildStatus::Done) << result.error;
    out_ = test_support::FreshFolderBeside(folder_, "_out");
  }
  void TearDown() override {
    fs::remove_all(out_);
    MainWindowTest::TearDown();
  }

  // PlayScriptWith fixes today at 2010年03月05日 and fails the test unless the player reports
  // kPassed. The outcome is returned so a test can inspect its transcript.
  play::Outcome Play(const std::string& script, Edition edition = Edition::Tarvex) {
    play::Options options;
    options.edition = edition;
    options.data = folder_;
    options.out = out_;
    return PlayScriptWith(options, kScenarios / "history", script);
  }

  // The fields of every transcript record of one kind.
  static std::vector<std::vector<std::string>> RecordsOf(const std::string& transcript,
                                                         const std::string& kind) {
    // Each transcript line is split on TAB, and its first field names the record's kind. The split
    // always yields at least one field, so fields[0] exists even for an empty line.
    std::vector<std::vector<std::string>> found;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      if (fields[0] == kind) found.push_back(fields);
    }
    return found;
  }

  fs::path out_;
};

TEST_F(HistoryScenarioTest, SearchWithWidthKanaAndCaseVariants) {
  Play("search.play");
}

TEST_F(HistoryScenarioTest, TwoStageDelete) {
  Play("delete.play");
}

TEST_F(HistoryScenarioTest, SignalEndsTheSessionKeepingOnlyTheHistory) {
  Play("signal.play");
}

TEST_F(HistoryScenarioTest, SessionEndInADialogKeepsOnlyTheHistory) {
  Play("session_end.play");
}

TEST_F(HistoryScenarioTest, RecallIntoTheEntryPanel) {
  Play("recall.play");
}

TEST_F(HistoryScenarioTest, FoldAndEnlarge) {
  Play("fold_enlarge.play");
}

TEST_F(HistoryScenarioTest, ReportOfOnePrintDateToPdf) {
  const play::Outcome outcome = Play("report.play");
  // Two prints are expected: the report of one print date, then the range print.
  const auto prints = RecordsOf(outcome.transcript, "print");
  ASSERT_EQ(prints.size(), 2u) << outcome.transcript;
  // print | form | document | device | pages | PDF | JSON
  EXPECT_EQ(prints[0][2], "送り状印字　出力日=2010年03月01日");
  EXPECT_EQ(prints[0][3], "PDFファイル");
  const fs::path pdf = out_ / prints[0][5];
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string info = print::RunTool("pdfinfo", pdf);
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // The page count follows the "Pages:" label, six characters long; stoi skips the spaces before
  // the number, so "Pages:   1" reads as 1.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
  EXPECT_EQ(prints[0][4], "1");
  const std::string text = print::RunTool("pdftotext -layout", pdf);
  // The three header rows, the entries of that date folded (one sender, three recipients,
  // the last item row), and nothing of other dates or of the hidden columns.
  for (const char* shown : {"印字日", "ご依頼氏名0", "お届先氏名0", "品名1", "指定", "2010年03月01日",
                            "田中商会", "受取一", "受取二", "受取三", "文具"}) {
    EXPECT_THAT(text, HasSubstr(shown)) << text;
  }
  for (const char* left : {"やまだ商店", "鈴木次郎", "2010年03月05日", "平成", "代金", "備考"}) {
    EXPECT_THAT(text, Not(HasSubstr(left))) << text;
  }
  // The first and last positions of 田中商会 are equal, so the folded entries show the sender exactly
  // once.
  EXPECT_EQ(text.find("田中商会"), text.rfind("田中商会")) << text;

  // The range print: exactly the rows of the range.
  const fs::path range = out_ / prints[1][5];
  const std::string rangeText = print::RunTool("pdftotext -layout", range);
  EXPECT_THAT(rangeText, HasSubstr("鈴木次郎"));
  EXPECT_THAT(rangeText, Not(HasSubstr("やまだ商店")));
  EXPECT_THAT(rangeText, Not(HasSubstr("田中商会")));

  // The second report proposed the margins the first one kept.
  const auto inputs = RecordsOf(outcome.transcript, "input");
  // Field 3 of an input record is the value proposed. The first report proposed 18, and the later
  // prompts proposed 12.5 and 10.
  ASSERT_GE(inputs.size(), 4u);
  EXPECT_EQ(inputs[0][3], "18");
  EXPECT_EQ(inputs[2][3], "12.5");
  EXPECT_EQ(inputs[3][3], "10");
}

TEST_F(HistoryScenarioTest, ReportRefusedCancelledOrFailed) {
  // A refused report writes no yousiic.vkr.
  Play("report_refused.play");
  EXPECT_FALSE(fs::exists(PathOf("yousiic.vkr")));
  // The finishing message appears both for a completed print and for one that could not be
  // printed.
  const play::Outcome outcome = Play("report_ends.play");
  EXPECT_THAT(outcome.transcript,
              HasSubstr("box\tnone\t印字出力完了　または　キャンセル\t印字処理を完了しました\tok\t"));
  EXPECT_THAT(outcome.transcript,
              HasSubstr("box\tnone\t印字出力完了　または　キャンセル\t印字できませんでした\tok\t"));
}

TEST_F(HistoryScenarioTest, QuilmarWays) {
  const play::Outcome outcome = Play("quilmar.play", Edition::Quilmar);
  const auto inputs = RecordsOf(outcome.transcript, "input");
  // Quilmar asks for exactly two margins, in twips with their own ranges, proposing 300 for the
  // left and right margins, and writes no yousiic.vkr.
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0][2], "用紙左右余白は 1cm=576　1ｲﾝﾁ=1440　(0-500)");
  EXPECT_EQ(inputs[0][3], "300");
  EXPECT_EQ(inputs[1][2], "用紙上下余白は 1cm=576　1ｲﾝﾁ=1440　(0-1000)");
  EXPECT_FALSE(fs::exists(PathOf("yousiic.vkr")));
}

}  // namespace
}  // namespace tarvex::main_window::testing
