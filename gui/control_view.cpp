/*
 * Ties form-control models to Qt widgets. Each ControlView is a QObject child of its widget. Sync
 * copies the model's geometry, font, colours and state into the widget, and the event filter takes
 * the widget's mouse and key events and hands them to the model's operator input instead of to Qt.
 * CreateControlView picks a factory registered for the control's kind, falls back to the built-in
 * views, and syncs the result once. The free helpers turn Qt keys, modifiers and buttons into the
 * model's codes and keep line edits to text that text::EnteredText accepts.
 */
#include "gui/control_view.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValidator>
#include <map>
#include <optional>

#include "gui/scale.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/operator_input.h"
#include "platform/forms/static_controls.h"
#include "platform/text/lookalikes.h"

namespace tarvex::gui {

namespace {

// A function-local static is built on first use, so registrations made from other files' static
// initialisers find it ready.
std::map<std::string, ControlViewFactory, std::less<>>& Factories() {
  static std::map<std::string, ControlViewFactory, std::less<>> factories;
  return factories;
}

// Every twin is one UTF-16 unit as its look-alike is, so the caret stays where it was.
class CodePage932Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    const std::optional<std::string> taken = text::EnteredText(input.toStdString());
    // Invalid makes the line edit refuse the keystroke, which raises inputRejected and so the beep
    // set up in TakeOnlyCodePage932; accepted input is replaced by what EnteredText returns.
    if (!taken) return Invalid;
    input = QString::fromStdString(*taken);
    return Acceptable;
  }
};

constexpr int kKeySpace = 32;
constexpr int kKeyEnter = 13;

}  // namespace

// The kinds this library draws; each lives in its own file.
ControlView* CreateBuiltInView(forms::Control& control, QWidget* parent);

int KeyCodeOf(const QKeyEvent& event) {
  const int key = event.key();
  // Qt's codes for A to Z and 0 to 9 pass through unchanged; F1 to F12 become 112 to 123, so F5
  // gives 112 + 4 = 116.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyEnter;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    // A shifted key and its unshifted partner give the same code, such as ';' and ':' both giving
    // 186.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Equal:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    // Any other key gives 0, which KeyPress drops without telling the model.
    default:
      return 0;
  }
}

void TakeOnlyCodePage932(QLineEdit& edit) {
  edit.setValidator(new CodePage932Validator(&edit));
  QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [] { desktop::Current().Beep(); });
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

bool TypesCharacter(const QString& text) {
  if (text.isEmpty()) return false;
  // A surrogate pair is joined into one code point first, so characters outside the basic plane
  // are tested as themselves; empty text types nothing.
  const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
                             ? QChar::surrogateToUcs4(text[0], text[1])
                             : text[0].unicode();
  return QChar::isPrint(first);
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= forms::kShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= forms::kCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= forms::kAltMask;
  return shift;
}

int ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return forms::kRightButton;
    case Qt::MiddleButton:
      return forms::kMiddleButton;
    default:
      // Every other button, including extra buttons and no button, counts as the left button.
      return forms::kLeftButton;
  }
}

ControlView::ControlView(forms::Control& control, QWidget* widget)
    : QObject(widget), control_(&control), life_(control.LifeToken()), widget_(widget) {
  widget->setObjectName(QString::fromStdString(control.Name()));
  // The model decides where the focus is; Qt never moves it on its own.
  widget->setFocusPolicy(Qt::NoFocus);
  widget->installEventFilter(this);
}

ControlView::~ControlView() = default;

void ControlView::Sync() {
  if (!Alive() || widget_ == nullptr) return;
  const forms::Control& control = Model();
  widget_->setGeometry(ToPixels(control.Left()), ToPixels(control.Top()), ToPixels(control.Width()),
                       ToPixels(control.Height()));
  widget_->setFont(FontOf(control));
  widget_->setToolTip(QString::fromStdString(control.ToolTipText()));
  widget_->setEnabled(control.Enabled());
  SyncColours();
  SyncState();
  widget_->setVisible(control.Visible());
}

void ControlView::PropertyChanged(std::string_view) {
  Sync();
}

void ControlView::FocusGiven() {
  if (widget_ != nullptr) widget_->setFocus(Qt::OtherFocusReason);
}

