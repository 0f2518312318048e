// The Qt desktop with the player's test forms: bindings both ways, and one scenario run
// by the player and by hand through the widgets, which must leave equal transcripts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <functional>
#include <sstream>

#include "gui/scale.h"
#include "platform/desktop/today.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/kz_number.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "tests/gui/gui_fixture.h"
#include "tests/tools/tarvex-play/play_forms.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::gui::testing {
namespace {

using play::testing::RegisterPlayForms;

// Finds a control by name and casts it to the expected kind. A kind that does not match throws
// std::bad_cast, and the name must exist on the form.
template <class T>
T& Control(forms::Form& form, std::string_view name) {
  return dynamic_cast<T&>(*form.FindControl(name));
}

// The notes written since `from`.
std::vector<std::string> NotesFrom(const std::vector<std::string>& lines, std::size_t from) {
  // from is clamped to the size, so a start past the end gives an empty list. For example, five
  // lines with a start of 7 give {}.
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
}

// Each program-side setter shows in its widget at once. Grid rows are the exception: they wait for
// the event loop.
TEST(QtDesktop, ProgramWritesShowInTheWidgets) {
  DesktopRun run(RegisterPlayForms);
  FormView& view = run.ShowMain();
  forms::Form& main = run.Main();

  Control<forms::KzText>(main, "Text1").SetText("abc");
  EXPECT_EQ(static_cast<QLineEdit*>(view.WidgetOf("Text1"))->text(), "abc");
  Control<forms::KzNumber>(main, "Number1").SetValue(12);
  EXPECT_EQ(static_cast<QLineEdit*>(view.WidgetOf("Number1"))->text(), "12");

  auto* check = static_cast<QCheckBox*>(view.WidgetOf("Check1"));
  Control<forms::CheckBox>(main, "Check1").SetValue(1);
  EXPECT_EQ(check->checkState(), Qt::Checked);
  Control<forms::CheckBox>(main, "Check1").SetValue(2);
  // Value 2 is a check box's third state, and the widget shows it as partially checked.
  EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);

  Control<forms::OptionButton>(main, "Option2").SetValue(true);
  EXPECT_TRUE(static_cast<QRadioButton*>(view.WidgetOf("Option2"))->isChecked());
  EXPECT_FALSE(static_cast<QRadioButton*>(view.WidgetOf("Option1"))->isChecked());

  auto& label = Control<forms::Label>(main, "Label1");
  label.SetCaption("新しい&&見出し");
  // A doubled ampersand in the caption comes out as one literal & in the label.
  EXPECT_EQ(static_cast<QLabel*>(view.WidgetOf("Label1"))->text(), QStringLiteral("新しい&見出し"));
  EXPECT_EQ(view.WidgetOf("Label1")->geometry(),
            QRect(ToPixels(120), ToPixels(240), ToPixels(1200), ToPixels(300)));
  label.Move(1500, 30, 600, 450);
  EXPECT_EQ(view.WidgetOf("Label1")->geometry(),
            QRect(ToPixels(1500), ToPixels(30), ToPixels(600), ToPixels(450)));

  // isVisibleTo(&view) judges visibility relative to the form view, whether or not the window is
  // on screen yet.
  EXPECT_FALSE(view.WidgetOf("Hidden1")->isVisibleTo(&view));
  EXPECT_FALSE(view.WidgetOf("Disabled1")->isEnabled());
  Control<forms::CommandButton>(main, "Disabled1").SetEnabled(true);
  EXPECT_TRUE(view.WidgetOf("Disabled1")->isEnabled());
  Control<forms::CommandButton>(main, "Hidden1").SetVisible(true);
  EXPECT_TRUE(view.WidgetOf("Hidden1")->isVisibleTo(&view));

  Control<forms::KzText>(main, "Text1").SetBackColor(forms::Rgb(255, 255, 0));
  // The back colour lands in the Base role, the one a line edit fills its field with.
  EXPECT_EQ(view.WidgetOf("Text1")->palette().color(QPalette::Base), QColor(255, 255, 0));

  auto& grid = Control<grid::GridControl>(main, "Grid1");
  auto* table = static_cast<QTableView*>(view.WidgetOf("Grid1"));
  grid.SetTextMatrix(2, 1, "新");
  EXPECT_EQ(GridIndex(*table, 2, 1).data().toString(), QStringLiteral("新"));
  grid.SetColWidth(1, 1500);
  EXPECT_EQ(table->columnWidth(1), ToPixels(1500));
  // The rows follow from the event loop: the table holds the data rows, the fixed row
  // standing in the header above them.
  grid.SetRows(6);
  QApplication::processEvents();
  EXPECT_EQ(table->model()->rowCount(), 5);

