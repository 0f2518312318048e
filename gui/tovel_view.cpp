#include "gui/tovel_view.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/operator_input.h"
#include "platform/text/utf8.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/window.h"

namespace tarvex::gui {

namespace {

// The window messages of the boxes run from Qt's event loop: a post wakes the pump, a
// timer of a window wakes it when it falls due, and every finished paint goes to the
// widget of the box whose window painted it.
struct Pump {
  std::vector<TovelView*> views;
  std::atomic<QObject*> context{nullptr};  // read by wakes from any thread
  QTimer* timer = nullptr;
  std::atomic<bool> scheduled{false};
  winmsg::Hwnd caretOwner = winmsg::kNoWindow;  // the window whose caret was shown last
};

Pump& ThePump() {
  static Pump pump;
  return pump;
}

void SchedulePump() {
  Pump& pump = ThePump();
  QObject* context = pump.context;
  if (context == nullptr || pump.scheduled.exchange(true)) return;
  QMetaObject::invokeMethod(
      context, [] { PumpWindowMessages(); }, Qt::QueuedConnection);
}

void InstallPump() {
  Pump& pump = ThePump();
  if (pump.context != nullptr) return;
  auto* context = new QObject(QCoreApplication::instance());
  pump.context = context;
  // The application goes at the program's end; the window layer then has no one to wake.
  QObject::connect(context, &QObject::destroyed, [] {
    winmsg::SetWakeCallback({});
    winmsg::SetPaintSink({});
    ThePump().context = nullptr;
    ThePump().timer = nullptr;
  });
  pump.timer = new QTimer(context);
  pump.timer->setSingleShot(true);
  QObject::connect(pump.timer, &QTimer::timeout, [] { PumpWindowMessages(); });
  // Posts may come from any thread; the queued call runs on this one.
  winmsg::SetWakeCallback([] { SchedulePump(); });
  winmsg::SetPaintSink([](winmsg::Hwnd window, const winmsg::DisplayList& list) {
    for (TovelView* view : std::vector<TovelView*>(ThePump().views)) {
      if (view->Owns(window)) view->Painted(window, list);
    }
  });
}

// Shift, Ctrl and Alt of the window layer as the event says they are held.
void FeedModifiers(Qt::KeyboardModifiers modifiers) {
  const std::pair<Qt::KeyboardModifier, winmsg::UINT> keys[] = {{Qt::ShiftModifier, winmsg::VK_SHIFT},
                                                                {Qt::ControlModifier, winmsg::VK_CONTROL},
                                                                {Qt::AltModifier, winmsg::VK_MENU}};
  for (const auto& [modifier, key] : keys) {
    const bool held = winmsg::GetKeyState(static_cast<int>(key)) < 0;
    const bool wanted = (modifiers & modifier) != 0;
    if (wanted && !held) winmsg::FeedKeyDown(key);
    if (!wanted && held) winmsg::FeedKeyUp(key);
  }
}

// The virtual key of a Qt key: the key codes the forms see are the virtual keys.
winmsg::UINT VirtualKeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Shift:
      return winmsg::VK_SHIFT;
    case Qt::Key_Control:
      return winmsg::VK_CONTROL;
    case Qt::Key_Alt:
      return winmsg::VK_MENU;
    case Qt::Key_Asterisk:
      return winmsg::VK_MULTIPLY;
    case Qt::Key_Plus:
      return winmsg::VK_ADD;
    default:
      break;
  }
  const int code = KeyCodeOf(event);
  if (code == 0 && !event.text().isEmpty()) return winmsg::VK_PROCESSKEY;  // an input method's character
  return static_cast<winmsg::UINT>(code);
}

// The characters a key gives the window, as the window system translates them: the
// text, with Backspace, Enter and Esc as their control characters and Ctrl with a
// letter as its control character. Tab gives none: the container takes it.
std::string CharactersOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  switch (event.key()) {
    case Qt::Key_Backspace:
      return "\b";
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return "\r";
    case Qt::Key_Escape:
      return "\x1b";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return {};
    default:
      break;
  }
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
      return std::string(1, static_cast<char>(event.key() - Qt::Key_A + 1));
    return {};
  }
  const QString text = event.text();
  if (!TypesCharacter(text)) return {};
  return text.toStdString();
}

winmsg::MouseButton WindowButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return winmsg::MouseButton::kLeft;
    case Qt::RightButton:
      return winmsg::MouseButton::kRight;
    case Qt::MiddleButton:
      return winmsg::MouseButton::kMiddle;
    default:
      return winmsg::MouseButton::kNone;
  }
}

