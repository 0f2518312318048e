#include "platform/desktop/scripted_desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "platform/desktop/today.h"
#include "platform/files/lookup_memory.h"
#include "platform/program/program.h"

namespace tarvex::desktop {
namespace {

using ::testing::ElementsAre;

class ScriptedDesktopTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so desktop_ exists before scope_ installs it, and
  // scope_ uninstalls it before desktop_ is destroyed.
  ScriptedDesktopTest() : scope_(desktop_) {}
  // Puts back the edition, because the default title written for untitled boxes follows it and
  // later tests expect the usual one.
  ~ScriptedDesktopTest() override { Program::SetEdition(Edition::Tarvex); }

  ScriptedDesktop desktop_;

 private:
  ScopedDesktop scope_;
};

TEST_F(ScriptedDesktopTest, UnansweredBoxesTakeTheirDefaultButton) {
  // The default is a 1-based position among the box's buttons: 3 on YesNoCancel is Cancel, while
  // 0, or 3 on a two-button box, falls back to the first button.
  struct Case {
    Buttons buttons;
    int defaultButton;
    Answer answer;
  } cases[] = {{Buttons::Ok, 1, Answer::Ok},
               {Buttons::OkCancel, 2, Answer::Cancel},
               {Buttons::YesNo, 1, Answer::Yes},
               {Buttons::YesNo, 2, Answer::No},
               {Buttons::YesNoCancel, 3, Answer::Cancel},
               {Buttons::YesNoCancel, 0, Answer::Yes},
               {Buttons::YesNo, 3, Answer::Yes}};
  for (const Case& c : cases) {
    EXPECT_EQ(MsgBox("?", c.buttons, "t", c.defaultButton), c.answer)
        << static_cast<int>(c.buttons) << " " << c.defaultButton;
  }
  // The Answer values are pinned to these integers.
  EXPECT_EQ(static_cast<int>(Answer::Ok), 1);
  EXPECT_EQ(static_cast<int>(Answer::Cancel), 2);
  EXPECT_EQ(static_cast<int>(Answer::Yes), 6);
  EXPECT_EQ(static_cast<int>(Answer::No), 7);
}

TEST_F(ScriptedDesktopTest, QueuedAnswersAreTakenInOrderAndTranscribed) {
  desktop_.QueueAnswer(Answer::No);
  // A queued answer may carry text the box's message must start with; "「×」" matches the start of
  // the second box.
  desktop_.QueueAnswer(Answer::Yes, "「×」");
  EXPECT_EQ(MsgBox("クール伝票ですか", Buttons::YesNo, "ご確認", 1, Icon::Question), Answer::No);
  EXPECT_EQ(MsgBox("「×」の閉じる\r\r通常", Buttons::YesNoCancel, "ご案内", 3), Answer::Yes);
  EXPECT_EQ(MsgBox("ﾌﾟﾘﾝﾀ選択ｴﾗｰ"), Answer::Ok);
  // From here an untitled box gets this edition's default title in the transcript.
  Program::SetEdition(Edition::Quilmar);
  MsgBox("x\ty\\z");
  // Each box line holds: kind, icon, title, text (with CR, tab and backslash escaped as \r, \t and
  // \\), button set, default, answer, and source. The first line, for example, has a default of
  // yes, an answer of no, and the source queued.
  EXPECT_THAT(desktop_.GetTranscript().Lines(),
              ElementsAre("box\tquestion\tご確認\tクール伝票ですか\tyes-no\tyes\tno\tqueued",
                          "box\tnone\tご案内\t「×」の閉じる\\r\\r通常\tyes-no-cancel\tcancel\tyes\tqueued",
                          "box\tnone\ttarvex\tﾌﾟﾘﾝﾀ選択ｴﾗｰ\tok\tok\tok\tdefault",
                          "box\tnone\tquilmar\tx\\ty\\\\z\tok\tok\tok\tdefault"));
  // Every queued answer was used and none was refused.
  EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
  EXPECT_TRUE(desktop_.Problems().empty());
}

TEST_F(ScriptedDesktopTest, WrongQueuedAnswersAreReportedAndTheBoxTakesItsDefault) {
  std::vector<ScriptProblem> seen;
  // The handler sees each problem as it occurs. An answer that does not fit is dropped and the box
  // takes its default, here No at position 2.
  desktop_.SetProblemHandler([&](const Problem& p) { seen.push_back(p.kind); });
  desktop_.QueueAnswer(Answer::Cancel);         // a Yes/No box has no Cancel
  desktop_.QueueAnswer(Answer::Yes, "別の文");  // the text does not start so
  EXPECT_EQ(MsgBox("質問", Buttons::YesNo, "t", 2), Answer::No);
  EXPECT_EQ(MsgBox("質問", Buttons::YesNo, "t", 2), Answer::No);
  EXPECT_THAT(seen, ElementsAre(ScriptProblem::MissingButton, ScriptProblem::TextMismatch));
  EXPECT_EQ(desktop_.Problems()[0].message, "the box \"質問\" has no button cancel");
  // The second box, whose queued text did not match, is recorded as answered by default.
  EXPECT_EQ(desktop_.GetTranscript().Records()[1].fields.back(), "default");
}

TEST_F(ScriptedDesktopTest, InputBoxTellsCancelApartOnlyWhenAsked) {
  // A nullopt queues Cancel. InputBox returns "" for it, just like an empty entry, while
  // InputBoxWithCancel tells the two apart.
  desktop_.QueueInput(std::nullopt);
  desktop_.QueueInput(std::nullopt);
  desktop_.QueueInput("");
  desktop_.QueueInput("abc");
  EXPECT_EQ(InputBox("番号", "", "12"), "");  // Cancel reads as ""
  InputBoxResult cancelled = InputBoxWithCancel("番号", "入力", "12");
  InputBoxResult empty = InputBoxWithCancel("番号", "入力", "12");
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.text, "");
  EXPECT_FALSE(empty.cancelled);
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(InputBox("番号"), "abc");
  EXPECT_EQ(InputBox("番号", "入力", "既定"), "既定");  // nothing queued: OK with the default
  // Input lines hold the title (an empty title is replaced by the edition's default title), the
  // prompt, the default, the answer or CANCEL, and the source.
  EXPECT_THAT(desktop_.GetTranscript().Lines(),
              ElementsAre("input\ttarvex\t番号\t12\tCANCEL\tqueued", "input\t入力\t番号\t12\tCANCEL\tqueued",
                          "input\t入力\t番号\t12\t\tqueued", "input\ttarvex\t番号\t\tabc\tqueued",
                          "input\t入力\t番号\t既定\t既定\tdefault"));
}