  main.SetCaption("別の題");
  EXPECT_EQ(view.windowTitle(), QStringLiteral("別の題"));
  // The print control shows its preview.
  ASSERT_NE(view.WidgetOf("VSPrinter1"), nullptr);
  // The print control's preview widget is a QScrollArea.
  EXPECT_NE(dynamic_cast<QScrollArea*>(view.WidgetOf("VSPrinter1")), nullptr);
}

// Clicks, Tab, Backtab and a program's SetFocus move the form's active control and Qt's focus
// widget together.
TEST(QtDesktop, FocusFollowsTheModelAndTabGoesThroughIt) {
  DesktopRun run(RegisterPlayForms);
  FormView& view = run.ShowMain();
  forms::Form& main = run.Main();
  QWidget* text = view.WidgetOf("Text1");
  Click(*text);
  EXPECT_EQ(main.ActiveControl()->Name(), "Text1");
  EXPECT_EQ(QApplication::focusWidget(), text);
  QTest::keyClick(text, Qt::Key_Tab);
  // The next control is taken from the model, so the test holds whatever the form's tab order is.
  const std::string next = main.ActiveControl()->Name();
  EXPECT_NE(next, "Text1");
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf(next));
  QTest::keyClick(view.WidgetOf(next), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(main.ActiveControl()->Name(), "Text1");
  EXPECT_EQ(QApplication::focusWidget(), text);
  // A program's SetFocus moves the widget's focus too.
  Control<forms::CheckBox>(main, "Check1").SetFocus();
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf("Check1"));
}

// Tab and Shift+Tab reach a box with its text selected, so that keys and an input method's
// text replace it; a click places the caret where it lands.
TEST(QtDesktop, TabSelectsTheTextOfTheBoxItReachesAndAClickPlacesTheCaret) {
  DesktopRun run(RegisterPlayForms);
  FormView& view = run.ShowMain();
  forms::Form& main = run.Main();
  auto& text = Control<forms::KzText>(main, "Text1");
  auto& number = Control<forms::KzNumber>(main, "Number1");
  text.SetText("4大阪府");
  number.SetValue(12);
  auto* textEdit = static_cast<QLineEdit*>(view.WidgetOf("Text1"));
  auto* numberEdit = static_cast<QLineEdit*>(view.WidgetOf("Number1"));
  Click(*textEdit);
  QTest::keyClick(textEdit, Qt::Key_Tab);
  // The test stops here if Tab did not reach Number1, because the keys that follow go to
  // numberEdit.
  ASSERT_EQ(main.ActiveControl(), &number);
  EXPECT_EQ(numberEdit->selectedText(), QStringLiteral("12"));
  // Because Tab left "12" selected, typing "34" replaces it whole instead of giving "1234".
  QTest::keyClicks(numberEdit, "34");
  EXPECT_EQ(number.Text(), "34");

  QTest::keyClick(numberEdit, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(main.ActiveControl(), &text);
  EXPECT_EQ(textEdit->selectedText(), QStringLiteral("4大阪府"));
  QTest::keyClicks(textEdit, "Z");
  EXPECT_EQ(text.Text(), "Z");
  QTest::keyClick(textEdit, Qt::Key_Tab);
  // Going away and coming back by Tab leaves "Z" selected, so the input method's committed text
  // replaces it.
  QTest::keyClick(numberEdit, Qt::Key_Backtab, Qt::ShiftModifier);
  // An input-method event that carries only a commit string stands for a finished composition.
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("京都"));
  QApplication::sendEvent(textEdit, &composed);
  EXPECT_EQ(text.Text(), "京都");

  // A click at the left end puts the caret before the text.
  QTest::keyClick(textEdit, Qt::Key_Tab);
  // The Tab just before moved focus to Number1. This click therefore brings Text1 back by mouse,
  // with nothing selected, and the A key inserts instead of replacing, giving "a京都".
  QTest::mouseClick(textEdit, Qt::LeftButton, {}, QPoint(2, textEdit->height() / 2));
  ASSERT_EQ(main.ActiveControl(), &text);
  QTest::keyClick(textEdit, Qt::Key_A);
  EXPECT_EQ(text.Text(), "a京都");
}

