#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTableView>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <typeinfo>
#include <vector>

#include "gui/form_view.h"
#include "gui/qt_desktop.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/form_registry.h"
#include "platform/print/print_preview_control.h"

namespace tarvex::gui::testing {

// The one QApplication of the test program, on the offscreen platform unless
// QT_QPA_PLATFORM names another.
QApplication& App();

// A run of the program's forms on the Qt desktop, in a fresh data folder.
class DesktopRun {
 public:
  explicit DesktopRun(const std::function<void(forms::FormRegistry&)>& startUp);
  ~DesktopRun();

  QtDesktop& Desktop() { return desktop_; }
  forms::Form& Main() { return Program::Forms().Main(); }
  // Shows the start-up form and waits for its window.
  FormView& ShowMain();
  FormView& ViewOf(forms::Form& form);
  QWidget& WidgetOf(forms::Form& form, const std::string& control);
  // The transcript's lines.
  std::vector<std::string> Lines() const { return desktop_.GetTranscript().Lines(); }
  const std::filesystem::path& Data() const { return data_; }

 private:
  std::filesystem::path data_;
  QtDesktop desktop_;
  desktop::ScopedDesktop installed_;
};

// A carrier form's window as far as its preview goes: the print control over the whole
// client area. Registered as the start-up form by RegisterPreviewForm.
class PreviewForm : public forms::Form {
 public:
  PreviewForm() : Form("PreviewForm") {}
  forms::Slot<print::PrintPreviewControl> VSPrinter1{this, "VSPrinter1"};

 protected:
  void Design() override;
};
void RegisterPreviewForm(forms::FormRegistry& forms);
// Starts a waybill as the carrier forms do: the stock's size (12240 x 8160 twips), zoom 85,
// the stock's picture (a file in the data folder) over the whole page.
void StartWaybill(print::PrintPreviewControl& printer, std::string_view picture);

// --- Waiting for windows ------------------------------------------------------------------
//
// A test waits for a window or a box only through Await or WaitUntil, so that a window that
// never comes, or comes in another order, fails the test at once, named, instead of leaving
// it waiting until CTest's timeout with nothing said.

// How long a test waits for a window or a box: TARVEX_WINDOW_WAIT_SECONDS, else 60 s; well
// inside the watchdog's bound for one test (the fixture's kTestBound) and CTest's timeouts.
std::chrono::seconds WindowWaitLimit();
// WindowWaitLimit() is `limit` while this lives: for the fixture's own tests of a wait that
// fails, which need not take a minute to.
class ScopedWindowWaitLimit {
 public:
  explicit ScopedWindowWaitLimit(std::chrono::seconds limit);
  ~ScopedWindowWaitLimit();
  ScopedWindowWaitLimit(const ScopedWindowWaitLimit&) = delete;
  ScopedWindowWaitLimit& operator=(const ScopedWindowWaitLimit&) = delete;

