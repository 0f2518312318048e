/*
 * Drives the postcode dialog TUUbin on the scripted desktop the way an operator would: typing into
 * boxes, clicking buttons and labels, double-clicking grid rows and answering queued message
 * boxes. Each test opens the dialog through Open, which registers the forms, puts the card's
 * postcode and three address lines into the shared mailbox and shows the form. The dialog empties
 * the mailbox when it opens and fills it again only through its set buttons. The fixtures built on
 * PostcodeTest write a national file or an old dictionary into the test's own ubin folder. Results
 * are then checked against the dictionary bytes, the file-list records, the two grids and the
 * transcript of boxes shown.
 */
#include "forms/postcode/tuubin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "forms/postcode/file_list.h"
#include "forms/postcode/register_postcode_forms.h"
#include "platform/files/keyed_pair_record.h"
#include "platform/files/record_file.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/postcode/postcode_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/not_regular_file.h"

namespace tarvex::postcode {
// Lets gtest print an AddressLines in failure messages as its three lines in braces. It sits in
// the type's own namespace so argument-dependent lookup finds it.
inline void PrintTo(const AddressLines& lines, std::ostream* out) {
  *out << "{" << lines.line1 << ", " << lines.line2 << ", " << lines.line3 << "}";
}
}  // namespace tarvex::postcode

namespace tarvex::postcode::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace input = forms::input;

// Background of the file-list rows of the file a search read. Tests compare cells against it to
// tell which file was used.
constexpr forms::Color kChosenFile = forms::Rgb(200, 200, 250);
// Background of result rows whose code appears more than once in the list. In the search for
// "以下に掲載がない場合" the two 1980000 rows get it and 0600000 does not.
constexpr forms::Color kRepeatedCode = forms::Rgb(240, 200, 200);

class TUUbinTest : public PostcodeTest {
 protected:
  // The opener's side: the card's values into the mailbox, then the dialog shown modally
  // (the scripted desktop returns at once and leaves it open).
  TUUbin& Open(const std::string& postcode = "", const AddressLines& lines = {}) {
    // SetUp resets the registry, so the forms are registered again on every Open before Get can
    // find TUUbin.
    RegisterPostcodeForms(Program::Forms());
    // The dialog reads these values when it is shown and clears them at once. Only the set buttons
    // fill them again.
    Program::Mailbox().Postcode = postcode;
    Program::Mailbox().Address1 = lines.line1;
    Program::Mailbox().Address2 = lines.line2;
    Program::Mailbox().Address3 = lines.line3;
    // Get returns the registered form through a base pointer. The cast gives back the TUUbin type
    // so tests can reach its controls.
    form_ = dynamic_cast<TUUbin*>(Program::Forms().Get("TUUbin"));
    // On the scripted desktop ShowModal returns at once with the dialog still loaded and modal, so
    // the test can go on driving it. Work done on loading, such as writing the default file list
    // or closing for a missing ubin folder, is already over when it returns.
    form_->ShowModal();
    return *form_;
  }

  // Writes the three boxes straight through SetText, whereas Search goes through operator input.
  void SetBoxes(const AddressLines& lines) const {
    form_->kzText1->SetText(lines.line1);
    form_->kzText2->SetText(lines.line2);
    form_->kzText3->SetText(lines.line3);
  }

  AddressLines Boxes3() const {
    return {form_->kzText1->Text(), form_->kzText2->Text(), form_->kzText3->Text()};
  }

  // 13 is the Enter key. ASSERT inside a void helper returns only from the helper, so the calling
  // test carries on after a failure here.
  void Enter(forms::Control& control) { ASSERT_TRUE(input::Key(control, 13)); }

  // Fills the three boxes as an operator would, clearing a box when its line is empty instead of
  // typing. It then clicks Command1, the button captioned 検索.
  void Search(const AddressLines& lines) {
    // The &* turns each control handle into a plain Control pointer, so all three pairs in the
    // initializer list have the same type.
    for (auto [box, text] :
         {std::pair{&*form_->kzText1, lines.line1}, std::pair{&*form_->kzText2, lines.line2},
          std::pair{&*form_->kzText3, lines.line3}}) {
      ASSERT_TRUE(text.empty() ? input::Clear(*box) : input::Type(*box, text));
    }
    ASSERT_TRUE(input::Click(*form_->Command1));
  }

  // Records of ubindd.vkr.
  files::KeyedPairRecord FileListRecord(int n) const {
    // The file-list file holds kFileListRecords fixed-length records. Record n matches grid row n:
    // record 1 is KEN_ALL and record 2 is the first prefecture file.
    auto file =
        files::RecordFile::Open(Ubin("ubindd.vkr"), files::KeyedPairRecord::kLength, kFileListRecords);
    return files::KeyedPairRecord::Read(*file, static_cast<std::uint64_t>(n));
  }

  // Columns 0 to 3 of a result row hold code, prefecture, city and town. Row 0 is the header, so
  // Rows() == 1 means an empty list.
  std::vector<std::string> ResultRow(int row) const {
    std::vector<std::string> cells;
    for (int col = 0; col < 4; ++col) cells.emplace_back(form_->VSFlexGrid1->TextMatrix(row, col));
    return cells;
  }