TEST_F(ScriptedDesktopTest, DialogsClipboardAndBeep) {
  // The fields are title, filter, start folder and initial name. Open and Save take from one file
  // queue, so the queued nullopt becomes Save's Cancel.
  FileDialogRequest csv{"開く", "CSV|*.csv", "/data", ""};
  EXPECT_EQ(desktop_.OpenFileDialog(csv), std::nullopt);  // nothing queued: Cancel
  desktop_.QueueFile("in.csv");
  desktop_.QueueFile(std::nullopt);
  EXPECT_EQ(desktop_.OpenFileDialog(csv), "in.csv");
  EXPECT_EQ(desktop_.SaveFileDialog(csv), std::nullopt);

  PrinterDialogRequest printers{{"PDFファイル", "LBP"}, "PDFファイル"};
  // With nothing queued, the printer dialog answers the request's current printer.
  EXPECT_EQ(desktop_.PrinterDialog(printers), "PDFファイル");
  desktop_.QueuePrinter("LBP");
  desktop_.QueuePrinter(std::nullopt);
  // "Nowhere" is not among the listed printers, so it is reported as UnknownPrinter and the dialog
  // answers the current printer. "UNUSED" stays in the queue, which UnusedAnswers counts.
  desktop_.QueuePrinter("Nowhere");
  desktop_.QueuePrinter("UNUSED");
  EXPECT_EQ(desktop_.PrinterDialog(printers), "LBP");
  EXPECT_EQ(desktop_.PrinterDialog(printers), std::nullopt);
  EXPECT_EQ(desktop_.PrinterDialog(printers), "PDFファイル");
  EXPECT_EQ(desktop_.Problems().at(0).kind, ScriptProblem::UnknownPrinter);
  EXPECT_EQ(desktop_.UnusedAnswers(), 1u);

  EXPECT_FALSE(desktop_.ClipboardHasText());
  // The clipboard keeps text byte for byte, including the tab and the CR.
  desktop_.SetClipboardText("a\tb\r");
  EXPECT_EQ(desktop_.ClipboardText(), "a\tb\r");
  desktop_.ClearClipboard();
  EXPECT_FALSE(desktop_.ClipboardHasText());
  desktop_.Beep();
  EXPECT_EQ(desktop_.Beeps(), 1);
  EXPECT_THAT(desktop_.GetTranscript().Lines(),
              ElementsAre("file\topen\t開く\tCSV|*.csv\t/data\tCANCEL\tdefault",
                          "file\topen\t開く\tCSV|*.csv\t/data\tin.csv\tqueued",
                          "file\tsave\t開く\tCSV|*.csv\t/data\tCANCEL\tqueued",
                          "printer\tPDFファイル\tPDFファイル\tdefault", "printer\tPDFファイル\tLBP\tqueued",
                          "printer\tPDFファイル\tCANCEL\tqueued",
                          "printer\tPDFファイル\tPDFファイル\tdefault", "beep"));
}

