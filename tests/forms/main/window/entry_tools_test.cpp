// The entry panel's tools: block operations, item lines and skip marks, the switches,
// the temporary save and recall, and the online shipping-service CSV.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/postcode/rebuild.h"
#include "platform/forms/operator_input.h"
#include "tests/forms/main/window/main_window_fixture.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::main_window::testing {
namespace {

using ::testing::HasSubstr;

// Scenario scripts, their data folder and expected files, under the test data root.
const fs::path kScenarios = fs::path(TARVEX_TEST_DATA) / "scenarios";

// The scenarios' data folder with the postcode dictionary built from its national file.
class EntryToolsTest : public MainWindowTest {
 protected:
  // The shared scenario data is copied in and the dictionary is built from its national postcode
  // file. If the build fails, the test stops with the build's error text.
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::copy(kScenarios / "data", folder_, fs::copy_options::recursive);
    const postcode::RebuildResult built =
        postcode::RebuildDictionary(PathOf("ubin/Ken_all.csv"), PathOf("ubin/vkrubin.dic"), Edition::Tarvex);
    ASSERT_EQ(built.status, postcode::RebuildStatus::Done) << built.error;
  }

  // Runs scenarios/<script> through the player; every check must hold. The transcript.
  std::string Play(const std::string& script) { return PlayScript(folder_, kScenarios, script).transcript; }

  // The message-box record of the transcript for a question and its answer.
  static std::string Box(const std::string& title, const std::string& text, const std::string& buttons,
                         const std::string& answer) {
    // One message-box line of the transcript, ending in a newline. Only the title, text, button
    // set and answer differ between calls.
    return "box\tnone\t" + title + "\t" + text + "\t" + buttons + "\tyes\t" + answer + "\tqueued\n";
  }

  std::string Fixture(const std::string& name) const {
    return test_support::ReadBytes(kScenarios / "expected" / name);
  }
};

// --- Scenarios ------------------------------------------------------------------------------

TEST_F(EntryToolsTest, CopyMoveExchangeAndClearOfTheAddressBlocks) {
  // The copy is declined and the exchange is accepted. The clear of the recipient block is
  // cancelled with a three-button question.
  const std::string transcript = Play("block_copy_move.play");
  EXPECT_THAT(transcript, HasSubstr(Box("確認", "ｺﾋﾟｰ→ を実行しますか", "yes-no", "no")));
  EXPECT_THAT(transcript, HasSubstr(Box("確認", "⇔ 左右入替 を実行しますか", "yes-no", "yes")));
  EXPECT_THAT(transcript, HasSubstr(Box("確認", "お届け先/荷受人のデータを全て白紙にしますか",
                                        "yes-no-cancel", "cancel")));
}

TEST_F(EntryToolsTest, ClearAllAndTheSwitches) {
  EXPECT_THAT(Play("clear_all.play"),
              HasSubstr(Box("確認", "全てのデータを消しますか", "yes-no-cancel", "yes")));
  // Any failure in this script shows only through its own checks in the player.
  Play("entry_options.play");
}

TEST_F(EntryToolsTest, ItemLinesRotateAndSplitUnderTheirSkipMarks) {
  Play("item_lines.play");
}

TEST_F(EntryToolsTest, TemporarySaveAndRecallThroughOkriVkr) {
  Play("temporary_save.play");
}

TEST_F(EntryToolsTest, OnlineCsvNewAndAppended) {
  const std::string transcript = Play("online_csv.play");
  const std::string file = (folder_ / "送りＣＳＶ.csv").string();
  // This title has a full-width blank and the append title below has a half-width one. The "\\r"
  // matches line breaks as the transcript writes them.
  EXPECT_THAT(transcript,
              HasSubstr(Box("ご案内　現在の内容を表示しています",
                            "ＣＳＶで新規に処理しますか\\r\\r保存名 = " + file, "yes-no-cancel", "yes")));
  EXPECT_THAT(transcript,
              HasSubstr(Box("ご案内 現在の内容を表示しています",
                            "ＣＳＶに追記処理しますか\\r\\r保存名 = " + file, "yes-no-cancel", "no")));
}

// --- Item lines ---------------------------------------------------------------------------

TEST_F(EntryToolsTest, SplitTakesOneFilledLineOfTheFirstFourApartAtHalfWidthBlanks) {
  using Lines = std::array<std::string, 5>;
  const struct {
    const char* what;
    Lines before;
    Lines after;
  } cases[] = {
      {"two words", {"品名A 品名B", "", "", "", ""}, {"", "品名A ", "品名B ", "", ""}},
      {"four words, a run of blanks", {"", "", "a  b c d ", "", ""}, {"a ", "b ", "c ", "d ", ""}},
      {"three words on line 4", {"", "", "", " x y z", ""}, {"", "x ", "y ", "z ", ""}},
      {"full-width blanks only", {"品名A　品名B", "", "", "", ""}, {"", "品名A　品名B ", "", "", ""}},
      {"five words", {"a b c d e", "", "", "", ""}, {"a b c d e", "", "", "", ""}},
      {"two lines filled", {"a b", "c", "", "", ""}, {"a b", "c", "", "", ""}},
      {"blank lines only", {" ", "  ", "", "", "x y"}, {" ", "  ", "", "", "x y"}},
      {"only line 5", {"", "", "", "", "a b"}, {"", "", "", "", "a b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Kill();
    OKURISagawa& main = Start();
    forms::KzText* const lines[] = {&*main.kzText16, &*main.kzText17, &*main.kzText18, &*main.kzText19,
                                    &*main.kzText20};
    for (int i = 0; i < 5; ++i) lines[i]->SetText(c.before[i]);
    // The sixth line is outside the split and must keep its text.
    main.kzText21->SetText("six");
    ASSERT_TRUE(forms::input::Click(*main.Command35));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i]->Text(), c.after[i]) << "line " << i + 1;
    EXPECT_EQ(main.kzText21->Text(), "six");
  }
}