  // Null until Open, and every helper dereferences it.
  TUUbin* form_ = nullptr;
};

// --- Opening, the file list and the ways out ------------------------------------------------

TEST_F(TUUbinTest, OpensWithTheCardAndWritesTheDefaultFileList) {
  TUUbin& form = Open("100-0004", {"東京都", "千代田区", "大手町"});
  EXPECT_TRUE(form.IsModal());
  EXPECT_EQ(form.kzText4->Text(), "100-0004");
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "千代田区", "大手町"}));
  EXPECT_EQ(Program::Mailbox().Postcode, "");
  EXPECT_EQ(Program::Mailbox().Address1, "");

  // A header row plus the national file and the 47 prefecture files.
  const grid::GridControl& list = *form.VSFlexGrid2;
  EXPECT_EQ(list.Rows(), 49);
  EXPECT_EQ(list.TextMatrix(1, 1), "KEN_ALL.csv");
  EXPECT_EQ(list.TextMatrix(1, 2), "全データ");
  EXPECT_EQ(list.TextMatrix(2, 1), "01hokkai.csv");
  EXPECT_EQ(list.TextMatrix(2, 2), "北海道版新郵便番号");
  EXPECT_EQ(list.TextMatrix(48, 1), "47okinaw.csv");
  EXPECT_EQ(list.TextMatrix(48, 2), "沖縄県版新郵便番号");
  EXPECT_THAT(list.TextMatrix(0, 1), HasSubstr("ubin"));
  // Opening with no list on disk writes all 48 records of 410 bytes each.
  EXPECT_EQ(fs::file_size(Ubin("ubindd.vkr")), 48u * 410u);
  // The grid already shows the lower-case spelling. Closing through Command2 saves the grid back,
  // as the checks below show, even though it hands nothing back to the opener.
  EXPECT_EQ(FileListRecord(2).text1, "01HOKKAI.csv") << "the file holds the default spelling until a save";

  ASSERT_TRUE(input::Click(*form.Command2));
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(FileListRecord(2).text1, "01hokkai.csv");
  EXPECT_EQ(FileListRecord(1).text1, "KEN_ALL.csv");
  EXPECT_EQ(Program::Mailbox().Postcode, "");
  EXPECT_EQ(Program::Mailbox().Address1, "");
  EXPECT_THAT(Boxes(), IsEmpty());
}

// Blanks written around a record's fields are trimmed in the grid. A record never written shows as
// blank cells.
TEST_F(TUUbinTest, AFileListOnDiskIsReadTrimmed) {
  {
    auto file =
        files::RecordFile::Open(Ubin("ubindd.vkr"), files::KeyedPairRecord::kLength, kFileListRecords);
    files::KeyedPairRecord{"k", "  mine.csv ", " 自前版データ"}.Write(*file, 1);
    // Saves before the scope closes the handle, so the dialog opening the same file sees the
    // record.
    file->Save();
  }
  TUUbin& form = Open();
  EXPECT_EQ(form.VSFlexGrid2->TextMatrix(1, 0), "k");
  EXPECT_EQ(form.VSFlexGrid2->TextMatrix(1, 1), "mine.csv");
  EXPECT_EQ(form.VSFlexGrid2->TextMatrix(1, 2), "自前版データ");
  EXPECT_EQ(form.VSFlexGrid2->TextMatrix(2, 1), "");
}

// With the ubin folder gone, the dialog shows one box under the program title during ShowModal and
// closes. It does not recreate the folder.
TEST_F(TUUbinTest, AnUnreachableUbinFolderClosesTheDialog) {
  fs::remove_all(folder_ / "ubin");
  TUUbin& form = Open("100-0004", {"東京都", "", ""});
  EXPECT_FALSE(form.IsLoaded()) << "the search button took the focus and closed it";
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], HasSubstr("の郵便番号にアクセスが出来ていません | ok"));
  EXPECT_EQ(boxes[0].substr(0, 9), "tarvex | ");
  EXPECT_EQ(Program::Mailbox().Postcode, "");
  EXPECT_EQ(Program::Mailbox().Address1, "");
  EXPECT_FALSE(fs::exists(folder_ / "ubin"));
}

