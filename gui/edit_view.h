#pragma once

#include <QLineEdit>
#include <string>

#include "gui/control_view.h"
#include "platform/forms/edit_box.h"

namespace tarvex::gui {

// The widget of a text, offset or date box. Qt edits nothing itself: every key goes to
// the box through the operator's actions and the widget then shows the box's text and
// selection. Only the mouse places the caret, which the box takes before the next key.
class EditView : public ControlView {
 public:
  EditView(forms::EditBox& box, QWidget* parent);

  forms::EditBox& Box() const { return static_cast<forms::EditBox&>(Model()); }
  QLineEdit* Edit() const { return edit_; }
  void FocusGiven() override;

 protected:
  void SyncState() override;
  bool MousePress(QMouseEvent* event) override;
  bool MouseRelease(QMouseEvent* event) override;
  bool MouseDoubleClick(QMouseEvent* event) override;
  bool KeyPress(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The caret or selection of the widget into the box, and back.
  void TakeSelection();
  void ShowSelection();
  // Characters typed (a key, an input method's commit, a paste) at the selection.
  void TypeText(const QString& text, int keyCode, int shift);

  QLineEdit* edit_;
};

}  // namespace tarvex::gui
