// The entry panel's postcode check and search by code, and its designation and amount.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/postcode/postcode_record.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tests/support/file_bytes.h"

namespace tarvex::main_window::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The sender mark's own background colour. Cases that expect no colour change compare against it,
// for example a cancelled choice or a code from a place without a prefecture.
constexpr forms::Color kSenderDesign = forms::Rgb(192, 255, 192);
constexpr forms::Color kRecipientDesign = forms::Rgb(192, 192, 255);

// The main window on a data folder with a small postcode dictionary: places whose
// prefecture ends in each of the ways the check knows, one without a prefecture, and a
// code shared by two places.
class EntryPanelTest : public MainWindowTest {
 protected:
  // Each test gets a fresh dictionary file under ubin. The code 1980000 appears twice, so checking
  // or searching that code has to ask which place is meant.
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::create_directories(PathOf("ubin"));
    // The prefectures end in 道, 都, 県 and 府. The last record has no prefecture, which drives the
    // "no prefecture in the dictionary" case.
    const std::pair<const char*, const char*> records[] = {{"0600000", "北海道札幌市中央区"},
                                                           {"1000004", "東京都千代田区大手町"},
                                                           {"1980000", "東京都青梅市"},
                                                           {"1980000", "東京都西多摩郡奥多摩町"},
                                                           {"3600000", "埼玉県熊谷市"},
                                                           {"5300000", "大阪府大阪市北区"},
                                                           {"9990000", "ﾃｽﾄ市"}};
    // Records are encoded one after another with no separator. Each is padded to the address
    // length of the Tarvex edition, so the file is a run of fixed-size records.
    std::string bytes;
    for (const auto& [code, address] : records) {
      bytes += postcode::PostcodeRecord{code, address}.Encode(
          postcode::PostcodeRecord::AddressLength(Edition::Tarvex));
    }
    // The window reads this file as its postcode dictionary.
    // `TheWindowLetsGoOfTheDictionaryAsItUnloads` watches whether the file is held open.
    Write("ubin/vkrubin.dic", bytes);
  }

  // One address block's controls, held as references into a running window. A Block is valid only
  // until the next `Fresh()` kills that window, so each case takes a new one.
  struct Block {
    forms::KzText& postcode;
    forms::KzText& line1;
    forms::KzText& line2;
    forms::KzText& line3;
    forms::KzText& search;
    forms::Label& mark;
  };

  // The sender block uses postcode kzText1, lines kzText3 to kzText5, search box kzText22 and mark
  // Label13.
  static Block SenderOf(OKURISagawa& main) {
    return {*main.kzText1, *main.kzText3, *main.kzText4, *main.kzText5, *main.kzText22, *main.Label13};
  }
  // The recipient block uses postcode kzText9, lines kzText10 to kzText12, search box kzText23 and
  // mark Label14.
  static Block RecipientOf(OKURISagawa& main) {
    return {*main.kzText9, *main.kzText10, *main.kzText11, *main.kzText12, *main.kzText23, *main.Label14};
  }

  // The program started afresh, with nothing shown yet.
  OKURISagawa& Fresh() {
    // The old window is killed before the transcript and modal list are cleared, so nothing it
    // records leaks into the next case's counts.
    Kill();
    desktop_.GetTranscript().Clear();
    modalForms_.clear();
    return Start();
  }

  // Counts how many times a form of this name ran modally since the last clear, adding one per
  // matching name.
  int ModalRuns(const std::string& form) const {
    int runs = 0;
    for (const std::string& name : modalForms_) runs += name == form;
    return runs;
  }

  // Every modal form answers at once: `answer` leaves the mailbox's designation as the
  // dialog would, then the form unloads.
  void AnswerDialogs(std::function<void()> answer = {}) {
    // The form's name is recorded before `answer` runs and before the unload. The unload ends the
    // modal loop, so the calling code continues as if the dialog had closed.
    desktop_.SetModalLoop([this, answer](forms::Form& form) {
      modalForms_.push_back(form.Name());
      if (answer) answer();
      form.Unload();
    });
  }

  // Names of modal forms in the order they ran. `Fresh` clears it and `ModalRuns` reads it.
  std::vector<std::string> modalForms_;
};