// Each case opens a fresh dialog, types the same four values and clicks one button. Command3 hands
// back the postcode and all three lines, Command4 only the postcode, and Command2 nothing.
// Afterwards the window's close box is shown to act like Command2.
TEST_F(TUUbinTest, TheWaysOutHandBackThroughTheMailbox) {
  struct Case {
    const char* name;
    // Returns a reference because the controls belong to the form each case opens.
    std::function<forms::Control&(TUUbin&)> button;
    std::string postcode;
    AddressLines lines;
  };
  const std::vector<Case> cases = {
      {"セット",
       [](TUUbin& f) -> forms::Control& { return *f.Command3; },
       "113-0033",
       {"東京都", "文京区", "本郷"}},
      {"〒のみｾｯﾄ", [](TUUbin& f) -> forms::Control& { return *f.Command4; }, "113-0033", {}},
      {"閉じる", [](TUUbin& f) -> forms::Control& { return *f.Command2; }, "", {}},
  };
  for (const Case& c : cases) {
    TUUbin& form = Open("100-0004", {"旧1", "旧2", "旧3"});
    ASSERT_TRUE(input::Type(*form.kzText4, "113-0033"));
    ASSERT_TRUE(input::Type(*form.kzText1, "東京都"));
    ASSERT_TRUE(input::Type(*form.kzText2, "文京区"));
    ASSERT_TRUE(input::Type(*form.kzText3, "本郷"));
    ASSERT_TRUE(input::Click(c.button(form)));
    EXPECT_FALSE(form.IsLoaded()) << c.name;
    const forms::FormMailbox& mailbox = Program::Mailbox();
    EXPECT_EQ(mailbox.Postcode, c.postcode) << c.name;
    EXPECT_EQ((AddressLines{mailbox.Address1, mailbox.Address2, mailbox.Address3}), c.lines) << c.name;
  }
  TUUbin& form = Open("100-0004", {"旧1", "", ""});
  ASSERT_TRUE(input::Type(*form.kzText4, "113-0033"));
  ASSERT_TRUE(input::CloseBox(form));
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(Program::Mailbox().Postcode, "");
  EXPECT_EQ(Program::Mailbox().Address1, "");
}

// Command6 blanks the three lines. Command5 restores the lines the card brought in, even after
// they were edited.
TEST_F(TUUbinTest, RestoreAndBlankTheAddress) {
  TUUbin& form = Open("", {"東京都", "文京区", "本郷"});
  ASSERT_TRUE(input::Click(*form.Command6));
  EXPECT_EQ(Boxes3(), AddressLines{});
  ASSERT_TRUE(input::Type(*form.kzText1, "北海道"));
  ASSERT_TRUE(input::Click(*form.Command5));
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "文京区", "本郷"}));
}

// --- The postcode box ------------------------------------------------------------------------------

TEST_F(TUUbinTest, EnterInThePostcodeBoxLooksThePlaceUp) {
  WriteDictionary({{"0600000", "北海道札幌市中央区"},
                   {"1000004", "東京都千代田区大手町（次のビルを除く）"},
                   {"1980000", "東京都青梅市"},
                   {"1980000", "東京都西多摩郡奥多摩町"}});
  TUUbin& form = Open("", {"", "", "町"});
  struct Case {
    std::string code;
    AddressLines lines;
  };
  for (const Case& c :
       std::vector<Case>{{"0600000", {"北海道札幌市中央区", "", "町"}},
                         {"060-0000", {"北海道札幌市中央区", "", "町"}},
                         {"100-0004", {"東京都千代田区大手町（次", "のビルを除く）", "町"}}}) {
    SetBoxes({});
    form.kzText3->SetText("町");
    ASSERT_TRUE(input::Type(*form.kzText4, c.code));
    Enter(*form.kzText4);
    EXPECT_EQ(Boxes3(), c.lines) << c.code;
    EXPECT_EQ(form.kzText4->Text(), c.code) << "the box keeps what was typed";
  }
  EXPECT_THAT(Boxes(), IsEmpty());

  // Not a code: nothing happens.
  SetBoxes({"甲", "乙", "丙"});
  ASSERT_TRUE(input::Type(*form.kzText4, "060 0000"));
  Enter(*form.kzText4);
  EXPECT_EQ(Boxes3(), (AddressLines{"甲", "乙", "丙"}));
  EXPECT_THAT(Boxes(), IsEmpty());

  // Not found: line 1 gets the empty result, and the operator is told.
  ASSERT_TRUE(input::Type(*form.kzText4, "9999999"));
  Enter(*form.kzText4);
  EXPECT_EQ(Boxes3(), (AddressLines{"", "乙", "丙"}));
  EXPECT_THAT(Boxes(), ElementsAre("tarvex | 該当が見つかりません | ok | ok | ok"));
}

// Candidates for a shared code are offered one box at a time in dictionary order. Cancel on the
// first ends with no change, while No then Yes takes the second record.
TEST_F(TUUbinTest, ACancelledChoiceChangesNothing) {
  WriteDictionary({{"1980000", "東京都青梅市"}, {"1980000", "東京都西多摩郡奥多摩町"}});
  TUUbin& form = Open("", {"甲", "乙", "丙"});
  ASSERT_TRUE(input::Type(*form.kzText4, "1980000"));
  desktop_.QueueAnswer(Answer::Cancel);
  Enter(*form.kzText4);
  EXPECT_EQ(Boxes3(), (AddressLines{"甲", "乙", "丙"}));
  EXPECT_EQ(Boxes().size(), 1u) << "the candidate box only";

  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  Enter(*form.kzText4);
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都西多摩郡奥多摩町", "乙", "丙"}));
}

// --- The dictionary rebuild ------------------------------------------------------------------------

