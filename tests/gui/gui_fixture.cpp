#include "tests/gui/gui_fixture.h"

#include <cxxabi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "gui/desktop_style.h"
#include "gui/grid_view.h"
#include "gui/session.h"
#include "platform/desktop/names.h"
#include "platform/files/paths.h"
#include "tests/support/test_watchdog.h"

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

// --- Waiting for windows ------------------------------------------------------------------

namespace {

// One wait on. `acting` while its `ready` runs: it is not called again meanwhile, its own
// time no longer runs out (a window that comes up while it acts is watched instead:
// LookAtActs), and a give-up meanwhile ends it once its act returns. A wait that takes a modal
// window (ActOnNextModal) knows which windows it takes, and holds the one it took.
struct Waiting {
  std::string what;
  std::function<bool()> ready;
  std::source_location where;
  QElapsedTimer since;
  QTimer* timer = nullptr;
  bool acting = false;
  std::function<bool(QWidget&)> takes;
  bool took = false;
  QPointer<QWidget> window;
  std::string windowTold;  // the window it took, as Described tells it
};

std::vector<std::shared_ptr<Waiting>>& WaitsOn() {
  static std::vector<std::shared_ptr<Waiting>> waits;
  return waits;
}

// The waits acting, the innermost (whose act runs in the loop of another's) last.
std::vector<const Waiting*>& Acting() {
  static std::vector<const Waiting*> acting;
  return acting;
}

// Whether `wait` may take `window`: no other wait holds it, and none set before it that
// takes such windows is still without one.
bool FreeFor(const Waiting& wait, QWidget& window) {
  bool earlier = true;
  for (const std::shared_ptr<Waiting>& other : WaitsOn()) {
    if (other.get() == &wait) {
      earlier = false;
    } else if (other->took) {
      if (other->window == &window) return false;
    } else if (earlier && other->takes && other->takes(window)) {
      return false;
    }
  }
  return true;
}

// Whether a wait on holds `window`, or may still take it: one that takes such windows and has
// none yet, or one that looks for something of its own (it may act on the window).
bool SomeWaitFor(QWidget& window) {
  for (const std::shared_ptr<Waiting>& wait : WaitsOn()) {
    if (wait->took) {
      if (wait->window == &window) return true;
    } else if (!wait->acting && (!wait->takes || wait->takes(window))) {
      return true;
    }
  }
  return false;
}

// WindowWaitLimit() while a ScopedWindowWaitLimit lives.
std::optional<std::chrono::seconds> g_limitSet;

// How many waits have given up; a wait that runs while one does ends with it.
int g_givenUp = 0;

void EndWait(const std::shared_ptr<Waiting>& wait) {
  std::vector<std::shared_ptr<Waiting>>& waits = WaitsOn();
  waits.erase(std::remove(waits.begin(), waits.end(), wait), waits.end());
  if (wait->timer != nullptr) {
    wait->timer->stop();
    wait->timer->deleteLater();
    wait->timer = nullptr;
  }
}

std::string At(const std::source_location& where) {
  return std::filesystem::path(where.file_name()).filename().string() + ":" + std::to_string(where.line());
}

std::string Seconds(std::chrono::seconds time) {
  return std::to_string(time.count()) + " s";
}

qint64 Milliseconds(std::chrono::seconds time) {
  return std::chrono::milliseconds(time).count();
}

// Closes the modal window up, the topmost first, and each one that comes after it, until
// none has been up for 200 ms or 5 s have passed: a test given up on ends instead of waiting
// for ever in a window that nobody answers. A dialog is rejected (a box answers with its
// default), a form's window closed as by its close box.
QPointer<QTimer> g_closing;

void CloseModalWindows() {
  if (g_closing) return;
  auto* timer = new QTimer(&App());
  g_closing = timer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  auto quiet = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, started, quiet] {
    QWidget* modal = QApplication::activeModalWidget();
    *quiet = modal == nullptr ? *quiet + 1 : 0;
    if (*quiet >= 10 || started->hasExpired(5000)) {
      timer->stop();
      timer->deleteLater();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else if (modal != nullptr) {
      modal->close();
    }
  });
  timer->start(20);
}

