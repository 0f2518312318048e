// quilmar's own main window beside tarvex's: the controls each edition shows, and the
// operator's scripts of scenarios/quilmar run in both editions where they differ.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/forms/main/window/main_window_fixture.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kScripts = fs::path(TARVEX_TEST_DATA) / "scenarios" / "quilmar";

class QuilmarWindowTest : public MainWindowTest {
 protected:
  play::Outcome Play(const std::string& script, Edition edition) { return PlayAs(edition, kScripts, script); }

  // Three shipments, the first with a kana reading; two batch rows; settings of tarvex with
  // records that quilmar does not keep.
  void WriteFixture() const {
    // The shipment list gets three rows built by ListLine from column-number/text pairs: column 4
    // of the first holds its kana reading and column 21 a recipient.
    Write("TOOKRIDD.vkr", ListLine({{1, "Sender A"}, {4, "ｶﾅ"}, {21, "Recipient A"}}) +
                              ListLine({{1, "Sender B"}}) + ListLine({{1, "Sender C"}}));
    Write("TOOKRIDD9.vkr", ListLine({{1, "Batch 1"}}) + ListLine({{1, "Batch 2"}}));
    // Records 201 and 204 lie past what quilmar keeps; FilesOfStartAndStop checks that the bytes
    // of records 201 to 204 survive a quilmar session unchanged.
    Write("okriichi.vkr", SettingsBytes({{3, "12"}, {34, "12"}, {35, "-3"}, {201, "ABC"}, {204, "XYZ"}}));
  }
};

// Each case names a control and whether it is visible in tarvex and in quilmar. Both false means
// hidden in both editions, as VSFlexGrid11 is until the CSV view shows it; Command59 is the one
// shown in quilmar alone.
TEST_F(QuilmarWindowTest, ControlsShownPerEdition) {
  struct Case {
    const char* name;
    bool tarvex;
    bool quilmar;
  };
  const Case cases[] = {
      {"Check5", true, false},     {"Command53", false, false}, {"Command56", false, false},
      {"VSFlexGrid9", false, false}, {"VSFlexGrid10", false, false}, {"Command54", true, false},
      {"Frame4", true, false},     {"Option1", true, false},    {"Option3", true, false},
      {"kzText2", true, false},    {"kzText29", true, false},   {"Label39", true, false},
      {"Command55", true, false},  {"Command5", true, false},   {"Command57", true, false},
      {"Command58", true, false},  {"Command4", true, false},   {"Command7", true, false},
      {"Command9", true, false},   {"Command18", true, false},  {"Command21", true, false},
      {"Command33", true, false},  {"kzNumber31", true, false}, {"kzNumber36", true, false},
      {"kzNumber40", true, false}, {"Label2", true, false},     {"Label40", true, false},
      {"Label9", true, true},      {"Label10", true, true},     {"kzNumber29", true, true},
      {"kzNumber30", true, true},  {"Command8", true, true},    {"Command52", true, true},
      {"Command19", true, true},   {"Command23", true, true},   {"Command20", true, true},
      {"VSFlexGrid1", true, true}, {"VSFlexGrid2", true, true}, {"kzText22", true, true},
      {"VSFlexGrid11", false, false}, {"Command59", false, true},
  };
  // Kill ends the first window before SetEdition switches, so the second Start builds its window
  // under the other edition.
  for (const Edition edition : {Edition::Tarvex, Edition::Quilmar}) {
    Program::SetEdition(edition);
    OKURISagawa& main = Start();
    for (const Case& c : cases) {
      // FindControl's result is dereferenced at once: every name in the table has to exist in both
      // editions.
      EXPECT_EQ(main.FindControl(c.name)->Visible(), edition == Edition::Tarvex ? c.tarvex : c.quilmar)
          << c.name << (edition == Edition::Tarvex ? " tarvex" : " quilmar");
    }
    Kill();
  }
}

// Every control quilmar lacks, and the captions of its missing offset boxes, are hidden;
// none of them keeps a handler.
TEST_F(QuilmarWindowTest, QuilmarHidesExactlyWhatItLacks) {
  Program::SetEdition(Edition::Quilmar);
  OKURISagawa& main = Start();
  std::set<std::string> hidden;
  // Every control not visible is collected and must keep none of Click, MouseUp or KeyUp.
  // Comparing the whole set below makes the list exact: a control newly hidden or newly shown
  // fails.
  for (const forms::Control* control : main.Controls()) {
    if (control->Visible()) continue;
    hidden.insert(control->Name());
    EXPECT_FALSE(control->Click || control->MouseUp || control->KeyUp) << control->Name();
  }
  EXPECT_EQ(hidden, (std::set<std::string>{
                        "Check5",     "Command4",   "Command5",   "Command7",     "Command9",    "Command18",
                        "Command21",  "Command33",  "Command53",  "Command54",    "Command55",   "Command56",
                        "Command57",  "Command58",  "Frame4",     "Option1",      "Option2",     "Option3",
                        "kzText2",    "kzText29",   "Label2",     "Label22",      "Label23",     "Label26",
                        "Label27",    "Label31",    "Label32",    "Label38",      "Label39",     "Label40",
                        "kzNumber31", "kzNumber32", "kzNumber33", "kzNumber34",   "kzNumber35",  "kzNumber36",
                        "kzNumber37", "kzNumber38", "kzNumber39", "kzNumber40",   "VSFlexGrid3", "VSFlexGrid4",
                        "VSFlexGrid5", "VSFlexGrid6", "VSFlexGrid8", "VSFlexGrid9", "VSFlexGrid10", "VSFlexGrid11"}));
  // Label10 stays visible in quilmar yet must have no Click; Label19 must have none of Click,
  // DblClick or MouseUp.
  EXPECT_FALSE(main.Label10->Click);
  EXPECT_FALSE(main.Label19->Click || main.Label19->DblClick || main.Label19->MouseUp);
}