// Shows the engine window's pixels and its caret.
class TovelWidget : public QWidget {
 public:
  explicit TovelWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
  }
  TovelView* view = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (view == nullptr || !view->Alive()) return;
    painter.drawImage(0, 0, view->Surface());
    const winmsg::CaretInfo caret = winmsg::GetCaretInfo();
    if (caret.visible && view->Owns(caret.owner) && hasFocus()) {
      const QPoint origin = ClientOrigin(caret.owner);
      painter.fillRect(QRect(origin.x() + caret.rect.left, origin.y() + caret.rect.top,
                             std::max(1, caret.rect.Width()), caret.rect.Height()),
                       Qt::black);
    }
  }

 private:
  static QPoint ClientOrigin(winmsg::Hwnd window) {
    winmsg::Point client{0, 0};
    winmsg::ClientToScreen(window, &client);
    winmsg::Rect outer{};
    winmsg::GetWindowRect(window, &outer);
    return QPoint(client.x - outer.left, client.y - outer.top);
  }
};

}  // namespace

void PumpWindowMessages() {
  Pump& pump = ThePump();
  pump.scheduled = false;
  winmsg::PumpMessages(tovelhost::OfferKeyToFocusedBox);
  // What a window painted is shown as it arrives; the caret is drawn by the widget, so the
  // boxes it left and reached are shown again.
  const winmsg::CaretInfo caret = winmsg::GetCaretInfo();
  for (TovelView* view : pump.views) {
    if (view->Widget() != nullptr && (view->Owns(caret.owner) || view->Owns(pump.caretOwner)))
      view->Widget()->update();
  }
  pump.caretOwner = caret.owner;
  if (pump.timer != nullptr) {
    if (const std::optional<std::uint64_t> due = winmsg::MsUntilNextTimer()) {
      pump.timer->start(static_cast<int>(std::min<std::uint64_t>(std::max<std::uint64_t>(*due, 1), 60000)));
    }
  }
}

TovelView::TovelView(tovelhost::KzTovel& box, QWidget* parent) : ControlView(box, new TovelWidget(parent)) {
  static_cast<TovelWidget*>(Widget())->view = this;
  InstallPump();
  ThePump().views.push_back(this);
}

TovelView::~TovelView() {
  std::erase(ThePump().views, this);
  if (Alive()) winmsg::ShowWindow(Box().HostWindow(), winmsg::SW_HIDE);
}

bool TovelView::Owns(winmsg::Hwnd window) const {
  return Alive() && window != winmsg::kNoWindow && window == Box().Window();
}

void TovelView::PlaceHost() {
  if (!Alive() || Widget() == nullptr) return;
  const winmsg::Hwnd host = Box().HostWindow();
  const QPoint place = Widget()->mapToGlobal(QPoint(0, 0));
  winmsg::Rect outer{};
  winmsg::GetWindowRect(host, &outer);
  if (outer.left != place.x() || outer.top != place.y())
    winmsg::MoveWindow(host, place.x(), place.y(), outer.Width(), outer.Height(), false);
  const bool shown = Widget()->isVisible();
  if (winmsg::IsWindowVisible(host) != shown) {
    winmsg::ShowWindow(host, shown ? winmsg::SW_SHOW : winmsg::SW_HIDE);
    SchedulePump();
  }
}

void TovelView::SyncState() {
  if (!Alive()) return;
  const winmsg::Hwnd window = Box().Window();
  if (window == winmsg::kNoWindow) return;
  winmsg::Rect outer{};
  winmsg::GetWindowRect(window, &outer);
  if (outer.Width() != Widget()->width() || outer.Height() != Widget()->height()) {
    Box().FitWindow(Widget()->width(), Widget()->height());
    winmsg::GetWindowRect(window, &outer);
  }
  winmsg::Point client{0, 0};
  winmsg::ClientToScreen(window, &client);
  const QSize size(outer.Width(), outer.Height());
  if (surface_.Image().size() != size) {
    surface_.Resize(size, QPoint(client.x - outer.left, client.y - outer.top));
    // A new surface: the whole window again, frame included.
    winmsg::SendMessage(window, winmsg::WM_NCPAINT, 1);
    winmsg::InvalidateRect(window, nullptr, true);
  }
  SchedulePump();
}

void TovelView::Painted(winmsg::Hwnd window, const winmsg::DisplayList& list) {
  winmsg::Rect outer{};
  winmsg::GetWindowRect(window, &outer);
  winmsg::Point client{0, 0};
  winmsg::ClientToScreen(window, &client);
  surface_.Resize(QSize(outer.Width(), outer.Height()), QPoint(client.x - outer.left, client.y - outer.top));
  surface_.Draw(list);
  if (Widget() != nullptr) Widget()->update();
}

void TovelView::FocusGiven() {
  ControlView::FocusGiven();
  if (!Alive()) return;
  const winmsg::Hwnd window = Box().Window();
  if (window != winmsg::kNoWindow && winmsg::GetFocus() != window) winmsg::SetFocus(window);
  SchedulePump();
}