// --- The address check ---------------------------------------------------------------------

struct CheckCase {
  // Names the case in the failure trace.
  const char* what;
  // Selects the recipient block instead of the sender block.
  bool recipient;
  const char* code;
  // Text set into the block's three address lines before the code is typed.
  const char* lines[3];
  // Expected mark caption. An empty caption means no mark was shown.
  const char* caption;
  std::optional<forms::Color> color;  // nothing: the design colour stays
};

TEST_F(EntryPanelTest, AddressCheckMarksTheAgreementOfTypedLinesWithTheDictionary) {
  const CheckCase cases[] = {
      {"whole address typed",
       false,
       "530-0000",
       {"大阪府大阪市北区梅田", "", ""},
       "◎ 大阪府大阪市北区",
       forms::Rgb(220, 255, 220)},
      {"first after prefecture and ending",
       false,
       "060-0000",
       {"札幌市中央区", "北1条西", ""},
       "〇 北海道札幌市中央区",
       forms::Rgb(180, 255, 180)},
      {"prefecture ending in 県",
       true,
       "360-0000",
       {"", "熊谷市", ""},
       "〇 埼玉県熊谷市",
       forms::Rgb(180, 255, 180)},
      {"only the first character",
       false,
       "100-0004",
       {"千代田区", "", ""},
       "△ 東京都千代田区大手町",
       forms::Rgb(255, 255, 180)},
      {"only the ending",
       true,
       "100-0004",
       {"", "", "丸の内大手町"},
       "△ 東京都千代田区大手町",
       forms::Rgb(255, 255, 180)},
      {"neither", false, "100-0004", {"港区", "", ""}, "× 東京都千代田区大手町", forms::Rgb(255, 150, 150)},
      {"not in the dictionary",
       true,
       "123-4567",
       {"港区", "", ""},
       "  (該当なし)",
       forms::Rgb(255, 220, 230)},
      {"not a code", false, "12a-bcde", {"港区", "", ""}, "  (該当なし)", forms::Rgb(255, 220, 230)},
      {"no prefecture in the dictionary", false, "999-0000", {"港区", "", ""}, "ﾃｽﾄ市", std::nullopt},
      {"blank address lines", true, "060-0000", {" ", "", "  "}, "", std::nullopt},
  };
  // Every case starts a fresh window, so one case's mark or colour cannot carry into the next.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    OKURISagawa& main = Fresh();
    const Block block = c.recipient ? RecipientOf(main) : SenderOf(main);
    // The lines are filled before the code is typed because typing the code runs the check.
    block.line1.SetText(c.lines[0]);
    block.line2.SetText(c.lines[1]);
    block.line3.SetText(c.lines[2]);
    // Typing a formatted code with an empty search box is enough to trigger the check.
    ASSERT_TRUE(forms::input::Type(block.postcode, c.code));
    EXPECT_EQ(block.mark.Caption(), c.caption);
    // With no colour expected, the mark keeps its block's design colour. The fallback follows
    // `recipient`.
    EXPECT_EQ(block.mark.BackColor(), c.color.value_or(c.recipient ? kRecipientDesign : kSenderDesign));
    // The other block's mark is never touched.
    EXPECT_EQ((c.recipient ? SenderOf(main) : RecipientOf(main)).mark.Caption(), "");
  }
}

// The checks keep the dictionary open while the window is loaded; the window lets go of
// it as it unloads.
TEST_F(EntryPanelTest, TheWindowLetsGoOfTheDictionaryAsItUnloads) {
  // This uses the recipient block: kzText9 is the postcode and kzText10 the first line.
  OKURISagawa& main = Fresh();
  main.kzText10->SetText("大阪府大阪市北区");
  ASSERT_TRUE(forms::input::Type(*main.kzText9, "530-0000"));
  EXPECT_EQ(main.Label14->Caption(), "◎ 大阪府大阪市北区");
  EXPECT_TRUE(test_support::HeldOpen(PathOf("ubin/vkrubin.dic")));
  // Command1 unloads the window, and after that the dictionary file must no longer be held open.
  ASSERT_TRUE(forms::input::Click(*main.Command1));
  ASSERT_FALSE(main.IsLoaded());
  EXPECT_FALSE(test_support::HeldOpen(PathOf("ubin/vkrubin.dic")));
}