TEST_F(QuilmarWindowTest, WindowTextsAndMissingControls) {
  Play("window.play", Edition::Quilmar);
  Play("window_tarvex.play", Edition::Tarvex);
  // paste.play is run through play::Play itself rather than Play so its exit code can be checked.
  // It must end in kScriptError, and the transcript is printed when it does not.
  play::Options options;
  options.edition = Edition::Quilmar;
  options.data = folder_;
  options.out = folder_ / "out";
  const play::Outcome outcome =
      play::Play(options, test_support::ReadBytes(kScripts / "paste.play"), kScripts, StartProgram);
  EXPECT_EQ(outcome.exitCode, play::kScriptError) << outcome.transcript;
}

TEST_F(QuilmarWindowTest, FilesOfStartAndStop) {
  WriteFixture();
  // The batch list and settings bytes are read before the session so that they can be compared
  // after it.
  const std::string batch = Read("TOOKRIDD9.vkr");
  const std::string before = Read("okriichi.vkr");
  Play("files.play", Edition::Quilmar);

  const std::string after = Read("okriichi.vkr");
  // With 20-byte settings records (see 200u * 20 below), 4080 bytes are 204 records. Offset 40 is
  // record 3, set to "567" by the script. Offsets 660 to 700 are records 34 and 35, and 4000 to
  // 4080 are records 201 to 204, all left as written.
  ASSERT_EQ(after.size(), 4080u);
  EXPECT_EQ(after.substr(40, 20), "567" + std::string(17, ' '));
  EXPECT_EQ(after.substr(660, 40), before.substr(660, 40));
  EXPECT_EQ(after.substr(4000, 80), before.substr(4000, 80));
  EXPECT_EQ(Read("TOOKRIDD9.vkr"), batch);
  const std::string list = Read("TOOKRIDD.vkr");

  // Closing must show no message box, must write okridatast.vkr and an okuril.lan of 20 spaces,
  // and must leave the list and settings as the first session saved them.
  const play::Outcome close = Play("files_close.play", Edition::Quilmar);
  EXPECT_THAT(close.transcript, Not(HasSubstr("box\t")));
  EXPECT_TRUE(fs::exists(PathOf("okridatast.vkr")));
  EXPECT_EQ(Read("okuril.lan"), std::string(20, ' '));
  EXPECT_EQ(Read("TOOKRIDD.vkr"), list);
  EXPECT_EQ(Read("okriichi.vkr"), after);

  Play("files_tarvex.play", Edition::Tarvex);
}

TEST_F(QuilmarWindowTest, EmptyFolderGetsNoBatchListFile) {
  // Closing in an empty folder creates neither list file but still writes 200 settings records of
  // 20 bytes, 4000 bytes in all.
  Play("close_empty.play", Edition::Quilmar);
  EXPECT_FALSE(fs::exists(PathOf("TOOKRIDD9.vkr")));
  EXPECT_FALSE(fs::exists(PathOf("TOOKRIDD.vkr")));
  EXPECT_EQ(fs::file_size(PathOf("okriichi.vkr")), 200u * 20);
}

TEST_F(QuilmarWindowTest, RowCommands) {
  // The empty-list scripts run before any fixture exists. WriteFixture is then repeated before the
  // tarvex run, so that edition starts from the same files and not from what quilmar's session
  // saved.
  Play("rows_empty.play", Edition::Quilmar);
  Play("rows_empty_tarvex.play", Edition::Tarvex);
  WriteFixture();
  Play("rows.play", Edition::Quilmar);
  WriteFixture();
  Play("rows_tarvex.play", Edition::Tarvex);
}

TEST_F(QuilmarWindowTest, ListEvents) {
  WriteFixture();
  const play::Outcome outcome = Play("list_events.play", Edition::Quilmar);
  // No transcript record of kind input may appear: quilmar's list events open no input box.
  EXPECT_THAT(outcome.transcript, Not(HasSubstr("input\t")));
  Play("list_events_tarvex.play", Edition::Tarvex);
}

TEST_F(QuilmarWindowTest, CarrierButtonsAndCodes) {
  const play::Outcome outcome = Play("buttons.play", Edition::Quilmar);
  // quilmar's buttons must never reach a form that is not built.
  EXPECT_THAT(outcome.transcript, Not(HasSubstr("form not built")));
  Play("buttons_tarvex.play", Edition::Tarvex);
}

}  // namespace
}  // namespace tarvex::main_window::testing
