#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>

#include "gui/desktop_style.h"
#include "gui/grid_view.h"
#include "gui/session.h"
#include "platform/desktop/names.h"
#include "platform/files/paths.h"

namespace tarvex::gui::testing {

QApplication& App() {
  static QApplication* application = [] {
    // Offscreen unless told otherwise (the screenshot is taken on a virtual X screen).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    UseDesktopLook();
    // Qt's own dialogs in Japanese, as the program shows them.
    SpeakJapanese();
    return app;
  }();
  return *application;
}

namespace {

std::filesystem::path FreshFolder() {
  static std::atomic<int> count{0};
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("tarvex-gui-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

DesktopRun::DesktopRun(const std::function<void(forms::FormRegistry&)>& startUp)
    : data_((App(), FreshFolder())), installed_(desktop_) {
  files::SetDataFolder(data_);
  Program::Forms().Reset();
  startUp(Program::Forms());
}

DesktopRun::~DesktopRun() {
  desktop_.Forget();
  Program::Forms().Reset();
  std::error_code error;
  std::filesystem::remove_all(data_, error);
}

FormView& DesktopRun::ShowMain() {
  Main().Show();
  FormView& view = ViewOf(Main());
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
  return view;
}

FormView& DesktopRun::ViewOf(forms::Form& form) {
  FormView* view = desktop_.ViewOf(form);
  if (view == nullptr) throw std::logic_error("no window for " + form.Name());
  return *view;
}

QWidget& DesktopRun::WidgetOf(forms::Form& form, const std::string& control) {
  QWidget* widget = ViewOf(form).WidgetOf(control);
  if (widget == nullptr) throw std::logic_error("no widget for " + control);
  return *widget;
}

QModelIndex GridIndex(QTableView& table, int row, int col) {
  for (QObject* child : table.children()) {
    if (auto* view = dynamic_cast<GridView*>(child)) return view->IndexOf(row, col);
  }
  throw std::logic_error("no grid shown in the table");
}

void PreviewForm::Design() {
  SetCaption("クロネコ/ヤマト運輸");
  SetClientSize(11820, 7620);
  VSPrinter1->Move(0, 0, 11820, 7620);
}

void RegisterPreviewForm(forms::FormRegistry& forms) {
  forms.Register<PreviewForm>("PreviewForm");
  forms.SetMain("PreviewForm");
}

void StartWaybill(print::PrintPreviewControl& printer, std::string_view picture) {
  printer.SetPaperSize(12240, 8160);
  printer.SetZoom(85);
  ASSERT_TRUE(printer.StartDoc());
  printer.SetDocName("ヤマト運輸");
  printer.SetPictureLeft(0);
  printer.SetPictureTop(0);
  printer.SetPictureRight(12240);
  printer.SetPictureBottom(8160);
  ASSERT_TRUE(printer.DrawPicture(picture));
  printer.SetFontName("ＭＳ Ｐゴシック");
}

void AnswerNextBox(desktop::Answer answer, std::optional<QString> typed) {
  auto* timer = new QTimer(&App());
  QObject::connect(timer, &QTimer::timeout, [timer, answer, typed] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
      if (typed) {
        QLineEdit* edit = input->findChild<QLineEdit*>();
        edit->selectAll();
        TypeKeys(*edit, *typed);
      }
      const QString label = ButtonLabel(answer);
      for (QAbstractButton* button : input->findChildren<QAbstractButton*>()) {
        if (button->text() == label) QTest::mouseClick(button, Qt::LeftButton);
      }
    } else if (qobject_cast<QMessageBox*>(modal) != nullptr) {
      auto* button = modal->findChild<QAbstractButton*>(
          QString::fromStdString(std::string(desktop::AnswerName(answer))));
      if (button == nullptr) return;
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      return;
    }
    timer->stop();
    timer->deleteLater();
  });
  timer->start(5);
}

void ChooseFile(QFileDialog& dialog, const QString& path) {
  // Typed into the file name box, as an operator types it. QFileDialog::selectFile leaves the
  // box as it is once the box has the keyboard focus, which it has as soon as the window
  // manager has made the dialog the active window; the dialog would then take no file,
  // ignore the accept and stay up.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name == nullptr) {
    ADD_FAILURE() << "the file dialog has no file name box";
    dialog.reject();
    return;
  }
  name->setText(path);
  EXPECT_EQ(dialog.selectedFiles().join(QStringLiteral(" | ")).toStdString(), path.toStdString());
  QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
}

void ChooseInNextFileDialog(const QString& path) {
  OnceModal<QFileDialog>([path](QFileDialog& dialog) { ChooseFile(dialog, path); });
}

void WhenModal(const std::string& form, std::function<void(FormView&)> step) {
  auto* timer = new QTimer(&App());
  QObject::connect(timer, &QTimer::timeout, [timer, form, step] {
    auto* view = dynamic_cast<FormView*>(QApplication::activeModalWidget());
    if (view == nullptr || view->Model().Name() != form || !view->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    step(*view);
  });
  timer->start(5);
}

QPixmap ScreenPicture(const std::vector<QWidget*>& windows) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return windows.back()->grab();
  QRect area;
  for (QWidget* window : windows) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  // The window manager's last moves and the frames' drawing.
  QTest::qWait(300);
  for (QWidget* window : windows) area |= window->windowHandle()->frameGeometry();
  QScreen* screen = windows.back()->screen();
  area &= screen->geometry();
  return screen->grabWindow(0, area.x() - screen->geometry().x(), area.y() - screen->geometry().y(),
                            area.width(), area.height());
}

void Click(QWidget& widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(&widget, button, modifiers, widget.rect().center());
}

void TypeKeys(QWidget& widget, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(&widget, c.toLatin1());
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &release);
  }
}

void DoubleClick(QWidget& widget) {
  const QPoint centre = widget.rect().center();
  // As a window system delivers it: press, release, double-click, release.
  QTest::mouseClick(&widget, Qt::LeftButton, {}, centre);
  QTest::mouseDClick(&widget, Qt::LeftButton, {}, centre);
  QTest::mouseRelease(&widget, Qt::LeftButton, {}, centre);
}

}  // namespace tarvex::gui::testing

// Under AddressSanitizer: the main window's start-up loads libqelt60.so, which carries its
// own copies of the platform layers that this program also exports; the sanitizer would
// take the twin type names for a violation of the one-definition rule.
extern "C" const char* __asan_default_options() {
  return "detect_odr_violation=0";
}