// While a question or a dialog is up the operator may change files: what a run of work
// found about them is looked for again after each, on any desktop, also one that shows
// nothing, since every call passes through the desktop's own entry points.
TEST_F(ScriptedDesktopTest, EveryQuestionAndDialogForgetsWhatWasFoundAboutTheFiles) {
  // Overrides only the protected show hooks and the plain members, so the public dialog calls
  // still go through the base Desktop's entry points.
  class SilentDesktop : public Desktop {
   public:
    void Beep() override {}
    std::string ClipboardText() override { return {}; }
    bool ClipboardHasText() override { return false; }
    void SetClipboardText(std::string_view) override {}
    void ClearClipboard() override {}
    void OpenUrl(std::string_view) override {}
    void Repaint() override {}
    void Note(std::string_view) override {}
    void FormShown(forms::Form&) override {}

   protected:
    Answer ShowMessageBox(const MessageBoxRequest&) override { return Answer::Ok; }
    InputBoxResult ShowInputBox(const InputBoxRequest&) override { return {}; }
    std::optional<std::string> ShowOpenFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ShowSaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ShowPrinterDialog(const PrinterDialogRequest&) override { return {}; }
    void RunModalForm(forms::Form&) override {}
  } silent;
  struct Case {
    const char* what;
    std::function<void(Desktop&)> ask;
  };
  const Case cases[] = {
      {"a message box", [](Desktop&) { MsgBox("?"); }},
      {"an input box", [](Desktop&) { InputBox("?"); }},
      {"an Open dialog",
       [](Desktop& d) {
         d.OpenFileDialog({"開く", "CSV|*.csv", "/data", ""});
       }},
      {"a Save dialog",
       [](Desktop& d) {
         d.SaveFileDialog({"保存", "CSV|*.csv", "/data", "a.csv"});
       }},
      {"the printer dialog",
       [](Desktop& d) {
         d.PrinterDialog({{"PDFファイル"}, "PDFファイル"});
       }},
  };
  const files::LookupRun run;
  // Each desktop is installed in turn so that MsgBox and InputBox reach it. A stamp taken before
  // each question must be stale after it.
  for (Desktop* desktop : std::initializer_list<Desktop*>{&desktop_, &silent}) {
    const ScopedDesktop installed(*desktop);
    for (const Case& c : cases) {
      files::LookupStamp found;
      found.Stamp();
      c.ask(*desktop);
      EXPECT_FALSE(found.Fresh()) << c.what << (desktop == &silent ? " (silent desktop)" : "");
    }
  }
  // Beep and OpenUrl ask nothing, so this stamp stays fresh.
  files::LookupStamp found;
  found.Stamp();
  desktop_.Beep();
  desktop_.OpenUrl("https://example.com/");
  EXPECT_TRUE(found.Fresh()) << "nothing asked";
}

// An opener that fails has the operator told where the file is, under "ご案内".
TEST_F(ScriptedDesktopTest, AFailingOpenerIsTold) {
  desktop_.OpenUrl("/data/自由レイアウト/0001 a.xlsx");
  // After this point each OpenUrl is still transcribed, and it is followed by an OK box whose text
  // ends with the path.
  desktop_.SetOpenerFails(true);
  desktop_.OpenUrl("/data/自由レイアウト/0002 a.xlsx");
  EXPECT_THAT(
      desktop_.GetTranscript().Lines(),
      ElementsAre("url\t/data/自由レイアウト/0001 a.xlsx", "url\t/data/自由レイアウト/0002 a.xlsx",
                  "box\tnone\tご案内\tファイルを開けるプログラムがありません\\r\\r/data/自由レイアウト/0002 "
                  "a.xlsx\tok\tok\tok\tdefault"));
}

TEST(TodayTest, SetDateWinsOverTheClock) {
  // A set date overrides the clock. After clearing it, the check assumes the system clock reads
  // 2024 or later.
  Program::SetToday(desktop::Date{2019, 4, 30});
  EXPECT_EQ(Program::Today(), (desktop::Date{2019, 4, 30}));
  Program::SetToday(std::nullopt);
  EXPECT_GE(Program::Today().year, 2024);
}

}  // namespace
}  // namespace tarvex::desktop