// What shows what a window is: a box's text, an input box's prompt, a file dialog's folder,
// else its first label with a text.
QString TextOf(QWidget& window) {
  if (auto* box = qobject_cast<QMessageBox*>(&window)) return box->text();
  if (auto* input = qobject_cast<QInputDialog*>(&window)) return input->labelText();
  if (auto* files = qobject_cast<QFileDialog*>(&window)) return files->directory().absolutePath();
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisible() && !label->text().isEmpty()) return label->text();
  }
  return {};
}

// Fails the test at `where` with `what` and the windows up; ends every wait still on but
// `self` (the wait that gave up) and any that is acting (each ends once its act returns),
// naming them, and closes the modal windows.
void GiveUp(const std::string& what, std::source_location where, const Waiting* self) {
  ++g_givenUp;
  std::string told = what + "; the windows up:\n" + WindowsUp();
  const std::vector<std::shared_ptr<Waiting>> waits = WaitsOn();
  for (const std::shared_ptr<Waiting>& wait : waits) {
    if (wait->acting) continue;
    if (wait.get() != self) told += "also waiting for " + wait->what + " (" + At(wait->where) + ")\n";
    EndWait(wait);
  }
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << told;
  CloseModalWindows();
}

// A modal window that came up while a wait acts and that no wait is on for, and since when;
// looked at every 20 ms while a wait acts. The act cannot return while the window is up (it
// opened in the act's call, or in a loop the act runs), so no wait's own time would end it.
struct Unanswered {
  QPointer<QWidget> window;
  QElapsedTimer since;
};
Unanswered g_unanswered;
QPointer<QTimer> g_watchingActs;

void LookAtActs() {
  QWidget* modal = QApplication::activeModalWidget();
  if (Acting().empty() || modal == nullptr || !modal->isVisible() || SomeWaitFor(*modal)) {
    g_unanswered.window = nullptr;
    if (Acting().empty()) g_watchingActs->stop();
    return;
  }
  if (g_unanswered.window != modal) {
    g_unanswered.window = modal;
    g_unanswered.since.start();
    return;
  }
  if (!g_unanswered.since.hasExpired(Milliseconds(WindowWaitLimit()))) return;
  g_unanswered.window = nullptr;
  const Waiting& acting = *Acting().back();
  GiveUp("gave up after " + Seconds(WindowWaitLimit()) + " on " + Described(*modal) + ", which came up while " +
             acting.what + " was acted on and which no wait is set for",
         acting.where, &acting);
}

void WatchActs() {
  if (g_watchingActs.isNull()) {
    g_watchingActs = new QTimer(&App());
    QObject::connect(g_watchingActs, &QTimer::timeout, LookAtActs);
  }
  if (!g_watchingActs->isActive()) g_watchingActs->start(20);
}

// The waits' own listener: a wait still on when its test ends fails the test.
class WaitsAtTheEnd : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!WaitsOn().empty()) {
      const std::shared_ptr<Waiting> first = WaitsOn().front();
      GiveUp("the test ended still waiting for " + first->what, first->where, first.get());
    }
    // Nothing of one test's waiting goes on into the next.
    delete g_closing.data();
    g_unanswered.window = nullptr;
  }
};

// How long one test may run before the watchdog ends the program with its stack: well over
// WindowWaitLimit(), so that a wait fails first and names what it waited for, and well under
// CTest's timeouts for the window tests (180 s and 300 s).
constexpr std::chrono::seconds kTestBound{120};

// The watchdog's last words: the windows up, from the main thread, when its event loop still
// runs (a test hanging in a modal window).
void TellWindowsUp() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  auto told = std::make_shared<std::atomic<bool>>(false);
  QMetaObject::invokeMethod(
      application,
      [told] {
        std::fprintf(stderr, "watchdog: the windows up:\n%s", WindowsUp().c_str());
        std::fflush(stderr);
        told->store(true);
      },
      Qt::QueuedConnection);
  for (int i = 0; i < 300 && !told->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!told->load()) std::fprintf(stderr, "watchdog: the main thread's event loop did not answer\n");
}

// Every program that runs window tests holds its tests to their waits, and is watched.
[[maybe_unused]] const bool g_watched = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new WaitsAtTheEnd);
  test_support::WatchEachTest(kTestBound, TellWindowsUp);
  return true;
}();

}  // namespace