class RebuildThroughDialogTest : public TUUbinTest {
 protected:
  // Each test starts with the fixture national file and a one-record old dictionary, so it can
  // tell a rebuilt dictionary from one left alone.
  void SetUp() override {
    TUUbinTest::SetUp();
    Write(Ubin("KEN_ALL.CSV"), FixtureNationalFile());
    WriteDictionary(kOld);
  }
  const std::vector<std::pair<std::string, std::string>> kOld{{"9999999", "古い辞書"}};
};

// Label7 starts the rebuild: an input box for the ID, a yes-no-cancel confirmation, then the
// report. The report shows 7 records, 2 duplicated codes and a longest address of 19, the same
// figures RebuildDictionary gives for this file.
TEST_F(RebuildThroughDialogTest, TheAccessIdAndTheConfirmationLeadToANewDictionary) {
  TUUbin& form = Open();
  desktop_.QueueInput("473016");
  desktop_.QueueAnswer(Answer::Yes, "〒辞書を作成しますか");
  ASSERT_TRUE(input::Click(*form.Label7));
  EXPECT_THAT(
      Boxes(),
      ElementsAre("確認 123000件未満対応 | 〒辞書を作成しますか(vkrubin.dic) | yes-no-cancel | yes | yes",
                  "ご案内 | 7=〒件数  2=重複郵便番号　19=文字列最大値\r\r完了しました | ok | ok | ok"));
  const auto inputs = desktop_.GetTranscript().Records();
  EXPECT_EQ(inputs.front().kind, "input");
  EXPECT_EQ(inputs.front().fields[0], "管理者専用です(郵便番号メンテナンス)");
  EXPECT_EQ(inputs.front().fields[1], "郵便番号メンテナンスのＩＤを入力してください");

  EXPECT_EQ(Dictionary().size(), 7u);
  EXPECT_EQ(Dictionary()[1],
            (std::pair<std::string, std::string>{"0660005", "北海道千歳市大通（１丁目、２丁目"}));
  // The result grid now shows the work table sorted by code: a header plus 7 rows, with 0600000
  // first and 1130033 in row 5.
  EXPECT_EQ(form.VSFlexGrid1->Rows(), 8);
  EXPECT_THAT(ResultRow(1), ElementsAre("0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"));
  EXPECT_EQ(form.VSFlexGrid1->Col(), 1);
  EXPECT_EQ(form.VSFlexGrid2->Row(), 1);
  EXPECT_EQ(form.Command1->Caption(), "検索");

  // The table stays for the operator, who picks a row like a search result.
  ASSERT_TRUE(form.VSFlexGrid1->OperatorDoubleClick(5, 1));
  EXPECT_EQ(form.kzText4->Text(), "113-0033");
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都文京区本郷", "", ""}));
  EXPECT_EQ(form.VSFlexGrid1->Rows(), 1);

  // The town split over two lines is now a choice between two records.
  ASSERT_TRUE(input::Type(*form.kzText4, "066-0005"));
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  Enter(*form.kzText4);
  EXPECT_EQ(form.kzText1->Text(), "北海道千歳市、３丁目）");
}

// Any other ID, including empty and a dismissed input (nullopt), ends with no box at all. The
// accepted ID is still taken with blanks around it, and No or Cancel at the confirmation leave the
// old dictionary, one box per round.
TEST_F(RebuildThroughDialogTest, AnyOtherAnswerEndsSilently) {
  TUUbin& form = Open();
  for (std::optional<std::string> id :
       std::vector<std::optional<std::string>>{"473017", "", "abc", std::nullopt}) {
    desktop_.QueueInput(id);
    ASSERT_TRUE(input::Click(*form.Label7));
  }
  EXPECT_THAT(Boxes(), IsEmpty());
  for (Answer answer : {Answer::No, Answer::Cancel}) {
    desktop_.QueueInput(" 473016 ");
    desktop_.QueueAnswer(answer);
    ASSERT_TRUE(input::Click(*form.Label7));
  }
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Dictionary(), kOld);
}

// Each case starts from the fixture file and breaks it one way. Clearing the transcript leaves
// only the confirmation and the failure box. The row-bound and memory-bound cases are reported as
// unreadable too, and the grid and the search caption are left as they were.
TEST_F(RebuildThroughDialogTest, FailuresAreExplainedAndKeepTheOldDictionary) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing", [&] { fs::remove(Ubin("KEN_ALL.CSV")); }, "Ken_all.csv が見つかりません"},
      {"empty", [&] { Write(Ubin("KEN_ALL.CSV"), ""); }, "Ken_all.csv に郵便番号がありません"},
      {"unreadable",
       [&] {
         fs::remove(Ubin("KEN_ALL.CSV"));
         fs::create_directory(Ubin("KEN_ALL.CSV"));
       },
       "Ken_all.csv を読めません"},
      {"more lines than the table takes", [&] { Write(Ubin("KEN_ALL.CSV"), BareLines(kMostNationalRows + 1)); },
       "Ken_all.csv を読めません"},
      {"lines that repeat a long town", [&] { Write(Ubin("KEN_ALL.CSV"), LongTownRepeated(4000, 40000)); },
       "Ken_all.csv を読めません"},
  };
  TUUbin& form = Open();
  for (const Case& c : cases) {
    // remove_all because the unreadable case leaves a directory under the national file's name.
    fs::remove_all(Ubin("KEN_ALL.CSV"));
    Write(Ubin("KEN_ALL.CSV"), FixtureNationalFile());
    c.arrange();
    desktop_.GetTranscript() = {};
    desktop_.QueueInput("473016");
    desktop_.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(input::Click(*form.Label7));
    EXPECT_THAT(Boxes(),
                ElementsAre(::testing::_, "確認 123000件未満対応 | " + c.message + " | ok | ok | ok"))
        << c.name;
    EXPECT_EQ(Dictionary(), kOld) << c.name;
    EXPECT_EQ(form.VSFlexGrid1->Rows(), 1) << c.name << ": the list as it was";
    EXPECT_EQ(form.Command1->Caption(), "検索");
  }
}