TEST_F(EntryToolsTest, SkipMarkOfAnyOtherColourBecomesTheMarkAndDropOnTheNoticeFrameKeepsNoneOrOption3) {
  OKURISagawa& main = Start();
  // Any colour other than the skip-mark colour is replaced by the mark colour on a double click.
  main.kzText18->SetBackColor(forms::Rgb(1, 2, 3));
  ASSERT_TRUE(forms::input::DblClick(*main.kzText18));
  EXPECT_EQ(main.kzText18->BackColor(), forms::Rgb(255, 192, 192));

  for (forms::OptionButton* chosen : {&*main.Option1, &*main.Option2, &*main.Option3}) {
    chosen->SetValue(true);
    // After a drop on the notice frame, Option1 and Option2 are always off. Option3 stays on only
    // if it was the chosen one.
    main.Frame4_DragDrop();
    EXPECT_FALSE(main.Option1->Value());
    EXPECT_FALSE(main.Option2->Value());
    EXPECT_EQ(main.Option3->Value(), chosen == &*main.Option3);
  }
}

// --- Temporary save -------------------------------------------------------------------------

TEST_F(EntryToolsTest, TemporarySaveCutsLongTextsAndKeepsRecordsPastTheFiftieth) {
  // 52 records of 200 bytes, two more than the save writes, so the test can check what lies past
  // the fiftieth.
  std::string old(52 * 200, 'z');
  Write("okri.vkr", old);
  OKURISagawa& main = Start();
  // 99 two-byte characters and one more that no longer fits: cut at the character.
  const std::string longLine = std::string(1, 'a') + [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "品";
    return s;
  }();
  main.kzText10->SetText(longLine);
  ASSERT_TRUE(forms::input::Click(*main.Command3));
  const std::string saved = Read("okri.vkr");
  // The file keeps its length: 50 records are rewritten in place and records 51 and 52 stay 'z'.
  ASSERT_EQ(saved.size(), old.size());
  EXPECT_EQ(saved.substr(50 * 200), old.substr(50 * 200));
  // Record 10, at offset 9 × 200, holds kzText10.
  EXPECT_EQ(saved.substr(9 * 200, 200), text::EncodeCp932(longLine.substr(0, 1 + 99 * 3)) + " ");
  EXPECT_EQ(saved.substr(200, 200), std::string(200, ' '));
  // Records 25 to 50 are blank in a fresh window.
  EXPECT_EQ(saved.substr(24 * 200, 26 * 200), std::string(26 * 200, ' '));
  // After the save, the focus goes to the designation box.
  EXPECT_TRUE(main.kzText24->HasFocus());

  main.kzText10->SetText("");
  ASSERT_TRUE(forms::input::Click(*main.Command6));
  // Recall brings back the cut text, not the typed one.
  EXPECT_EQ(main.kzText10->Text(), longLine.substr(0, 1 + 99 * 3));
}

TEST_F(EntryToolsTest, RecallReadsNulsAsBlanksAndNothingFromAMissingOrShortFile) {
  OKURISagawa& main = Start();
  main.kzText3->SetText("kept");
  main.Label13->SetCaption("mark");
  // With no file, recall creates an empty file, reads nothing and leaves kzText3, but still clears
  // the sender mark.
  ASSERT_TRUE(forms::input::Click(*main.Command6));
  EXPECT_TRUE(fs::exists(PathOf("okri.vkr")));
  EXPECT_EQ(Read("okri.vkr"), "");
  EXPECT_EQ(main.kzText3->Text(), "kept");
  EXPECT_EQ(main.Label13->Caption(), "");

  // A file shorter than one 200-byte record is not read.
  Write("okri.vkr", std::string(199, 'x'));
  ASSERT_TRUE(forms::input::Click(*main.Command6));
  EXPECT_EQ(main.kzText3->Text(), "kept");

  // Record 3: "ab" then NULs. The read leaves the file as it was.
  std::string bytes(30 * 200, ' ');
  // Record 3 at offset 400 feeds kzText3. The NULs read as blanks and do not show in the recalled
  // text.
  bytes.replace(400, 200, std::string("ab") + std::string(198, '\0'));
  Write("okri.vkr", bytes);
  ASSERT_TRUE(forms::input::Click(*main.Command6));
  EXPECT_EQ(main.kzText3->Text(), "ab");
  EXPECT_EQ(Read("okri.vkr"), bytes);
}

