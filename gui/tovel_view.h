#pragma once

#include <QWidget>

#include "control/host/kz_tovel.h"
#include "gui/control_view.h"
#include "gui/window_surface.h"

namespace tarvex::gui {

// The widget of a number box (`kzTovel`): the box is the numeric-entry control with an
// editing engine of its own, so the widget edits nothing and raises no event itself.
// The operator's keys and mouse go to the box's engine window as window messages (key
// down, the characters in code page 932, key up; button presses, moves and releases at
// the point under the pointer), dispatched through the box's container side as the
// host's own pump does; the widget shows what the engine window paints, frame, caret
// and all.
//
// The model's focus decides, as for every control: a click or a key first gives the box
// the model's focus, which gives its engine window the window focus; the model's focus
// leaving the box takes the window focus away (the box then reports its KeyExit). Tab
// and Shift+Tab go to the box first and then move the model's focus along the tab order.
class TovelView : public ControlView {
 public:
  TovelView(tovelhost::KzTovel& box, QWidget* parent);
  ~TovelView() override;

  tovelhost::KzTovel& Box() const { return static_cast<tovelhost::KzTovel&>(Model()); }
  // The engine window as it was painted last: what the widget shows.
  const QImage& Surface() const { return surface_.Image(); }

  void FocusGiven() override;
  void FocusLost() override;

  // From the message pump: a display list one of the box's windows painted.
  void Painted(winmsg::Hwnd window, const winmsg::DisplayList& list);
  // The box's engine window or one of its children.
  bool Owns(winmsg::Hwnd window) const;

 protected:
  void SyncState() override;
  void SyncColours() override {}
  bool MousePress(QMouseEvent* event) override;
  bool MouseRelease(QMouseEvent* event) override;
  bool MouseDoubleClick(QMouseEvent* event) override;
  bool KeyPress(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The box can take the operator's input: it has the model's focus and its window the
  // window focus. False when a handler refused or closed the form on the way.
  bool Prepare();
  // The host window at the widget's place on screen, shown while the widget is.
  void PlaceHost();
  bool FeedMouse(QMouseEvent* event, int action);
  bool KeyRelease(QKeyEvent* event);
  void TypeCommitted(const QString& text);

  WindowSurface surface_;
};

// Dispatches the window messages waiting on this thread as the Qt desktop does, keys
// offered to the focused box first, and redraws the boxes' widgets. The desktop runs it
// from Qt's event loop whenever something was posted or a timer falls due.
void PumpWindowMessages();

}  // namespace tarvex::gui