// A FIFO or a device (through a link) as the national file is not read: the rebuild
// says it cannot read it and keeps the old dictionary. In a child limited in time and
// memory, which keeps what it was told in a file.
TEST_F(RebuildThroughDialogTest, ANationalFileThatIsNotARegularFileIsNotRead) {
  // Each run happens in a child with limits on address space and time. The test then reads back
  // what the child was told from told.txt, because the parent's transcript does not hold the
  // child's boxes.
  TUUbin& form = Open();
  for (const test_support::NotRegular kind : test_support::kEachNotRegular) {
    SCOPED_TRACE(test_support::Describe(kind));
    fs::remove(Ubin("KEN_ALL.CSV"));
    ASSERT_TRUE(test_support::MakeNotRegular(kind, Ubin("KEN_ALL.CSV")));
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(256), 20, [&] {
      desktop_.QueueInput("473016");
      desktop_.QueueAnswer(Answer::Yes);
      if (!input::Click(*form.Label7)) return false;
      Write(folder_ / "told.txt", Boxes().back());
      return true;
    });
    ASSERT_TRUE(end.passed) << end.how;
    EXPECT_EQ(Read(folder_ / "told.txt"), "確認 123000件未満対応 | Ken_all.csv を読めません | ok | ok | ok");
    EXPECT_EQ(Dictionary(), kOld);
  }
}

// A directory where the dictionary goes makes the write fail. The message names the dictionary's
// full path, and the directory is left in place.
TEST_F(RebuildThroughDialogTest, AFailedWriteNamesTheDictionary) {
  fs::remove(Ubin("vkrubin.dic"));
  fs::create_directories(Ubin("vkrubin.dic") / "in-the-way");
  TUUbin& form = Open();
  desktop_.QueueInput("473016");
  desktop_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(input::Click(*form.Label7));
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "確認 123000件未満対応 | 辞書を書き込めません\r\r" + Ubin("vkrubin.dic").string() +
                          " | ok | ok | ok");
  EXPECT_TRUE(fs::is_directory(Ubin("vkrubin.dic")));
}

// The Quilmar edition skips the ID box and goes straight to the confirmation. Its report leaves
// out the duplicate count, and its records are 57 bytes against the 79 of Tarvex.
TEST_F(RebuildThroughDialogTest, TheEarlierEditionAsksNoId) {
  Program::SetEdition(Edition::Quilmar);
  TUUbin& form = Open();
  desktop_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(input::Click(*form.Label7));
  EXPECT_THAT(Boxes(),
              ElementsAre(::testing::_, "ご案内 | 7=〒件数  19=文字列最大値\r\r完了しました | ok | ok | ok"));
  EXPECT_EQ(Dictionary(Edition::Quilmar).size(), 7u);
  EXPECT_EQ(fs::file_size(Ubin("vkrubin.dic")), 7u * 57u);
}

// --- The address search ------------------------------------------------------------------------

class SearchTest : public TUUbinTest {
 protected:
  // Only the national file is written: searches read the CSV files, not the dictionary.
  void SetUp() override {
    TUUbinTest::SetUp();
    Write(Ubin("KEN_ALL.CSV"), FixtureNationalFile());
  }
};

TEST_F(SearchTest, OneHitIsTakenAtOnce) {
  TUUbin& form = Open();
  Search({"", "", "本郷"});
  EXPECT_EQ(form.kzText4->Text(), "113-0033");
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都文京区本郷", "", ""}));
  EXPECT_EQ(form.VSFlexGrid1->Rows(), 1);
  EXPECT_EQ(form.VSFlexGrid2->CellBackColor({1, 0, 1, 2}), kChosenFile) << "the national file was read";
  EXPECT_EQ(form.Command1->Caption(), "検索");
  EXPECT_THAT(Boxes(), IsEmpty());
}

// When the card brought an address, a single hit sets only the postcode and puts the card's lines
// back.
TEST_F(SearchTest, OneHitPutsTheCardsAddressBack) {
  TUUbin& form = Open("", {"東京都", "文京区", "本郷"});
  Search({"", "", "大手町"});
  EXPECT_EQ(form.kzText4->Text(), "100-0004");
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "文京区", "本郷"}));
}