// The sender block's first line matches the dictionary, so any missing mark comes from how the
// code was written.
TEST_F(EntryPanelTest, OnlyAFormattedCodeWithAnEmptySearchBoxIsChecked) {
  OKURISagawa& main = Fresh();
  const Block sender = SenderOf(main);
  sender.line1.SetText("札幌市中央区");
  // A code without its hyphen, or with a trailing blank, is not a formatted code, so setting it
  // shows no mark.
  for (const char* code : {"0600000", "060-0000 ", "0600000 "}) {
    sender.postcode.SetText(code);
    EXPECT_EQ(sender.mark.Caption(), "") << code;
  }
  // A code waiting in the search box holds the check back, also on a click of the mark.
  sender.search.SetText("1");
  ASSERT_TRUE(forms::input::Type(sender.postcode, "060-0000"));
  // Clicking the mark while it is empty asks for a check, but the search box still blocks it.
  ASSERT_TRUE(forms::input::Click(sender.mark));
  EXPECT_EQ(sender.mark.Caption(), "");
  sender.search.SetText("");
  ASSERT_TRUE(forms::input::Click(sender.mark));
  EXPECT_EQ(sender.mark.Caption(), "〇 北海道札幌市中央区");
  // A click on a shown mark removes it and leaves the colour; the next one checks afresh.
  sender.line1.SetText("北海道札幌市中央区");
  ASSERT_TRUE(forms::input::Click(sender.mark));
  EXPECT_EQ(sender.mark.Caption(), "");
  // Removing the mark clears its caption only. The background keeps the 〇 colour from the check
  // before.
  EXPECT_EQ(sender.mark.BackColor(), forms::Rgb(180, 255, 180));
  ASSERT_TRUE(forms::input::Click(sender.mark));
  EXPECT_EQ(sender.mark.Caption(), "◎ 北海道札幌市中央区");
}