 private:
  std::optional<std::chrono::seconds> before_;
};

// Calls `ready` from the event loop every 5 ms (also inside the loops of the modal windows
// that come meanwhile) until it returns true; it may act on what it found before it does.
// While `ready` runs (acts) it is not called again, whatever event loop its act runs. When it
// has not returned true within WindowWaitLimit(), or the test ends first, the test fails at
// `where`, naming `what` and every window up with its class, title and text; every wait still
// on ends with it (one acting, once its act returns), and the modal windows up are closed, the
// topmost first, so that the test can end.
// A modal window that comes up while a wait acts (a box opened from the click of a button) is
// answered by a wait set for it; when none is on that could take it, it would hold the act,
// and the test, for ever: once it has been up for WindowWaitLimit() the test fails at the
// acting wait's `where`, naming the window, as a wait that ran out fails it.
void Await(std::string what, std::function<bool()> ready,
           std::source_location where = std::source_location::current());
// Acts on the next modal window that `takes` takes, once it is up (IsUp): from then on that
// window is the wait's own, and no other wait takes it. Waits that would take the same window
// take it in the order they were set. `act` returns true once it is done, false to be called
// again at the next look, on the same window; when the window has gone meanwhile, the test
// fails. Bounded as Await.
void ActOnNextModal(std::string what, std::function<bool(QWidget&)> takes, std::function<bool(QWidget&)> act,
                    std::source_location where = std::source_location::current());
// Runs the event loop until `ready` holds: true then. False, with the test failed as Await
// fails it, when it does not within WindowWaitLimit(); false too, without a second failure,
// when another wait gave up meanwhile.
bool WaitUntil(std::string what, std::function<bool()> ready,
               std::source_location where = std::source_location::current());
// The failure of a wait that has run out: the test fails at `where` naming `what` and the
// windows up, every wait still on ends, and the modal windows up are closed. For a watch
// that keeps its own time (a window answered that does not go).
void GiveUpWaiting(const std::string& what, std::source_location where);
// The windows shown, one a line: class, title and text, and which is the active modal one.
std::string WindowsUp();
// One window so: its class (and form), its title and its text.
std::string Described(QWidget& window);

// Clicks the button of the next message box (or the input box's OK or Cancel) with the mouse,
// once the box is up and the button has its place; `typed` goes into an input box first. One
// click answers the box: a box still up after it (and after a moment's events, for a close
// that comes from the event loop) fails the test, naming the box and the button, and is
// closed; it is never clicked again. A box that has no such button fails the test at once.
void AnswerNextBox(desktop::Answer answer, std::optional<QString> typed = std::nullopt,
                   std::source_location where = std::source_location::current());
// Chooses `path` in the file dialog up as an operator does, by its path in the file name box,
// and waits for the dialog to take it and close.
void ChooseFile(QFileDialog& dialog, const QString& path,
                std::source_location where = std::source_location::current());
// Chooses `path` in the next file dialog as soon as it is up.
void ChooseInNextFileDialog(const QString& path, std::source_location where = std::source_location::current());
// Runs `act` from the event loop once the modal form's window is up.
void WhenModal(const std::string& form, std::function<void(FormView&)> act,
               std::source_location where = std::source_location::current());

// The name of a class, without its namespaces, for a wait's message.
std::string ClassName(const std::type_info& type);

// A window is up for a test to act on once it is shown and the window system has exposed
// it; before that Qt may not have laid it out (a box's buttons stood 0 pixels high, and a
// click at a button's centre missed it).
bool IsUp(const QWidget& window);

// Acts on the next modal window of kind T as soon as it is up, however long it takes to open
// (within WindowWaitLimit()); a fixed delay would leave a slow dialog open.
template <class T>
void OnceModal(std::function<void(T&)> act, std::source_location where = std::source_location::current()) {
  ActOnNextModal(
      "a modal " + ClassName(typeid(T)), [](QWidget& window) { return dynamic_cast<T*>(&window) != nullptr; },
      [act = std::move(act)](QWidget& window) {
        act(dynamic_cast<T&>(window));
        return true;
      },
      where);
}

// The index, in a grid's table, of the grid's cell: the fixed rows stand above the table
// and a hidden row is not in it (an invalid index for both).
QModelIndex GridIndex(QTableView& table, int row, int col);

// Mouse and keys as an operator gives them.
void Click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
void DoubleClick(QWidget& widget);
// Keys for ASCII characters; any other character arrives as a key event that carries
// only its text, as a keyboard layout of that script would send it.
void TypeKeys(QWidget& widget, const QString& text);

// What the screen shows of `windows`, their frames and all, as one picture of the part of
// the screen their frames cover, read from the X server's pixels once the window manager has
// framed and placed them. Where no window system holds the screen's pixels (the offscreen
// platform) it is the last window's own painting.
QPixmap ScreenPicture(const std::vector<QWidget*>& windows);

// How many pixels of the area, clipped to the image, are dark (ink rather than paper).
inline int DarkPixels(const QImage& image, const QRect& area) {
  int dark = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  return dark;
}

}  // namespace tarvex::gui::testing