TEST(QtDesktop, MouseButtonsShiftAndClicksReachTheHandlers) {
  DesktopRun run(RegisterPlayForms);
  FormView& view = run.ShowMain();
  forms::Form& main = run.Main();

  // The transcript's length before each action marks where that action's notes begin.
  std::size_t from = run.Lines().size();
  Click(*view.WidgetOf("Check1"));
  EXPECT_EQ(Control<forms::CheckBox>(main, "Check1").Value(), 1);
  EXPECT_TRUE(static_cast<QCheckBox*>(view.WidgetOf("Check1"))->isChecked());
  EXPECT_EQ(NotesFrom(run.Lines(), from).back(), "note\tCheck1 Click 1");

  from = run.Lines().size();
  // A right click with Shift leaves MouseDown and MouseUp notes only. There is no Click note and
  // no tick.
  Click(*view.WidgetOf("Check1"), Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(NotesFrom(run.Lines(), from), (std::vector<std::string>{"note\tCheck1 MouseDown 2 1 607.5 187.5",
                                                                    "note\tCheck1 MouseUp 2 1 607.5 187.5"}));
  EXPECT_EQ(Control<forms::CheckBox>(main, "Check1").Value(), 1);  // the right button ticks nothing

  from = run.Lines().size();
  // Space unticks the box. The notes come in the order KeyDown, KeyPress, KeyUp and Click, with
  // the Click note carrying the new value 0.
  QTest::keyClick(view.WidgetOf("Check1"), Qt::Key_Space);
  EXPECT_EQ(Control<forms::CheckBox>(main, "Check1").Value(), 0);
  EXPECT_EQ(NotesFrom(run.Lines(), from),
            (std::vector<std::string>{"note\tCheck1 KeyDown 32 0", "note\tCheck1 KeyPress 32",
                                      "note\tCheck1 KeyUp 32 0", "note\tCheck1 Click 0"}));

  // A click in the grid picks its cell.
  auto& grid = Control<grid::GridControl>(main, "Grid1");
  auto* table = static_cast<QTableView*>(view.WidgetOf("Grid1"));
  // The click is sent to the viewport, which receives a table's mouse events, at the centre of the
  // cell that GridIndex maps to grid row 3, column 2.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(GridIndex(*table, 3, 2)).center());
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(run.Lines().back(), "note\tGrid1 Click 3 2 3 2");
}

// A control kind with no widget of its own gets a placeholder that is not a QLabel. Once
// RegisterControlView knows the kind, a new run shows the registered widget.
TEST(QtDesktop, KindsWithoutAWidgetGetAPlaceholderOrTheirRegisteredView) {
  class Gauge : public forms::Control {
   public:
    // "TestGauge" is the kind name that the registration below is keyed on.
    Gauge(forms::Form& form, std::string name) : Control(form, std::move(name), "TestGauge") {}
  };
  class GaugeForm : public forms::Form {
   public:
    GaugeForm() : Form("GaugeForm") {}
    forms::Slot<Gauge> Gauge1{this, "Gauge1"};
  };
  {
    DesktopRun run([](forms::FormRegistry& forms) {
      forms.Register<GaugeForm>("GaugeForm");
      forms.SetMain("GaugeForm");
    });
    // The first run lives in its own block, so its desktop is gone before the view is registered
    // and the second run starts.
    FormView& view = run.ShowMain();
    ASSERT_NE(view.WidgetOf("Gauge1"), nullptr);
    EXPECT_EQ(dynamic_cast<QLabel*>(view.WidgetOf("Gauge1")), nullptr);
  }
  RegisterControlView("TestGauge", [](forms::Control& control, QWidget* parent) -> ControlView* {
    // The factory gets the control and the parent and returns a ControlView that wraps the widget
    // it made.
    return new ControlView(control, new QLabel(QStringLiteral("gauge"), parent));
  });
  DesktopRun run([](forms::FormRegistry& forms) {
    forms.Register<GaugeForm>("GaugeForm");
    forms.SetMain("GaugeForm");
  });
  FormView& view = run.ShowMain();
  auto* gauge = dynamic_cast<QLabel*>(view.WidgetOf("Gauge1"));
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->text(), "gauge");
}