TEST_F(EntryToolsTest, TemporarySaveThatCannotWriteSaysSo) {
  // A folder under the save file's name makes writing it fail.
  fs::create_directory(PathOf("okri.vkr"));
  OKURISagawa& main = Start();
  main.kzText3->SetText("kept");
  ASSERT_TRUE(forms::input::Click(*main.Command3));
  const std::vector<std::string> boxes = Records("box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], HasSubstr("ご案内 | 一時保存できませんでした\r\r"));
  EXPECT_THAT(boxes[0], HasSubstr("okri.vkr"));
  EXPECT_EQ(main.kzText3->Text(), "kept");
}

// --- Online CSV -----------------------------------------------------------------------------

// The fields of the shipment's CSV line, the line ending taken off.
std::vector<std::string> CsvFields(OKURISagawa& main, bool appending) {
  // The line must end in a comma and CRLF. Only the CRLF is cut, so every field, the last
  // included, is followed by a comma and the loop collects each one.
  std::string line = main.OnlineCsvLine(appending);
  EXPECT_TRUE(line.ends_with(",\r\n"));
  line.resize(line.size() - 2);
  std::vector<std::string> fields;
  for (std::size_t start = 0, comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(line.substr(start, comma - start));
  return fields;
}

// The designation's date, time slot and service type become label/value pairs in fields 27 to 32,
// with " " for each missing part. The date takes full-width digits but not a two-digit year.
// Commas inside the type's digits are dropped, and the amount field holds the amount only when 代引
// is present.
TEST_F(EntryToolsTest, OnlineCsvReadsTheDesignationPairsAndKeepsTheLineWhole) {
  const struct {
    const char* designation;
    const char* amountField;
    std::array<const char*, 6> pairs;
  } cases[] = {
      {"=代引2010年03月25日帯12種001A数(3)",
       "5000",
       {"★配達指定日", "20100325", "★配達時間帯指定", "12", "★便種", "001"}},
      {"=2010年0３月2５日", " ", {"★配達指定日", "20100325", " ", " ", " ", " "}},
      {"2010年03月25日", " ", {"★配達指定日", "20100325", " ", " ", " ", " "}},
      {"=10年03月25日帯1", " ", {" ", " ", "★配達時間帯指定", "1", " ", " "}},
      {"=年種１,2", " ", {" ", " ", " ", " ", "★便種", "12"}},
      {"", " ", {" ", " ", " ", " ", " ", " "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.designation);
    Kill();
    OKURISagawa& main = Start();
    main.kzTovel1->SetText("5000");
    main.kzText24->SetText(c.designation);
    // Line breaks and commas in typed text must not split the line. Fields 8 and 12 show them
    // dropped or turned full-width.
    main.kzText8->SetText("03\r\n1234,5");
    main.kzText11->SetText("a,b\rc");
    main.kzText21->SetText("six");
    const std::vector<std::string> fields = CsvFields(main, false);
    ASSERT_EQ(fields.size(), 49u);  // the fiftieth follows the last comma
    EXPECT_EQ(fields[7], "0312345");
    EXPECT_EQ(fields[11], "ａ，ｂｃ");
    EXPECT_EQ(fields[22], "★金額(税込)");
    EXPECT_EQ(fields[23], c.amountField);
    EXPECT_EQ(fields[25], "1");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fields[26 + i], c.pairs[i]) << "field " << 27 + i;
    for (std::size_t i = 32; i < fields.size(); ++i) EXPECT_EQ(fields[i], "") << "field " << i + 1;
  }
}

TEST_F(EntryToolsTest, OnlineCsvThatCannotBeWrittenSaysSoAndAppendCreatesAMissingFile) {
  OKURISagawa& main = Start();
  // Appending with no CSV file creates one holding just this line, encoded as CP932.
  const std::string line = text::EncodeCp932(main.OnlineCsvLine(true));
  desktop_.QueueAnswer(desktop::Answer::Yes);
  ASSERT_TRUE(forms::input::Click(*main.Command32));
  EXPECT_EQ(Read("送りＣＳＶ.csv"), line);

  fs::remove(PathOf("送りＣＳＶ.csv"));
  // A folder in the CSV's place makes both the new write (Command34) and the append (Command32)
  // fail. Each shows its question, then an error box with an OK button, and the folder is left in
  // place.
  fs::create_directory(PathOf("送りＣＳＶ.csv"));
  for (forms::CommandButton* button : {&*main.Command34, &*main.Command32}) {
    desktop_.GetTranscript().Clear();
    desktop_.QueueAnswer(desktop::Answer::Yes);
    ASSERT_TRUE(forms::input::Click(*button));
    const std::vector<std::string> boxes = Records("box");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_THAT(boxes[1], HasSubstr("ご案内 | ＣＳＶを書き込めませんでした\r\r" +
                                    (folder_ / "送りＣＳＶ.csv").string() + " | ok"));
  }
  EXPECT_TRUE(fs::is_directory(PathOf("送りＣＳＶ.csv")));
}

}  // namespace
}  // namespace tarvex::main_window::testing