// Hits are listed in file order, not sorted by code, and the postcode box is left untouched.
TEST_F(SearchTest, SeveralHitsStayListedWithSharedCodesMarked) {
  TUUbin& form = Open();
  Search({"", "", "以下に掲載がない場合"});
  const grid::GridControl& results = *form.VSFlexGrid1;
  ASSERT_EQ(results.Rows(), 4);
  EXPECT_THAT(ResultRow(1), ElementsAre("1980000", "東京都", "青梅市", "以下に掲載がない場合"));
  EXPECT_THAT(ResultRow(2), ElementsAre("0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"));
  EXPECT_THAT(ResultRow(3), ElementsAre("1980000", "東京都", "西多摩郡奥多摩町", "以下に掲載がない場合"));
  EXPECT_EQ(results.CellBackColor({1, 0, 1, 3}), kRepeatedCode);
  EXPECT_EQ(results.CellBackColor({2, 0, 2, 3}), grid::kPlainColor);
  EXPECT_EQ(results.CellBackColor({3, 3, 3, 3}), kRepeatedCode);
  EXPECT_EQ(form.kzText4->Text(), "");
  EXPECT_THAT(Boxes(), IsEmpty());
}

// Taking a listed row when the card had an address asks whether to go back to it, with yes as the
// default. No keeps the taken address split 12 and 9 characters: 東京都西多摩郡奥多摩町以 / 下に掲載がない場合.
TEST_F(SearchTest, TakingAListedRowAsksToKeepTheCardsAddress) {
  TUUbin& form = Open("", {"東京都", "青梅市", ""});
  Search({"", "", "以下に掲載がない場合"});
  desktop_.QueueAnswer(Answer::No);
  ASSERT_TRUE(form.VSFlexGrid1->OperatorDoubleClick(3, 2));
  EXPECT_EQ(form.kzText4->Text(), "198-0000");
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都西多摩郡奥多摩町以", "下に掲載がない場合", ""}));
  EXPECT_THAT(Boxes(), ElementsAre("tarvex | 東京都\r青梅市\r\rに住所を戻しますか | yes-no | yes | no"));
  EXPECT_EQ(form.VSFlexGrid1->Rows(), 1);

  // With the list empty, a double-click only blanks the lines.
  ASSERT_TRUE(form.VSFlexGrid1->OperatorDoubleClick(0, 0));
  EXPECT_EQ(Boxes3(), AddressLines{});
  EXPECT_EQ(form.kzText4->Text(), "198-0000");
}

// With all three boxes empty, Command1 does nothing. A search with no hit shows one help box.
TEST_F(SearchTest, NoHitAndNothingToSearch) {
  TUUbin& form = Open();
  ASSERT_TRUE(input::Click(*form.Command1));
  EXPECT_THAT(Boxes(), IsEmpty()) << "nothing typed: no search";
  Search({"", "", "存在しない町"});
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], ::testing::StartsWith("tarvex | １　地名が俗名のため表示出来ない場合が有ります"));
}

TEST_F(SearchTest, APrefectureReadsItsOwnFileWhenThereIsOne) {
  TUUbin& form = Open();
  // No 13TOKYO.CSV yet: the national file, row 1 marked.
  Search({"東京都", "", "本郷"});
  EXPECT_EQ(form.kzText4->Text(), "113-0033");
  EXPECT_EQ(form.VSFlexGrid2->CellBackColor({1, 0, 1, 2}), kChosenFile);
  EXPECT_EQ(form.VSFlexGrid2->CellBackColor({14, 0, 14, 2}), grid::kPlainColor);

  // An empty prefecture file counts as missing, and the test leaves it as it was.
  Write(Ubin("13TOKYO.CSV"), "");
  Search({"東京都", "", "本郷"});
  EXPECT_EQ(form.VSFlexGrid2->Row(), 1);
  EXPECT_EQ(fs::file_size(Ubin("13TOKYO.CSV")), 0u);

  Write(Ubin("13TOKYO.CSV"), NationalLine("1130034", "東京都", "文京区", "湯島") +
                                 NationalLine("1130033", "東京都", "文京区", "本郷（別）"));
  Search({"東京都", "", "本郷"});
  EXPECT_EQ(form.kzText4->Text(), "113-0033");
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都文京区本郷（別）", "", ""}));
  EXPECT_EQ(form.VSFlexGrid2->Row(), 14);
  EXPECT_EQ(form.VSFlexGrid2->CellBackColor({14, 0, 14, 2}), kChosenFile);
  EXPECT_EQ(form.VSFlexGrid2->CellBackColor({1, 0, 1, 2}), grid::kPlainColor);
}