TEST(QtDesktop, DialogsAnswerAsTheOperatorDoes) {
  DesktopRun run(RegisterPlayForms);
  run.ShowMain();
  QtDesktop& desktop = run.Desktop();

  // The queued answer and text serve the next box, so the call below returns without waiting for
  // an operator.
  AnswerNextBox(desktop::Answer::Ok, QStringLiteral("山田"));
  desktop::InputBoxResult typed = desktop::InputBoxWithCancel("名前", "入力", "既定");
  EXPECT_EQ(typed.text, "山田");
  EXPECT_FALSE(typed.cancelled);
  AnswerNextBox(desktop::Answer::Cancel);
  EXPECT_TRUE(desktop::InputBoxWithCancel("名前", "入力", "既定").cancelled);
  // The cancelled box's transcript line ends in CANCEL and queued, because the answer came from
  // the queue.
  EXPECT_EQ(run.Lines().back(), "input\t入力\t名前\t既定\tCANCEL\tqueued");
  // Typed into the input box, look-alikes come in as their code page 932 twins, and a
  // character code page 932 cannot hold is refused with a beep.
  AnswerNextBox(desktop::Answer::Ok, QStringLiteral("1\u301C2\u2212한b"));
  // U+301C comes in as U+FF5E and U+2212 as U+FF0D, while the Hangul character is dropped and its
  // beep is recorded.
  EXPECT_EQ(desktop::InputBoxWithCancel("名前", "入力", "").text, "1\uFF5E2\uFF0Db");
  const std::vector<std::string> lines = run.Lines();
  // One more line is written after the beep, so it is second from the end.
  EXPECT_EQ(lines[lines.size() - 2], "beep");

  const std::filesystem::path chosen = run.Data() / "in.txt";
  // The file must exist before the dialog is told to choose it.
  std::ofstream(chosen) << "x";
  ChooseInNextFileDialog(QString::fromStdString(chosen.string()));
  EXPECT_EQ(desktop.OpenFileDialog({"開く", "テキスト|*.txt", run.Data().string(), ""}), chosen.string());
  // Closing the save dialog without choosing a file makes SaveFileDialog return nullopt.
  OnceModal<QFileDialog>([](QFileDialog& dialog) { dialog.close(); });
  EXPECT_EQ(desktop.SaveFileDialog({"保存", "CSV|*.csv", run.Data().string(), "a.csv"}), std::nullopt);

  desktop.SetClipboardText("貼り付け");
  EXPECT_TRUE(desktop.ClipboardHasText());
  EXPECT_EQ(desktop.ClipboardText(), "貼り付け");
  // Ctrl+V types the clipboard into a box.
  QWidget* text = run.ViewOf(run.Main()).WidgetOf("Text1");
  Click(*text);
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Control<forms::KzText>(run.Main(), "Text1").Text(), "x貼り付け");
  desktop.ClearClipboard();
  EXPECT_FALSE(desktop.ClipboardHasText());

  desktop.Beep();
  EXPECT_EQ(run.Lines().back(), "beep");
}