void ControlView::SyncColours() {
  QPalette palette = widget_->palette();
  const QColor back = ToQColor(Model().BackColor());
  const QColor fore = ToQColor(Model().ForeColor());
  // Only the Active and Inactive groups are set; the disabled colours stay the palette's own.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
    palette.setColor(QPalette::Active, role, back), palette.setColor(QPalette::Inactive, role, back);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(QPalette::Active, role, fore), palette.setColor(QPalette::Inactive, role, fore);
  widget_->setPalette(palette);
}

bool ControlView::MousePress(QMouseEvent* event) {
  pressed_ = true;
  doubleClicked_ = false;
  // Only the look of a press is given here. The model hears nothing until release, and returning
  // true keeps the widget from handling the press itself.
  if (auto* button = qobject_cast<QAbstractButton*>(widget_); button && event->button() == Qt::LeftButton)
    button->setDown(true);
  return true;
}

bool ControlView::MouseDoubleClick(QMouseEvent* event) {
  MousePress(event);
  // A double click with a button other than left counts as a plain press, so its release sends an
  // ordinary Click.
  doubleClicked_ = event->button() == Qt::LeftButton;
  return true;
}

bool ControlView::MouseRelease(QMouseEvent* event) {
  // A release whose press this view did not see is swallowed.
  if (!pressed_) return true;
  pressed_ = false;
  if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->setDown(false);
  forms::Control& control = Model();
  if (!doubleClicked_) {
    forms::input::Click(control, ButtonOf(event->button()), ShiftOf(event->modifiers()));
    return true;
  }
  // The first click of the pair has made its MouseDown, MouseUp and Click already; the
  // second adds what the double-click adds.
  doubleClicked_ = false;
  if (!forms::input::CheckOperable(control)) return true;
  // The MouseUp that follows DblClick is placed at the centre with no shift: an 80 by 20 control
  // gets x 40, y 10.
  const double x = control.Width() / 2.0;
  const double y = control.Height() / 2.0;
  control.DblClick();
  // DblClick's handler may destroy or disable the control, so both are checked again before
  // MouseUp.
  if (Alive() && forms::input::CheckOperable(control)) control.MouseUp(forms::kLeftButton, 0, x, y);
  return true;
}

bool ControlView::KeyPress(QKeyEvent* event) {
  const int code = KeyCodeOf(*event);
  if (code == 0) return true;
  forms::Control& control = Model();
  forms::input::Key(control, code, ShiftOf(event->modifiers()));
  // Space presses a focused button, box or option; Enter a focused push button.
  const bool presses = code == kKeySpace || (code == kKeyEnter && control.Kind() == "CommandButton");
  // The click follows only if the Key handlers left the control alive, operable and focused, and
  // only for widgets that are buttons.
  if (presses && Alive() && forms::input::CheckOperable(control) && control.HasFocus() &&
      qobject_cast<QAbstractButton*>(widget_) != nullptr) {
    control.OperatorClick();
  }
  return true;
}

bool ControlView::eventFilter(QObject*, QEvent* event) {
  // For a dead model, every event goes on to the widget unchanged.
  if (!Alive()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return MousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: {
      // Keep the view alive through the action: a handler may close the form.
      QPointer<ControlView> self(this);
      bool handled = MouseRelease(static_cast<QMouseEvent*>(event));
      // If the view was destroyed, true is returned without touching its members.
      return self ? handled : true;
    }
    case QEvent::MouseButtonDblClick:
      return MouseDoubleClick(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
      return KeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      return true;  // KeyUp went with the press, as the operator's key action raises it
    default:
      return false;
  }
}

void RegisterControlView(std::string kind, ControlViewFactory factory) {
  // A later registration for the same kind replaces the earlier one.
  Factories()[std::move(kind)] = std::move(factory);
}

ControlView* CreateControlView(forms::Control& control, QWidget* parent) {
  ControlView* view = nullptr;
  if (auto found = Factories().find(control.Kind()); found != Factories().end()) {
    view = found->second(control, parent);
  }
  // A factory may return null, which leaves the control to the built-in views.
  if (view == nullptr) view = CreateBuiltInView(control, parent);
  view->Sync();
  return view;
}

}  // namespace tarvex::gui
