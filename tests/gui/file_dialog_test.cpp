// The Open and Save dialogs: where they open over their window, and the sizes, dates and
// types of their details view in Japanese, whole.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>

#include "gui/file_dialog.h"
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

// A file is chosen as the operator chooses it, by its path in the name box, before and after
// the window manager has made the dialog the active window; once it has, the name box has the
// keyboard focus, and QFileDialog::selectFile would leave it empty and the dialog up.
TEST(QtFileDialog, AFileIsChosenBeforeAndAfterTheDialogIsActive) {
  DesktopRun run(play::testing::RegisterPlayForms);
  run.ShowMain();
  const std::filesystem::path file = run.Data() / "出荷.csv";
  std::ofstream(file) << "x";
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "not yet active");
    OnceModal<QFileDialog>([&](QFileDialog& dialog) {
      if (active) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        dialog.activateWindow();
        WaitUntil("the file dialog's name box with the keyboard focus", [name] { return name->hasFocus(); });
      }
      ChooseFile(dialog, QString::fromStdString(file.string()));
    });
    EXPECT_EQ(desktop::Current().OpenFileDialog({"開く", "CSV|*.csv", run.Data().string(), ""}), file.string());
  }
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

// Sizes as Windows' Explorer shows them to a Japanese operator: whole kilobytes, rounded
// up, with thousands separators, however large.
TEST(QtFileDialog, SizesAreWholeKilobytesRoundedUp) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 KB"},
      {1, "1 KB"},
      {281, "1 KB"},
      {1024, "1 KB"},
      {1025, "2 KB"},
      {5500, "6 KB"},
      {1024 * 999, "999 KB"},
      {1024 * 999 + 1, "1,000 KB"},
      {1263616, "1,234 KB"},
      {1024LL * 1024 * 1024, "1,048,576 KB"},
      {5LL * 1024 * 1024 * 1024 * 1024, "5,368,709,120 KB"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(SizeInKilobytes(bytes), QString::fromUtf8(shown)) << bytes;
}

// Sizes, dates and a folder's type as a Japanese operator reads them, not in the system's
// C locale ("281 bytes", "Folder", "13 Dec 2026 07:46:37"), and every one of them whole:
// the size, type and date columns as wide as their widest text and their header, the
// name taking the rest of the view.
TEST(QtFileDialog, DetailsAreInJapaneseAndWhole) {
  DesktopRun run(play::testing::RegisterPlayForms);
  run.ShowMain();
  const std::filesystem::path folder = run.Data() / "送り状";
  std::filesystem::create_directories(folder / "保存");
  std::ofstream(folder / "一覧.csv") << std::string(281, 'x');
  std::ofstream(folder / "二〇二六年十二月分の出荷.csv") << std::string(5500, 'x');
  // Qt's dialog keeps its columns' widths in the user's settings from one dialog to the next:
  // none kept, so that the widths seen are the dialog's own.
  QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog/treeViewHeader"));
  std::map<QString, QStringList> rows;
  struct Width {
    int section, contents, header;
  };
  std::map<int, Width> widths;
  int length = 0, room = 0;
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
          return rows.size() == 3 && !rows[QStringLiteral("一覧.csv")][1].isEmpty();
        },
        10000);
    EXPECT_TRUE(read);
    QApplication::processEvents();
    const QHeaderView& header = *view->header();
    // The widest text of the column as the view draws it (QTreeView keeps its own hint protected).
    const QAbstractItemView& cells = *view;
    for (int col = 0; col < 4; ++col)
      widths[col] = {header.sectionSize(col), cells.sizeHintForColumn(col), header.sectionSizeHint(col)};
    length = header.length();
    room = view->viewport()->width();
    dialog.reject();
  });
  desktop::Current().OpenFileDialog({"開く", "CSV|*.csv", folder.string(), ""});
  ASSERT_EQ(rows.size(), 3u);
  const QStringList small = rows[QStringLiteral("一覧.csv")];
  const QStringList larger = rows[QStringLiteral("二〇二六年十二月分の出荷.csv")];
  const QStringList subfolder = rows[QStringLiteral("保存")];
  EXPECT_EQ(small[1], QStringLiteral("1 KB"));
  EXPECT_EQ(larger[1], QStringLiteral("6 KB"));
  EXPECT_EQ(subfolder[1], QString());
  EXPECT_EQ(subfolder[2], QStringLiteral("フォルダ"));
  // "2026/12/13 7:46"
  const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
  for (const QString& modified : {small[3], larger[3], subfolder[3]})
    EXPECT_TRUE(date.match(modified).hasMatch()) << modified.toStdString();
  for (int col = 1; col < 4; ++col) {
    SCOPED_TRACE(col);
    EXPECT_GE(widths[col].section, widths[col].contents);
    EXPECT_GE(widths[col].section, widths[col].header);
  }
  // The names too, at the dialog's own size, and nothing past the view's right edge.
  EXPECT_GE(widths[0].section, widths[0].contents);
  EXPECT_LE(length, room);
}

}  // namespace
}  // namespace tarvex::gui::testing
