#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/control.h"

class QLineEdit;
class QMouseEvent;
class QKeyEvent;

namespace tarvex::gui {

// The widget of one control, bound both ways: the model's changes come in through
// PropertyChanged and Sync; the operator's mouse and keys go out through the forms
// runtime's operator actions (forms::input), so a person raises the same events, in
// the same order, as an operator script does.
//
// A handler may unload the form in the middle of an action, which destroys the control
// and, soon after, this view: every step after an action checks Alive() first.
class ControlView : public QObject {
 public:
  ControlView(forms::Control& control, QWidget* widget);
  ~ControlView() override;

  forms::Control& Model() const { return *control_; }
  QWidget* Widget() const { return widget_; }
  // The control still exists.
  bool Alive() const { return !life_.expired(); }

  // Everything from the model again: geometry, visibility, colours, font and the
  // kind's own state.
  void Sync();
  // One property changed; the default takes everything again.
  virtual void PropertyChanged(std::string_view property);
  // The model gave this control the focus.
  virtual void FocusGiven();
  // The model's focus went from this control to another.
  virtual void FocusLost() {}

 protected:
  // The kind's own state (text, caption, value ...).
  virtual void SyncState() {}
  // Colours the widget takes; labels and frames paint the background themselves.
  virtual void SyncColours();

  // Mouse and keys as the control's events. The defaults suit buttons: a press and its
  // release make the operator's click, a double-click its DblClick and second MouseUp,
  // keys are the key action (Space on a button also clicks it, as it does on screen).
  virtual bool MousePress(QMouseEvent* event);
  virtual bool MouseRelease(QMouseEvent* event);
  virtual bool MouseDoubleClick(QMouseEvent* event);
  virtual bool KeyPress(QKeyEvent* event);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Watches another object's events too (the viewport of a scrolling widget).
  void Watch(QObject* object) { object->installEventFilter(this); }

 private:
  forms::Control* control_;
  std::weak_ptr<const void> life_;
  QPointer<QWidget> widget_;
  bool pressed_ = false;
  bool doubleClicked_ = false;
};

using ControlViewFactory = std::function<ControlView*(forms::Control& control, QWidget* parent)>;

// The hook for kinds this library does not draw (the numeric-entry control's host gets
// its own widget this way): the factory for a control kind ("kzTovel"). The view it
// makes is owned by its widget.
void RegisterControlView(std::string kind, ControlViewFactory factory);

// The view of a control: its kind's widget, or a placeholder frame with its name for a
// kind nothing draws yet. Owned by the widget, which is a child of `parent`.
ControlView* CreateControlView(forms::Control& control, QWidget* parent);

// Qt's key to the key code the handlers see (65 for A, 13 for Enter ...); 0 for none.
int KeyCodeOf(const QKeyEvent& event);
// Holds a line edit that edits by itself (the grid's in-place editor, the input box) to the
// rule of every box, however the text comes (keys, an input method, a paste, a drop): the
// look-alikes become their code page 932 twins, and an edit that would leave a character code
// page 932 cannot hold is undone with a beep.
void TakeOnlyCodePage932(QLineEdit& edit);
// Shift, Ctrl, Alt or Meta on its own.
bool IsModifierKey(int key);
// Whether a key's text begins with a printable character, one outside the basic plane
// (a surrogate pair, such as 😀 or 𠮷) included.
bool TypesCharacter(const QString& text);
// The shift state of the keyboard modifiers (shift 1, ctrl 2, alt 4).
int ShiftOf(Qt::KeyboardModifiers modifiers);
int ButtonOf(Qt::MouseButton button);

}  // namespace tarvex::gui