// With no national file the search shows the copy-and-set help box. It marks no file row and does
// not create the file.
TEST_F(SearchTest, AMissingFileIsExplained) {
  fs::remove(Ubin("KEN_ALL.CSV"));
  TUUbin& form = Open();
  Search({"", "", "本郷"});
  EXPECT_THAT(
      Boxes(),
      ElementsAre(
          "「c:\\dvwinv5\\ubin」をexe起動フォルダにコピーが必要です | 郵政省の新郵便番号をセットして下さい\r"
          "ファイル名  Ken_all1.csv　は全国データです\r既存のデータを読みオリジナルに変更し "
          "csvファイルで保存する事も出来ます"
          " | ok | ok | ok"));
  EXPECT_EQ(form.VSFlexGrid2->CellBackColor({1, 0, 1, 2}), grid::kPlainColor);
  EXPECT_FALSE(fs::exists(Ubin("KEN_ALL.CSV")));
}

TEST_F(SearchTest, ALongFirstLineIsSplitFirst) {
  TUUbin& form = Open("", {"旧", "", ""});
  ASSERT_TRUE(input::Type(*form.kzText1, "東京都文京区本郷"));
  desktop_.QueueAnswer(Answer::No);
  ASSERT_TRUE(input::Click(*form.Command1));
  EXPECT_EQ(form.kzText1->Text(), "東京都文京区本郷") << "No: no split, no search";
  EXPECT_EQ(Boxes().size(), 1u);

  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueAnswer(Answer::No);
  ASSERT_TRUE(input::Click(*form.Command1));
  EXPECT_EQ(Boxes3(), (AddressLines{"旧", "", ""})) << "the card's address back";
  EXPECT_THAT(Boxes().back(),
              HasSubstr("住所1 = 東京都\r住所2 = 文京区\r住所3 = 本郷\r\r検索を続行しますか"));

  ASSERT_TRUE(input::Type(*form.kzText1, "東京都文京区本郷"));
  desktop_.QueueAnswer(Answer::Yes);
  desktop_.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(input::Click(*form.Command1));
  EXPECT_EQ(form.kzText4->Text(), "113-0033");
  EXPECT_EQ(Boxes3(), (AddressLines{"旧", "", ""}));
}

// An answer past its bound, in hits (bare lines, every one a hit) or in memory (short lines
// that repeat a long town), is refused whole: the message, an empty result list, and the
// next search finds as before. The bound's own number of hits is listed.
TEST_F(SearchTest, TooManyHitsAreRefusedWholeAndTheSearchGoesOn) {
  // Exactly what the refusal box must read; the transcript is cleared each round so it is the only
  // box.
  const std::string tooMany = "ご案内 | 該当が多すぎます（上限 200000 件） | ok | ok | ok";
  struct Case {
    const char* name;
    std::string file;
    int rows;  // in the result list after the search; 1 when refused
  };
  // The list holds one header row, so the bound's own number of hits gives most + 1 rows. One more
  // hit is refused, and the list stays at the header.
  const int most = static_cast<int>(kMostNationalRows);
  const std::vector<Case> cases = {
      {"as many hits as the list takes", BareLines(kMostNationalRows), most + 1},
      {"one hit more", BareLines(kMostNationalRows + 1), 1},
      // A searched line's fields are taken from the first 1000 characters after each comma.
      {"hits that repeat a long town", LongTownRepeated(900, 60000), 1},
  };
  TUUbin& form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(Ubin("KEN_ALL.CSV"), c.file);
    desktop_.GetTranscript() = {};
    Search({"", "", "0"});
    EXPECT_EQ(form.VSFlexGrid1->Rows(), c.rows);
    if (c.rows == 1) {
      EXPECT_THAT(Boxes(), ElementsAre(tooMany));
    } else {
      EXPECT_THAT(Boxes(), IsEmpty());
    }
    EXPECT_EQ(form.Command1->Caption(), "検索");
    EXPECT_EQ(form.VSFlexGrid2->CellBackColor({1, 0, 1, 2}), kChosenFile) << "the national file was read";

    // The fixture file is restored and the postcode box cleared, so the follow-up search shows the
    // dialog still finds 本郷 after a refusal.
    Write(Ubin("KEN_ALL.CSV"), FixtureNationalFile());
    ASSERT_TRUE(input::Clear(*form.kzText4));
    Search({"", "", "本郷"});
    EXPECT_EQ(form.kzText4->Text(), "113-0033");
    EXPECT_EQ(form.VSFlexGrid1->Rows(), 1);
  }
}