// Qt's own texts in its dialogs are Japanese, whatever the locale says.
TEST(QtDesktop, TheStandardDialogsSpeakJapanese) {
  DesktopRun run(RegisterPlayForms);
  run.ShowMain();
  QStringList shown;
  // The labels are found by the object names Qt gives them inside QFileDialog. reject() closes the
  // dialog, so OpenFileDialog returns nullopt.
  OnceModal<QFileDialog>([&shown](QFileDialog& dialog) {
    for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      shown << dialog.findChild<QLabel*>(label)->text();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    shown << buttons->button(QDialogButtonBox::Open)->text()
          << buttons->button(QDialogButtonBox::Cancel)->text();
    dialog.reject();
  });
  EXPECT_EQ(run.Desktop().OpenFileDialog({"開く", "テキスト|*.txt", run.Data().string(), ""}), std::nullopt);
  EXPECT_EQ(shown,
            (QStringList{"アドレス:", "ファイル名(&N):", "ファイルの種類:", "開く(&O)", "キャンセル"}));
  // Qt's own questions (a file to be replaced ...) name their standard buttons so too.
  const QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Save | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

TEST(QtDesktop, MessageBoxShowsTheCallExactly) {
  DesktopRun run(RegisterPlayForms);
  run.ShowMain();
  QString shownText;
  QString shownTitle;
  QStringList buttons;
  QString defaultButton;
  OnceModal<QMessageBox>([&](QMessageBox& box) {
    shownText = box.text();
    shownTitle = box.windowTitle();
    for (QAbstractButton* button : box.buttons()) buttons << button->objectName();
    defaultButton = box.defaultButton()->objectName();
    // Escape on a box that has a Cancel button answers Cancel.
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  const desktop::Answer answer =
      desktop::MsgBox("一行目\r二行目\r\n三行目", desktop::Buttons::YesNoCancel, "", 2);
  EXPECT_EQ(answer, desktop::Answer::Cancel);
  EXPECT_EQ(shownText, QStringLiteral("一行目\n二行目\n三行目"));
  EXPECT_EQ(shownTitle, QStringLiteral("tarvex"));
  // The names are sorted so the check does not depend on the order the box lays its buttons out
  // in.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"cancel", "no", "yes"}));
  EXPECT_EQ(defaultButton, "no");
}

// --- One scenario, by script and by hand -------------------------------------------------

constexpr char kScenario[] = R"(click Main.Text1
append Main.Text1 "ab"
key Main.Text1 Back
key Main.Text1 Tab
answer no
click Main.Ask
click Main.Ask right +shift
dblclick Main.Label1
pick Main.Grid1 2 1
input cancel
click Main.Name
click Main.Dialog
type Dialog.Entry "住所"
click Dialog.OK
close Main
)";

// The transcript's records without the player's own (checks and the end).
std::vector<std::string> DesktopRecords(const std::vector<std::string>& lines) {
  // Only the player writes end and check records. Without them, the hand run and the scripted run
  // can be compared record by record.
  std::vector<std::string> records;
  for (const std::string& line : lines) {
    if (!line.starts_with("end\t") && !line.starts_with("check\t")) records.push_back(line);
  }
  return records;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline keeps no newline, and a final newline yields no empty line: "a\nb\n" gives {"a", "b"}.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(QtDesktop, AScenarioByHandLeavesTheTranscriptOfTheScript) {
  // The same date goes to the player through its options and to the hand run through
  // Program::SetToday, so date-dependent records match.
  const desktop::Date today{2024, 4, 1};
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvex-gui-scenario";
  // The folder is removed before the scripted run and again after it, so each run starts from
  // empty data.
  std::filesystem::remove_all(folder);
  play::Options options{Edition::Tarvex, folder / "data", folder / "out", today};
  const play::Outcome scripted = play::Play(options, kScenario, folder, RegisterPlayForms);
  ASSERT_EQ(scripted.exitCode, play::kPassed) << scripted.FailureText();
  std::filesystem::remove_all(folder);

  Program::SetToday(today);
  DesktopRun run(RegisterPlayForms);
  FormView& main = run.ShowMain();
  auto widget = [&](const char* name) { return main.WidgetOf(name); };

  Click(*widget("Text1"));
  QTest::keyClicks(widget("Text1"), "ab");
  QTest::keyClick(widget("Text1"), Qt::Key_Backspace);
  QTest::keyClick(widget("Text1"), Qt::Key_Tab);
  // As "answer no" comes before "click Main.Ask" in the script, the answer is queued before the
  // click that opens the box.
  AnswerNextBox(desktop::Answer::No);
  Click(*widget("Ask"));
  Click(*widget("Ask"), Qt::RightButton, Qt::ShiftModifier);
  DoubleClick(*widget("Label1"));
  auto* table = static_cast<QTableView*>(widget("Grid1"));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(GridIndex(*table, 2, 1)).center());
  AnswerNextBox(desktop::Answer::Cancel);
  Click(*widget("Name"));
  bool modal = false;
  // The handler is set up before the click on Dialog, because that click opens the modal form and
  // returns only after its OK.
  WhenModal("Dialog", [&modal](FormView& dialog) {
    modal = dialog.windowModality() == Qt::ApplicationModal;
    TypeKeys(*dialog.WidgetOf("Entry"), QStringLiteral("住所"));
    Click(*dialog.WidgetOf("OK"));
  });
  Click(*widget("Dialog"));
  EXPECT_TRUE(modal);
  // Closing the view unloads the form, as "close Main" does in the script.
  main.close();
  EXPECT_FALSE(run.Main().IsLoaded());

  const std::vector<std::string> byHand = DesktopRecords(run.Lines());
  const std::vector<std::string> byScript = DesktopRecords(SplitLines(scripted.transcript));
  EXPECT_EQ(byHand, byScript);
  // EXPECT_EQ prints both whole lists. This loop also names the first record that differs, writing
  // "(none)" where the shorter list has run out.
  for (std::size_t i = 0; i < std::max(byHand.size(), byScript.size()); ++i) {
    const std::string hand = i < byHand.size() ? byHand[i] : "(none)";
    const std::string script = i < byScript.size() ? byScript[i] : "(none)";
    if (hand != script)
      ADD_FAILURE() << "first difference at record " << i << ":\n by hand:   " << hand
                    << "\n by script: " << script;
    if (hand != script) break;
  }
  // The date override is cleared so that later tests see the actual date.
  Program::SetToday(std::nullopt);
}

}  // namespace
}  // namespace tarvex::gui::testing