void TovelView::FocusLost() {
  if (!Alive()) return;
  const winmsg::Hwnd window = Box().Window();
  // The box reports its KeyExit when it loses the window focus.
  if (window != winmsg::kNoWindow && winmsg::GetFocus() == window) winmsg::SetFocus(winmsg::kNoWindow);
  SchedulePump();
}

bool TovelView::Prepare() {
  tovelhost::KzTovel& box = Box();
  if (!forms::input::CheckOperable(box)) return false;
  const auto life = box.LifeToken();
  if (!box.HasFocus() && (!forms::input::Focus(box) || life.expired())) return false;
  if (!box.HasFocus()) return false;
  const winmsg::Hwnd window = box.Window();
  if (window == winmsg::kNoWindow) return false;
  if (winmsg::GetFocus() != window) winmsg::SetFocus(window);
  PlaceHost();
  return !life.expired() && winmsg::GetFocus() == window;
}

bool TovelView::FeedMouse(QMouseEvent* event, int action) {
  if (!Alive()) return true;
  const winmsg::Hwnd window = Box().Window();
  PlaceHost();
  const QPoint at = event->position().toPoint() - surface_.ClientOrigin();
  winmsg::Point screen{at.x(), at.y()};
  winmsg::ClientToScreen(window, &screen);
  const auto mouseAction = static_cast<winmsg::MouseAction>(action);
  const winmsg::MouseButton button = WindowButtonOf(event->button());
  const int modifiers = ShiftOf(event->modifiers());
  if (mouseAction == winmsg::MouseAction::kMove) {
    // Only over this box, or while it holds the mouse.
    const winmsg::Hwnd under = winmsg::WindowFromPoint(screen);
    if (winmsg::GetCapture() != window && under != window) return true;
  } else if (mouseAction != winmsg::MouseAction::kUp && winmsg::GetCapture() == winmsg::kNoWindow) {
    // Boxes of other windows may lie at the same place of the screen: the press is this box's.
    winmsg::SetCapture(window);
  }
  winmsg::FeedMouse(button, mouseAction, screen, modifiers);
  PumpWindowMessages();
  return true;
}

bool TovelView::MousePress(QMouseEvent* event) {
  if (!Prepare()) return true;
  return FeedMouse(event, static_cast<int>(winmsg::MouseAction::kDown));
}

bool TovelView::MouseRelease(QMouseEvent* event) {
  return FeedMouse(event, static_cast<int>(winmsg::MouseAction::kUp));
}

bool TovelView::MouseDoubleClick(QMouseEvent* event) {
  if (!Prepare()) return true;
  return FeedMouse(event, static_cast<int>(winmsg::MouseAction::kDoubleClick));
}

bool TovelView::KeyPress(QKeyEvent* event) {
  const winmsg::UINT key = VirtualKeyOf(*event);
  if (IsModifierKey(event->key())) {
    if (key != 0) winmsg::FeedKeyDown(key);
    PumpWindowMessages();
    return true;
  }
  if (!Prepare()) return true;
  FeedModifiers(event->modifiers());
  if (key != 0) winmsg::FeedKeyDown(key, 0, false, event->isAutoRepeat() ? 2 : 1);
  const std::string characters = CharactersOf(*event);
  if (!characters.empty() && forms::input::TakeEntered(characters)) winmsg::FeedText(characters);
  PumpWindowMessages();
  return true;
}

bool TovelView::KeyRelease(QKeyEvent* event) {
  if (event->isAutoRepeat()) return true;
  const winmsg::UINT key = VirtualKeyOf(*event);
  if (key != 0) winmsg::FeedKeyUp(key);
  if (!IsModifierKey(event->key())) FeedModifiers(event->modifiers());
  PumpWindowMessages();
  return true;
}

void TovelView::TypeCommitted(const QString& text) {
  if (text.isEmpty() || !Prepare()) return;
  const std::optional<std::string> taken = forms::input::TakeEntered(text.toStdString());
  if (!taken) return;
  // Each character as its own key: the input method's key, the character, the key's release.
  for (char32_t c : text::ToUtf32(*taken)) {
    if (!Alive()) return;
    winmsg::FeedKeyDown(winmsg::VK_PROCESSKEY);
    winmsg::FeedChar(static_cast<char32_t>(c));
    winmsg::FeedKeyUp(winmsg::VK_PROCESSKEY);
    PumpWindowMessages();
  }
}

bool TovelView::eventFilter(QObject* watched, QEvent* event) {
  if (!Alive()) return false;
  switch (event->type()) {
    case QEvent::KeyRelease:
      return KeyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::MouseMove:
      return FeedMouse(static_cast<QMouseEvent*>(event), static_cast<int>(winmsg::MouseAction::kMove));
    case QEvent::InputMethod:
      TypeCommitted(static_cast<QInputMethodEvent*>(event)->commitString());
      return true;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
      PlaceHost();
      return false;
    default:
      return ControlView::eventFilter(watched, event);
  }
}

}  // namespace tarvex::gui
