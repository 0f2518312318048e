// The Open and Save dialogs: where they open over their window, and the sizes, dates and
// types of their details view in Japanese.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/gui/gui_fixture.h"
#include "tests/tools/tarvex-play/play_forms.h"

namespace tarvex::gui::testing {
namespace {

// The frame of the next file dialog, read while it is up, and the dialog itself for `look`.
QRect FrameOfNextFileDialog(const std::function<void(QFileDialog&)>& look = {}) {
  QRect frame;
  OnceModal<QFileDialog>([&](QFileDialog& dialog) {
    // Under a window manager the frame comes a moment after the window.
    (void)QTest::qWaitFor([&dialog] { return dialog.frameGeometry() != dialog.geometry(); }, 1000);
    frame = dialog.frameGeometry();
    if (look) look(dialog);
    dialog.reject();
  });
  desktop::Current().OpenFileDialog({"開く", "CSV|*.csv", "", ""});
  return frame;
}

// Over a window smaller than itself the dialog lies from the window's corner (over a small
// window near the screen's top, centring would push it into the screen's corner); over a
// larger one it is centred; near the screen's edge it is moved onto the screen.
TEST(QtFileDialog, OpensOverItsWindowAndWholeOnTheScreen) {
  DesktopRun run(play::testing::RegisterPlayForms);
  FormView& window = run.ShowMain();
  const QRect screen = window.screen()->availableGeometry();
  enum class Lies { kFromTheWindowsCorner, kCentredOnTheWindow, kInTheScreensCorner };
  struct Case {
    const char* what;
    QPoint at;
    int width, height;  // the window's client area, twips
    Lies lies;
  };
  const Case cases[] = {
      {"a smaller window near the top", {30, 30}, 4800, 1800, Lies::kFromTheWindowsCorner},
      {"a larger window", {20, 20}, 11000, 9000, Lies::kCentredOnTheWindow},
      {"a smaller window near the corner",
       {screen.right() - 200, screen.bottom() - 150},
       2400,
       1500,
       Lies::kInTheScreensCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.Main().SetClientSize(c.width, c.height);
    window.move(c.at);
    (void)QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == c.at; }, 1000);
    const QRect owner = window.frameGeometry();
    const QRect dialog = FrameOfNextFileDialog();
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_TRUE(screen.contains(dialog)) << dialog.x() << "," << dialog.y();
    switch (c.lies) {
      case Lies::kFromTheWindowsCorner:
        EXPECT_EQ(dialog.topLeft(), owner.topLeft());
        break;
      case Lies::kCentredOnTheWindow:
        EXPECT_LE((dialog.center() - owner.center()).manhattanLength(), 2);
        break;
      case Lies::kInTheScreensCorner:
        EXPECT_EQ(dialog.bottomRight(), screen.bottomRight());
        break;
    }
  }
}

// Sizes, dates and a folder's type as the rest of the program writes them, not in the
// system's C locale ("281 bytes", "Folder", "13 Dec 2026 07:46:37").
TEST(QtFileDialog, DetailsAreInJapanese) {
  DesktopRun run(play::testing::RegisterPlayForms);
  run.ShowMain();
  const std::filesystem::path folder = run.Data() / "送り状";
  std::filesystem::create_directories(folder / "保存");
  std::ofstream(folder / "一覧.csv") << std::string(281, 'x');
  std::map<QString, QStringList> rows;
  OnceModal<QFileDialog>([&](QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel& model = *view->model();
    // The folder is read on a thread of Qt's file model, the files' details after it.
    const bool read = QTest::qWaitFor(
        [&] {
          rows.clear();
          for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
            QStringList columns;
            for (int col = 0; col < 4; ++col)
              columns << model.index(row, col, view->rootIndex()).data().toString();
            rows[columns[0]] = columns;
          }
          return rows.size() == 2 && !rows[QStringLiteral("一覧.csv")][1].isEmpty();
        },
        10000);
    EXPECT_TRUE(read);
    dialog.reject();
  });
  desktop::Current().OpenFileDialog({"開く", "CSV|*.csv", folder.string(), ""});
  ASSERT_EQ(rows.size(), 2u);
  const QStringList file = rows[QStringLiteral("一覧.csv")];
  const QStringList subfolder = rows[QStringLiteral("保存")];
  EXPECT_EQ(file[1], QStringLiteral("281 バイト"));
  EXPECT_EQ(subfolder[1], QString());
  EXPECT_EQ(subfolder[2], QStringLiteral("フォルダ"));
  // "2026/12/13 7:46"
  const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
  for (const QString& modified : {file[3], subfolder[3]})
    EXPECT_TRUE(date.match(modified).hasMatch()) << modified.toStdString();
}

}  // namespace
}  // namespace tarvex::gui::testing