std::chrono::seconds WindowWaitLimit() {
  static const std::chrono::seconds limit = [] {
    bool set = false;
    const int seconds = qEnvironmentVariableIntValue("TARVEX_WINDOW_WAIT_SECONDS", &set);
    return std::chrono::seconds(set && seconds > 0 ? seconds : 60);
  }();
  return g_limitSet.value_or(limit);
}

ScopedWindowWaitLimit::ScopedWindowWaitLimit(std::chrono::seconds limit) : before_(g_limitSet) {
  g_limitSet = limit;
}

ScopedWindowWaitLimit::~ScopedWindowWaitLimit() {
  g_limitSet = before_;
}

std::string Described(QWidget& window) {
  std::string told = ClassName(typeid(window));
  if (auto* view = dynamic_cast<FormView*>(&window)) told += " " + view->Model().Name();
  told += " 「" + window.windowTitle().toStdString() + "」";
  QString text = TextOf(window);
  text.replace(QChar('\n'), QStringLiteral(" / "));
  if (!text.isEmpty()) told += ": " + text.toStdString();
  return told;
}

std::string WindowsUp() {
  std::string up;
  QWidget* modal = QApplication::activeModalWidget();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    up += "  " + Described(*window);
    if (window == modal) up += " (the active modal window)";
    if (window->isActiveWindow()) up += " (has the focus)";
    up += "\n";
  }
  return up.empty() ? "  none\n" : up;
}

void GiveUpWaiting(const std::string& what, std::source_location where) {
  GiveUp(what, where, nullptr);
}

namespace {

// A wait on, whose `ready` the caller sets before the event loop next runs.
Waiting& StartWait(std::string what, std::source_location where) {
  auto wait = std::make_shared<Waiting>();
  wait->what = std::move(what);
  wait->where = where;
  wait->since.start();
  wait->timer = new QTimer(&App());
  WaitsOn().push_back(wait);
  QObject::connect(wait->timer, &QTimer::timeout, [weak = std::weak_ptr<Waiting>(wait)] {
    const std::shared_ptr<Waiting> on = weak.lock();
    // Not while it acts: a look from a loop that its act runs would act again, on whatever
    // window is up by then.
    if (!on || on->timer == nullptr || on->acting) return;
    if (on->since.hasExpired(Milliseconds(WindowWaitLimit()))) {
      GiveUp("gave up after " + Seconds(WindowWaitLimit()) + " waiting for " + on->what, on->where, on.get());
      return;
    }
    const int givenUp = g_givenUp;
    on->acting = true;
    Acting().push_back(on.get());
    WatchActs();
    const bool done = on->ready();
    Acting().erase(std::find(Acting().begin(), Acting().end(), on.get()));
    on->acting = false;
    if (done || g_givenUp != givenUp) EndWait(on);
  });
  wait->timer->start(5);
  return *wait;
}

// How long a box may take to close after the click on its button, for a close that the
// click leaves to the event loop.
constexpr int kClosesWithinMs = 1000;

// The box's button that gives `answer`: a message box's by its name, an input box's by its
// label.
QAbstractButton* ButtonOf(QWidget& box, desktop::Answer answer) {
  if (qobject_cast<QInputDialog*>(&box) != nullptr) {
    for (QAbstractButton* labelled : box.findChildren<QAbstractButton*>()) {
      if (labelled->text() == ButtonLabel(answer)) return labelled;
    }
    return nullptr;
  }
  return box.findChild<QAbstractButton*>(QString::fromStdString(std::string(desktop::AnswerName(answer))));
}

}  // namespace

void Await(std::string what, std::function<bool()> ready, std::source_location where) {
  StartWait(std::move(what), where).ready = std::move(ready);
}

void ActOnNextModal(std::string what, std::function<bool(QWidget&)> takes, std::function<bool(QWidget&)> act,
                    std::source_location where) {
  Waiting& wait = StartWait(std::move(what), where);
  wait.takes = std::move(takes);
  // The wait holds its `ready`, so `wait` outlives every call of it.
  wait.ready = [&wait, act = std::move(act)] {
    if (!wait.took) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !IsUp(*modal) || !wait.takes(*modal) || !FreeFor(wait, *modal)) return false;
      wait.took = true;
      wait.window = modal;
      wait.windowTold = Described(*modal);
    }
    if (wait.window.isNull() || !wait.window->isVisible()) {
      GiveUp(wait.windowTold + ", taken for " + wait.what + ", went before it was answered", wait.where, &wait);
      return true;
    }
    return act(*wait.window);
  };
}