// Under a real address-space limit (what the process holds and 96 MB more), a national file
// of 16 MB of bare lines, 2.4 million hits for "0": the search stops at its bound and says
// so, the rebuild counts the lines and refuses the file before it makes a row; neither runs
// out of memory, the result list stays empty and the old dictionary stays.
TEST_F(SearchTest, AFileOfMillionsOfHitsIsRefusedWithinAnAddressSpaceLimit) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  // (16 << 20) / 7 gives 2,396,745 lines of "0,0,0\r\n", every one a hit for "0".
  Write(Ubin("KEN_ALL.CSV"), BareLines((std::size_t{16} << 20) / 7));
  const std::vector<std::pair<std::string, std::string>> old{{"9999999", "古い辞書"}};
  WriteDictionary(old);
  TUUbin& form = Open();
  // The child first lowers its own limit to what it holds plus 96 MB. It returns false if it
  // cannot, so the test fails instead of running unbounded.
  const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(8192), 60, [&] {
    if (!test_support::LimitToHeldAnd(96)) return false;
    Search({"", "", "0"});
    // Read before the rebuild, which could refill the grid.
    const bool empty = form.VSFlexGrid1->Rows() == 1;
    desktop_.QueueInput("473016");
    desktop_.QueueAnswer(Answer::Yes);
    if (!input::Click(*form.Label7)) return false;
    std::string told;
    for (const std::string& box : Boxes()) told += box + "\n";
    Write(folder_ / "told.txt", told);
    return empty && form.VSFlexGrid1->Rows() == 1;
  });
  EXPECT_TRUE(end.passed) << end.how;
  EXPECT_EQ(Read(folder_ / "told.txt"),
            "ご案内 | 該当が多すぎます（上限 200000 件） | ok | ok | ok\n"
            "確認 123000件未満対応 | 〒辞書を作成しますか(vkrubin.dic) | yes-no-cancel | yes | yes\n"
            "確認 123000件未満対応 | Ken_all.csv を読めません | ok | ok | ok\n");
  EXPECT_EQ(Dictionary(), old);

  // With less memory left than the file's own bytes, the search is refused as one of a file
  // that cannot be read, and the program goes on.
  const test_support::ChildEnd low = test_support::RunLimited(test_support::AddressSpaceMiB(8192), 60, [&] {
    if (!test_support::LimitToHeldAnd(8)) return false;
    desktop_.GetTranscript() = {};
    Search({"", "", "0"});
    Write(folder_ / "told.txt", Boxes().empty() ? "" : Boxes().back());
    return form.VSFlexGrid1->Rows() == 1 && form.Command1->Caption() == "検索";
  });
  EXPECT_TRUE(low.passed) << low.how;
  EXPECT_THAT(Read(folder_ / "told.txt"), ::testing::StartsWith("「c:\\dvwinv5\\ubin」をexe起動フォルダにコピーが必要です | "
                                                                "郵政省の新郵便番号をセットして下さい"));
}

// --- The tools and the file list -------------------------------------------------------------------

TEST_F(TUUbinTest, TheLabelToolsWorkOnTheBoxes) {
  TUUbin& form = Open();
  ASSERT_TRUE(input::Type(*form.kzText1, "東京都千代田区丸の内1-1"));
  ASSERT_TRUE(input::Click(*form.Label10));
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "千代田区丸の内", ""}));
  EXPECT_TRUE(form.Command1->HasFocus());
  ASSERT_TRUE(input::Click(*form.Label9));
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "千代田区", "丸の内"}));
  ASSERT_TRUE(input::Click(*form.Label6));
  EXPECT_EQ(form.kzText3->Text(), "丸の");
  ASSERT_TRUE(input::Click(*form.Label5));
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "千代田", "区丸の"}));
  ASSERT_TRUE(input::Click(*form.Label4));
  EXPECT_EQ(Boxes3(), (AddressLines{"東京都", "千代田", "区丸の"})) << "three characters stay";

  SetBoxes({"埼玉県さいたま市", "大宮区大字宮町1", ""});
  ASSERT_TRUE(input::Click(*form.Label3));
  EXPECT_EQ(Boxes3(), (AddressLines{"埼玉県", "さいたま市", "大宮区宮町"}));
  form.kzText3->SetText("本郷字東3番");
  ASSERT_TRUE(input::Click(*form.Label1));
  EXPECT_EQ(form.kzText3->Text(), "本郷東");
  form.kzText3->SetText("大字本郷");
  ASSERT_TRUE(input::Click(*form.Label2));
  EXPECT_EQ(form.kzText3->Text(), "本郷");
  form.kzText3->SetText("大字本郷字東");
  ASSERT_TRUE(input::Click(*form.Label8));
  EXPECT_EQ(form.kzText3->Text(), "本郷東");
}

TEST_F(TUUbinTest, AFileRowGivesThePrefectureAndCanBeEdited) {
  TUUbin& form = Open();
  ASSERT_TRUE(form.VSFlexGrid2->OperatorPick(1, 2));
  EXPECT_EQ(form.kzText1->Text(), "") << "the national row names no prefecture";
  ASSERT_TRUE(form.VSFlexGrid2->OperatorPick(3, 1));
  EXPECT_EQ(form.kzText1->Text(), "青森県");
  ASSERT_TRUE(form.VSFlexGrid2->OperatorPick(14, 2));
  EXPECT_EQ(form.kzText1->Text(), "青森県") << "line 1 is taken already";

  ASSERT_TRUE(form.VSFlexGrid2->OperatorDoubleClick(14, 1));
  ASSERT_TRUE(form.VSFlexGrid2->OperatorType("tokyo2.csv"));
  ASSERT_TRUE(input::Click(*form.Command4));
  EXPECT_EQ(FileListRecord(14).text1, "tokyo2.csv");
}

}  // namespace
}  // namespace tarvex::postcode::testing