TEST_F(EntryPanelTest, LeavingThePostcodeBoxFormatsTheTrimmedCodeAndChecksIt) {
  // Each pair is the typed text and the text shown after leaving the box. Seven characters after
  // trimming get a hyphen after the third, for example " 0600000" becomes "060-0000" and "abcdefg"
  // becomes "abc-defg". Six characters stay as typed, and a code that already has its hyphen is
  // unchanged.
  const std::pair<const char*, const char*> cases[] = {{"0600000", "060-0000"},   {" 0600000", "060-0000"},
                                                       {"0600000  ", "060-0000"}, {"abcdefg", "abc-defg"},
                                                       {"060000", "060000"},      {"060-0000", "060-0000"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    OKURISagawa& main = Fresh();
    main.kzText10->SetText("札幌市中央区");
    ASSERT_TRUE(forms::input::Type(*main.kzText9, typed));
    // Moving the focus to the next line is what formats and checks the postcode.
    ASSERT_TRUE(forms::input::Focus(*main.kzText10));
    EXPECT_EQ(main.kzText9->Text(), shown);
    // Only the formatted code runs a check. "abc-defg" has the right shape but is not in the
    // dictionary, so it gets the not-found mark. "060000" gets no mark at all.
    EXPECT_EQ(main.Label14->Caption(), std::string(shown) == "060-0000"   ? "〇 北海道札幌市中央区"
                                       : std::string(shown) == "abc-defg" ? "  (該当なし)"
                                                                          : "");
  }
}

TEST_F(EntryPanelTest, ACodeSharedByPlacesAsksOnceAndCancelMeansNoMark) {
  // Each answer is queued for one question about the shared code 198-0000.
  struct Case {
    std::vector<Answer> answers;
    const char* caption;
    forms::Color color;
  } cases[] = {
      {{Answer::Yes}, "〇 東京都青梅市", forms::Rgb(180, 255, 180)},
      {{Answer::No, Answer::Yes}, "× 東京都西多摩郡奥多摩町", forms::Rgb(255, 150, 150)},
      {{Answer::Cancel}, "", kSenderDesign},
      {{Answer::No, Answer::No}, "  (該当なし)", forms::Rgb(255, 220, 230)},
  };
  // The first line "青梅市" matches the first place after its prefecture. Yes on the first question
  // gives 〇. No then Yes takes the second place, which the line does not match, so it gives ×.
  // Cancel leaves no mark and the design colour. Two Noes count as not found.
  for (const Case& c : cases) {
    OKURISagawa& main = Fresh();
    main.kzText3->SetText("青梅市");
    for (Answer answer : c.answers) desktop_.QueueAnswer(answer);
    ASSERT_TRUE(forms::input::Type(*main.kzText1, "198-0000"));
    EXPECT_EQ(main.Label13->Caption(), c.caption);
    EXPECT_EQ(main.Label13->BackColor(), c.color);
    // No answer may be left over, so exactly as many questions were asked as answers were queued.
    EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
  }
}

// --- The search by code --------------------------------------------------------------------

TEST_F(EntryPanelTest, SearchByCodeFillsThePostcodeAndTheFirstLine) {
  // Each case lists the typed text, the answers to any place question, and the postcode, first
  // line and search box text expected afterwards. The last field says whether the not-found
  // message should appear.
  struct Case {
    const char* what;
    const char* typed;
    std::vector<Answer> answers;
    const char* postcode;
    const char* line1;
    const char* searchAfter;
    bool message;
  } cases[] = {
      {"seven digits", "0600000", {}, "060-0000", "北海道札幌市中央区", "", false},
      {"with its hyphen", "100-0004", {}, "100-0004", "東京都千代田区大手町", "", false},
      {"full-width digits", "０６０００００", {}, "060-0000", "北海道札幌市中央区", "", false},
      {"full-width hyphen", "１００－０００４", {}, "100-0004", "東京都千代田区大手町", "", false},
      {"several places, the second taken",
       "1980000",
       {Answer::No, Answer::Yes},
       "198-0000",
       "東京都西多摩郡奥多摩町",
       "",
       false},
      {"several places, cancelled", "1980000", {Answer::Cancel}, "198-0000", "typed line", "", true},
      {"several places, none taken", "1980000", {Answer::No, Answer::No}, "198-0000", "", "", true},
      {"not in the dictionary", "1234567", {}, "123-4567", "", "", true},
      {"too short", "12345", {}, "12345", "typed line", "12345", false},
      {"hyphen, too short", "12-3456", {}, "12-3456", "typed line", "12-3456", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OKURISagawa& main = Fresh();
    // The first and second lines and the mark are preset. This shows that a search writes only the
    // postcode and the first line, and never touches the mark.
    main.kzText3->SetText("typed line");
    main.kzText4->SetText("line 2");
    main.Label13->SetCaption("kept");
    for (Answer answer : c.answers) desktop_.QueueAnswer(answer);
    ASSERT_TRUE(forms::input::Type(*main.kzText22, c.typed));
    // The search runs on Enter in the search box.
    ASSERT_TRUE(forms::input::Key(*main.kzText22, 13));
    // Full-width digits and hyphens become half-width, and seven digits get their hyphen.
    // Too-short input never reaches the postcode box.
    EXPECT_EQ(main.kzText1->Text(), c.postcode);
    // A cancelled choice keeps the typed first line. When no place is taken, or the code is
    // unknown, the first line is emptied.
    EXPECT_EQ(main.kzText3->Text(), c.line1);
    EXPECT_EQ(main.kzText4->Text(), "line 2");
    EXPECT_EQ(main.kzText22->Text(), c.searchAfter);
    EXPECT_EQ(main.Label13->Caption(), "kept");
    const auto boxes = Records("box");
    // A failed search is recognised by the not-found text in the last message box of the
    // transcript.
    const bool failed = !boxes.empty() && boxes.back().find("該当が見つかりません") != std::string::npos;
    EXPECT_EQ(failed, c.message);
    // The focus moves to the first line only after a successful search, which empties the search
    // box. Too-short input stays in the search box.
    if (!c.message && *c.searchAfter == '\0') {
      EXPECT_TRUE(main.kzText3->HasFocus());
    }
    EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
  }
}

// Enter in the recipient search box fills the recipient block, leaving the sender postcode empty.
// Any other key does nothing.
TEST_F(EntryPanelTest, SearchByCodeInTheRecipientBlockAndOtherKeys) {
  OKURISagawa& main = Fresh();
  ASSERT_TRUE(forms::input::Type(*main.kzText23, "3600000"));
  ASSERT_TRUE(forms::input::Key(*main.kzText23, 9 + 100));  // any other key
  EXPECT_EQ(main.kzText9->Text(), "");
  ASSERT_TRUE(forms::input::Key(*main.kzText23, 13));
  EXPECT_EQ(main.kzText9->Text(), "360-0000");
  EXPECT_EQ(main.kzText10->Text(), "埼玉県熊谷市");
  EXPECT_TRUE(main.kzText10->HasFocus());
  EXPECT_EQ(main.kzText1->Text(), "");
}

// --- The address search dialog's answer ----------------------------------------------------

TEST_F(EntryPanelTest, TheAddressSearchAnswerIsWrittenLinesFirstAndCheckedOnce) {
  // The sender block starts with the shared code and an old first line before the address search
  // dialog is opened.
  OKURISagawa& main = Fresh();
  main.kzText1->SetText("198-0000");
  main.kzText3->SetText("old");
  desktop_.GetTranscript().Clear();  // the choice that the write of the code asked
  // The dialog answers with the same code and new lines: the check runs once, on the
  // new lines, though the postcode text did not change.
  AnswerDialogs([] {
    forms::FormMailbox& mailbox = Program::Mailbox();
    EXPECT_EQ(mailbox.Postcode, "");  // TUUbin took the block and emptied the mailbox
    mailbox.Postcode = "198-0000";
    mailbox.Address1 = "東京都";
    mailbox.Address2 = "青梅市";
    mailbox.Address3 = "";
  });
  // This is the answer to the place question asked by the single check. Taking 青梅市 with lines
  // "東京都" and "青梅市" makes a whole match, so the mark is ◎.
  desktop_.QueueAnswer(Answer::Yes);
  // Command29 opens the address search dialog TUUbin, and its answer comes back through the
  // mailbox.
  ASSERT_TRUE(forms::input::Click(*main.Command29));
  EXPECT_EQ(ModalRuns("TUUbin"), 1);
  EXPECT_EQ(main.kzText3->Text(), "東京都");
  EXPECT_EQ(main.kzText4->Text(), "青梅市");
  EXPECT_EQ(main.Label13->Caption(), "◎ 東京都青梅市");
  // Exactly one message box shows that the check ran once, even though the postcode text did not
  // change.
  EXPECT_THAT(Records("box"), SizeIs(1));
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);

  // A dialog closed without an answer changes nothing and checks nothing; a cancelled
  // choice never lands in the address lines.
  main.Label13->SetCaption("kept");
  // With no answer the mailbox stays empty, and the window leaves the block and the mark as they
  // were.
  AnswerDialogs();
  ASSERT_TRUE(forms::input::Click(*main.Command29));
  AnswerDialogs([] { Program::Mailbox().Address1 = "キャンセル"; });
  ASSERT_TRUE(forms::input::Click(*main.Command29));
  EXPECT_EQ(main.kzText3->Text(), "東京都");
  EXPECT_EQ(main.Label13->Caption(), "kept");
  // Neither empty dialog added a question, so no check ran.
  EXPECT_THAT(Records("box"), SizeIs(1));
}

// --- Designation and amount ----------------------------------------------------------------

TEST_F(EntryPanelTest, AmountRuleKeepsTheCashOnDeliveryTokenInStep) {
  // Each case gives the designation before the amount is changed, the new amount, and the
  // designation expected afterwards. A non-zero amount puts 代引 right after the "=", and zero takes
  // it out. When nothing but "=" would be left, the box is emptied: "=代引" with 0 becomes "".
  struct Case {
    const char* designation;
    const char* amount;
    const char* after;
  } cases[] = {
      {"=代引2010年03月25日帯12", "0", "=2010年03月25日帯12"},
      {"", "1500", "=代引"},
      {"=代引", "0", ""},
      {"=帯12", "1500", "=代引帯12"},
      {"=代引帯12", "2000", "=代引帯12"},
      {"=帯12", "0", "=帯12"},
      // Texts left without their "=" by other writers are never cut short.
      {"帯12", "1500", "=代引帯12"},
      {"代引帯12", "0", "=帯12"},
      {"2010年03月25日", "1500", "=代引2010年03月25日"},
      // The token is taken out wherever it stands.
      {"=帯12代引", "0", "=帯12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation + std::string(" / ") + c.amount);
    OKURISagawa& main = Fresh();
    // The amount is first set to the opposite of its final value, so the final set is a real
    // change and runs the rule.
    ASSERT_TRUE(main.kzTovel1->SetText(std::string(c.amount) == "0" ? "1" : "0"));
    main.kzText24->SetText(c.designation);
    ASSERT_TRUE(main.kzTovel1->SetText(c.amount));
    EXPECT_EQ(main.kzText24->Text(), c.after);
  }
}

TEST_F(EntryPanelTest, DesignationDialogAnswersComeBackIntoTheBox) {
  // Each case sets the designation and amount, gives the dialog's answer and any answer to the
  // amount question, then lists the expected results. An answer with 代引 asks for the amount only
  // while it is 0, and an empty reply keeps 0. The answer 白紙 empties both the box and the time
  // slot label. An empty answer, or a dialog closed without one, leaves the box as it was, with or
  // without its "=".
  struct Case {
    const char* what;
    const char* before;
    const char* amountBefore;
    std::optional<std::string> answer;  // nothing: closed without an answer
    std::optional<std::string> amountInput;
    const char* after;
    const char* amountAfter;
    const char* timeSlot;
  } cases[] = {
      {"new designation", "", "0", "帯12", std::nullopt, "=帯12", "0", "12:00-14:00"},
      {"cash on delivery asks the amount", "", "0", "代引帯12", "3000", "=代引帯12", "3000", "12:00-14:00"},
      {"cancelled amount question", "", "0", "代引帯12", "", "=代引帯12", "0", "12:00-14:00"},
      {"amount already there", "", "2000", "代引帯12", std::nullopt, "=代引帯12", "2000", "12:00-14:00"},
      {"blank", "=帯12", "0", "白紙", std::nullopt, "", "0", ""},
      {"empty answer", "=帯12", "0", "", std::nullopt, "=帯12", "0", "12:00-14:00"},
      {"closed without an answer", "=帯12", "0", std::nullopt, std::nullopt, "=帯12", "0", "12:00-14:00"},
      {"closed without an answer, no \"=\"", "帯12", "0", std::nullopt, std::nullopt, "帯12", "0",
       "12:00-14:00"},
      {"new answer to a text without \"=\"", "帯12", "0", "帯14", std::nullopt, "=帯14", "0", "14:00-16:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OKURISagawa& main = Fresh();
    ASSERT_TRUE(main.kzTovel1->SetText(c.amountBefore));
    main.kzText24->SetText(c.before);
    std::string handed;
    // The mailbox hands the dialog the box text exactly as it stands, and whatever is left in
    // Designation comes back as the answer.
    AnswerDialogs([&] {
      handed = Program::Mailbox().Designation;
      if (c.answer) Program::Mailbox().Designation = *c.answer;
    });
    // The queued input answers the amount question.
    if (c.amountInput) desktop_.QueueInput(*c.amountInput);
    main.OpenDesignationDialog();
    EXPECT_EQ(handed, c.before);
    EXPECT_EQ(main.kzText24->Text(), c.after);
    EXPECT_EQ(main.kzTovel1->Text(), c.amountAfter);
    // Only whether a time slot is shown is compared, not its text.
    EXPECT_EQ(main.Label12->Caption().empty(), std::string(c.timeSlot).empty()) << main.Label12->Caption();
    // One input record is expected exactly when an amount answer was queued, so the amount
    // question was asked only in those cases.
    EXPECT_EQ(Records("input").size(), c.amountInput ? 1u : 0u);
  }
}

// Left click on the label or a click in the box opens the Tookurijyou dialog only while the
// designation is empty. A key in the box or in the pieces box opens it only while one is set. A
// right click or double click on the label asks the clear question instead.
TEST_F(EntryPanelTest, DesignationLabelAndBoxesOpenTheDialogOnce) {
  struct Case {
    const char* what;
    const char* designation;
    std::function<void(OKURISagawa&)> act;
    int dialogs;
    int questions;
  } cases[] = {
      {"left click, empty", "", [](auto& m) { forms::input::Click(*m.Label19); }, 1, 0},
      {"left click, set", "=帯12", [](auto& m) { forms::input::Click(*m.Label19); }, 0, 0},
      {"right click, empty", "", [](auto& m) { forms::input::Click(*m.Label19, forms::kRightButton); }, 0, 1},
      {"right click, set", "=帯12", [](auto& m) { forms::input::Click(*m.Label19, forms::kRightButton); }, 0,
       1},
      {"double click, set", "=帯12", [](auto& m) { forms::input::DblClick(*m.Label19); }, 0, 1},
      {"click in the box, empty", "", [](auto& m) { forms::input::Click(*m.kzText24); }, 1, 0},
      {"key in the box, empty", "", [](auto& m) { forms::input::Key(*m.kzText24, 39); }, 0, 0},
      {"key in the box, set", "=帯12", [](auto& m) { forms::input::Key(*m.kzText24, 39); }, 1, 0},
      {"click in the pieces box, empty", "", [](auto& m) { forms::input::Click(*m.kzTovel2); }, 0, 0},
      {"click in the pieces box, set", "=帯12", [](auto& m) { forms::input::Click(*m.kzTovel2); }, 1, 0},
      {"key in the pieces box, set", "=帯12", [](auto& m) { forms::input::Key(*m.kzTovel2, 50); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OKURISagawa& main = Fresh();
    main.kzText24->SetText(c.designation);
    // Cleared again after the designation is set, so only dialogs opened by `act` are counted.
    modalForms_.clear();
    AnswerDialogs();
    // Every clear question is answered No, so the designation must come through unchanged in each
    // case.
    for (int i = 0; i < c.questions; ++i) desktop_.QueueAnswer(Answer::No);
    c.act(main);
    EXPECT_EQ(ModalRuns("Tookurijyou"), c.dialogs);
    EXPECT_EQ(Records("box").size(), static_cast<std::size_t>(c.questions));
    EXPECT_EQ(main.kzText24->Text(), c.designation);
  }
}

// A right click on the designation label asks whether to clear it. Only Yes empties the box.
TEST_F(EntryPanelTest, OnlyYesEmptiesTheDesignation) {
  for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
    OKURISagawa& main = Fresh();
    main.kzText24->SetText("=代引帯12");
    main.Label12->SetCaption("shown");
    // The answer is queued for the clear question's text.
    desktop_.QueueAnswer(answer, "指定を白紙にしますか");
    ASSERT_TRUE(forms::input::Click(*main.Label19, forms::kRightButton));
    EXPECT_EQ(main.kzText24->Text(), answer == Answer::Yes ? "" : "=代引帯12");
    // Clearing from the label empties the designation box only. The time slot label keeps its
    // caption, unlike the dialog's 白紙 answer.
    EXPECT_EQ(main.Label12->Caption(), "shown");
  }
}

}  // namespace
}  // namespace tarvex::main_window::testing