bool WaitUntil(std::string what, std::function<bool()> ready, std::source_location where) {
  const int givenUp = g_givenUp;
  QElapsedTimer since;
  since.start();
  while (!ready()) {
    if (g_givenUp != givenUp) return false;
    if (since.hasExpired(Milliseconds(WindowWaitLimit()))) {
      GiveUpWaiting("gave up after " + Seconds(WindowWaitLimit()) + " waiting for " + what, where);
      return false;
    }
    QTest::qWait(5);
  }
  return true;
}

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 ? demangled.get() : type.name();
  const std::size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool IsUp(const QWidget& window) {
  return window.isVisible() && window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

void AnswerNextBox(desktop::Answer answer, std::optional<QString> typed, std::source_location where) {
  const std::string answerName(desktop::AnswerName(answer));
  ActOnNextModal(
      "a box to answer " + answerName,
      [](QWidget& window) {
        return qobject_cast<QMessageBox*>(&window) != nullptr || qobject_cast<QInputDialog*>(&window) != nullptr;
      },
      [answer, answerName, typed, where](QWidget& box) {
        QAbstractButton* button = ButtonOf(box, answer);
        if (button == nullptr) {
          GiveUpWaiting(Described(box) + " has no button to answer " + answerName, where);
          return true;
        }
        // Clicked once it has its place: a button the layout has not sized yet takes no click.
        if (!button->isVisible() || button->rect().isEmpty()) return false;
        if (auto* input = qobject_cast<QInputDialog*>(&box); input != nullptr && typed) {
          QLineEdit* edit = input->findChild<QLineEdit*>();
          edit->selectAll();
          TypeKeys(*edit, *typed);
        }
        const std::string clicked = Described(box) + " stayed up after one click on its button 「" +
                                    button->text().toStdString() + "」";
        const QPointer<QWidget> shown(&box);
        const auto gone = [&shown] { return shown.isNull() || !shown->isVisible(); };
        QTest::mouseClick(button, Qt::LeftButton);
        // One click answers a box; it is never clicked again, so that a box that ignores a
        // click, or one clicked before it could take it, fails the test here.
        if (!gone()) (void)QTest::qWaitFor(gone, kClosesWithinMs);
        if (!gone()) GiveUpWaiting(clicked, where);
        return true;
      },
      where);
}

void ChooseFile(QFileDialog& dialog, const QString& path, std::source_location where) {
  // Typed into the file name box, as an operator types it. QFileDialog::selectFile leaves the
  // box as it is once the box has the keyboard focus, which it has as soon as the window
  // manager has made the dialog the active window; the dialog would then take no file,
  // ignore the accept and stay up.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name == nullptr) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the file dialog has no file name box";
    dialog.reject();
    return;
  }
  name->setText(path);
  EXPECT_EQ(dialog.selectedFiles().join(QStringLiteral(" | ")).toStdString(), path.toStdString())
      << "chosen in the file dialog at " << At(where);
  // Accepted from the event loop, which runs here until the dialog has gone; the dialog's own
  // loop then ends as this returns to it.
  QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
  WaitUntil(
      "the file dialog to take " + path.toStdString() + " and close",
      [shown = QPointer<QFileDialog>(&dialog)] { return shown.isNull() || !shown->isVisible(); }, where);
}

void ChooseInNextFileDialog(const QString& path, std::source_location where) {
  ActOnNextModal(
      "a modal file dialog to choose " + path.toStdString(),
      [](QWidget& window) { return qobject_cast<QFileDialog*>(&window) != nullptr; },
      [path, where](QWidget& dialog) {
        ChooseFile(static_cast<QFileDialog&>(dialog), path, where);
        return true;
      },
      where);
}

void WhenModal(const std::string& form, std::function<void(FormView&)> act, std::source_location where) {
  ActOnNextModal(
      "the modal form " + form,
      [form](QWidget& window) {
        auto* view = dynamic_cast<FormView*>(&window);
        return view != nullptr && view->Model().Name() == form;
      },
      [act = std::move(act)](QWidget& window) {
        act(static_cast<FormView&>(window));
        return true;
      },
      where);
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
