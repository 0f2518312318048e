// The main window on the Qt desktop, driven through its widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "app/startup.h"
#include "forms/main/window/okuri_sagawa.h"
#include "gui/scale.h"
#include "platform/desktop/transcript.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

main_window::OKURISagawa& MainWindow() {
  return static_cast<main_window::OKURISagawa&>(Program::Forms().Main());
}

TEST(QtMainWindow, KeystrokesGoIntoTheBoxAndTheWidgetShowsIt) {
  DesktopRun run(StartProgram);
  run.ShowMain();
  auto& edit = static_cast<QLineEdit&>(run.WidgetOf(run.Main(), "kzText9"));
  Click(edit);
  EXPECT_TRUE(MainWindow().kzText9->HasFocus());
  EXPECT_EQ(QApplication::focusWidget(), &edit);
  QTest::keyClicks(&edit, "123-45");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClicks(&edit, "67");
  EXPECT_EQ(MainWindow().kzText9->Text(), "123-467");
  EXPECT_EQ(edit.text(), "123-467");
  // An input method's composed text goes in at the caret like typed text.
  QTest::keyClick(&edit, Qt::Key_Home);
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("〒"));
  QApplication::sendEvent(&edit, &composed);
  EXPECT_EQ(MainWindow().kzText9->Text(), "〒123-467");
  EXPECT_EQ(edit.cursorPosition(), 1);
  // A program write shows at once.
  MainWindow().kzText9->SetText("東京都");
  EXPECT_EQ(edit.text(), QStringLiteral("東京都"));
}

TEST(QtMainWindow, Command1SavesAndClosesTheWindow) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  QWidget& button = run.WidgetOf(run.Main(), "Command1");
  EXPECT_NE(dynamic_cast<QPushButton*>(&button), nullptr);
  Click(button);
  EXPECT_FALSE(run.Main().IsLoaded());
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(view.WidgetOf("Command1"), nullptr);
}

TEST(QtMainWindow, TheCloseBoxAsksAndNoKeepsTheWindow) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  AnswerNextBox(desktop::Answer::No);
  view.close();
  EXPECT_TRUE(run.Main().IsLoaded());
  EXPECT_TRUE(view.isVisible());
  const std::vector<std::string> lines = run.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            desktop::FormatRecord(
                {"box",
                 {"none", "ご案内",
                  "「×」の閉じるを使用すると、下記の住所データ類は保存しません　よろしいですか\r\r"
                  "通常　(左上の)「閉じる」で処理を終了して下さい\r\r"
                  "※(右上の)印字履歴は保存されます",
                  "yes-no-cancel", "cancel", "no", "queued"}}));
  // Yes closes it.
  AnswerNextBox(desktop::Answer::Yes);
  view.close();
  EXPECT_FALSE(run.Main().IsLoaded());
  EXPECT_FALSE(view.isVisible());
}

TEST(QtMainWindow, ControlsSitAtTheirDesignPlaces) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  EXPECT_EQ(view.size(), QSize(ToPixels(run.Main().ScaleWidth()), ToPixels(run.Main().ScaleHeight())));
  for (forms::Control* control : run.Main().Controls()) {
    QWidget* widget = view.WidgetOf(control->Name());
    ASSERT_NE(widget, nullptr) << control->Name();
    EXPECT_EQ(widget->geometry(), QRect(ToPixels(control->Left()), ToPixels(control->Top()),
                                        ToPixels(control->Width()), ToPixels(control->Height())))
        << control->Name();
    EXPECT_EQ(widget->isVisibleTo(&view), control->IsShown()) << control->Name();
  }
}

// Renders the main window into the file TARVEX_SCREENSHOT names (the README's picture);
// without it, only checks that the window draws.
// The README's picture of the main window as the screen shows it, its frame and all.
TEST(QtMainWindow, Screenshot) {
  DesktopRun run(StartProgram);
  FormView& view = run.ShowMain();
  QApplication::processEvents();
  const QPixmap picture = ScreenPicture({&view});
  EXPECT_GE(picture.width(), view.width());
  if (const char* path = std::getenv("TARVEX_SCREENSHOT")) {
    EXPECT_TRUE(picture.save(QString::fromUtf8(path)));
  }
}

}  // namespace
}  // namespace tarvex::gui::testing
