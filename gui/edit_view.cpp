/*
 * Routes every edit of a text, offset or date box through the forms runtime's operator actions,
 * with the QLineEdit only showing the result. Keys and input-method commits become the box's key
 * and typing actions. Afterwards SyncState or ShowSelection copies the box's text and selection
 * back into the widget. Selection positions count characters in the box and UTF-16 units in the
 * widget, so every crossing converts through Utf16Position and CharacterPosition. A handler can
 * unload the form during any action, so each step after one checks Alive() or a life token.
 */
#include "gui/edit_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/desktop/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/operator_input.h"
#include "platform/text/utf8.h"

namespace tarvex::gui {

namespace {

// The line edit shows what an input method is composing; the composed text itself goes
// to the box like any typed text.
class BoxEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // The rebuilt event keeps only the preedit string and its attributes, so the line edit draws the
  // composition but never inserts the committed text itself.
  void ShowComposing(QInputMethodEvent* event) {
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
  }
};

// Characters of the box's text to UTF-16 positions of the widget, and back.
int Utf16Position(const std::string& text, std::size_t characters) {
  // Example: for "a😀b" and 2 characters, "a😀" is three UTF-16 units, giving 3.
  return static_cast<int>(QString::fromStdString(text::Left(text, characters)).size());
}

std::size_t CharacterPosition(const QString& text, int utf16) {
  // The reverse: 3 UTF-16 units of "a😀b" are 2 code points, giving 2.
  return static_cast<std::size_t>(text.left(utf16).toUcs4().size());
}

// A key whose own character the key action types: letters, digits and the space bar.
bool KeyTypesItsCharacter(int keyCode, int shift, const QString& text) {
  // Exactly one UTF-16 unit, and no modifier beyond Shift; anything else is typed as text.
  if (text.size() != 1 || (shift & ~forms::kShiftMask) != 0) return false;
  const char16_t c = text[0].unicode();
  const bool shifted = (shift & forms::kShiftMask) != 0;
  // 'A' must give "a" unshifted or "A" shifted; other letters, such as caps lock's, take the
  // typing path.
  if (keyCode >= 'A' && keyCode <= 'Z') return c == (shifted ? keyCode : keyCode - 'A' + 'a');
  if (keyCode >= '0' && keyCode <= '9') return !shifted && c == keyCode;
  return keyCode == ' ' && c == ' ';
}

}  // namespace

EditView::EditView(forms::EditBox& box, QWidget* parent)
    : ControlView(box, new BoxEdit(parent)), edit_(static_cast<QLineEdit*>(Widget())) {
  edit_->setAttribute(Qt::WA_InputMethodEnabled, true);
  edit_->setFrame(true);
  if (box.Kind() == "kzNumber") edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EditView::SyncState() {
  const QString text = QString::fromStdString(Box().Text());
  if (edit_->text() != text) edit_->setText(text);
  if (Model().HasFocus()) ShowSelection();
}

void EditView::FocusGiven() {
  ControlView::FocusGiven();
  ShowSelection();
}

void EditView::TakeSelection() {
  const QString shown = edit_->text();
  // When the widget shows other text than the box, its positions do not map onto the box's
  // characters, so the box keeps its own selection.
  if (shown.toStdString() != Box().Text()) return;
  if (edit_->hasSelectedText()) {
    const int start = edit_->selectionStart();
    const std::size_t first = CharacterPosition(shown, start);
    Box().Select(first, CharacterPosition(shown, start + edit_->selectedText().size()) - first);
  } else {
    Box().Select(CharacterPosition(shown, edit_->cursorPosition()), 0);
  }
}

void EditView::ShowSelection() {
  const std::string text = Box().Text();
  // SelStart and SelLength count characters, so both ends are converted to UTF-16 units.
  const int start = Utf16Position(text, Box().SelStart());
  const int end = Utf16Position(text, Box().SelStart() + Box().SelLength());
  if (end > start) {
    edit_->setSelection(start, end - start);
  } else {
    edit_->setCursorPosition(start);
  }
}

bool EditView::MousePress(QMouseEvent* event) {
  ControlView::MousePress(event);
  return false;  // the line edit places the caret
}

bool EditView::MouseDoubleClick(QMouseEvent* event) {
  ControlView::MouseDoubleClick(event);
  return false;
}

bool EditView::MouseRelease(QMouseEvent* event) {
  // The caret the mouse placed goes to the box before the click events, so their handlers see it.
  // Those handlers may move it again, so it is shown afterwards.
  TakeSelection();
  ControlView::MouseRelease(event);
  if (Alive()) ShowSelection();
  return true;
}

void EditView::TypeText(const QString& text, int keyCode, int shift) {
  forms::EditBox& box = Box();
  if (KeyTypesItsCharacter(keyCode, shift, text)) {
    forms::input::Key(box, keyCode, shift);
    return;
  }
  const std::optional<std::string> taken = forms::input::TakeEntered(text.toStdString());
  if (!taken) return;
  const std::string& typed = *taken;
  const std::size_t size = text::CharCount(box.Text());
  // A whole, non-empty selection is replaced by Type; a caret at the end appends.
  if (box.SelStart() == 0 && box.SelLength() == size && size > 0) {
    forms::input::Type(box, typed);
  } else if (box.SelStart() == size) {
    forms::input::Append(box, typed);
  } else {
    // In the middle of the text: the box's selection stays where the operator put it.
    for (char32_t c : text::ToUtf32(typed)) {
      // A fresh token for each character, because any of its events may unload the form.
      std::weak_ptr<const void> life = box.LifeToken();
      int down = 229;
      box.KeyDown(down, 0);
      if (life.expired()) return;
      int character = static_cast<int>(c);
      box.KeyPress(character);
      if (life.expired()) return;
      // KeyPress gets the character as a variable; 0 afterwards drops it, and any other value is
      // inserted in its place.
      if (character != 0) {
        std::string one;
        text::AppendUtf8(one, static_cast<char32_t>(character));
        box.OperatorEdit(box.ReplacingSelection(one));
        if (life.expired()) return;
      }
      int up = 229;
      box.KeyUp(up, 0);
      if (life.expired()) return;
    }
  }
}

bool EditView::KeyPress(QKeyEvent* event) {
  const int shift = ShiftOf(event->modifiers());
  const int code = KeyCodeOf(*event);
  TakeSelection();
  forms::EditBox& box = Box();
  // Ctrl without Alt: the box's own edit keys, handled before any typed text.
  if ((shift & forms::kCtrlMask) != 0 && (shift & forms::kAltMask) == 0) {
    // The edit keys of every box, which raise no events of their own.
    if (code == 'A') box.SelectAll();
    if ((code == 'C' || code == 'X') && box.SelLength() > 0)
      desktop::Current().SetClipboardText(text::Mid(box.Text(), box.SelStart(), box.SelLength()));
    if (code == 'X' && box.SelLength() > 0) forms::input::Key(box, 46, 0);
    if (code == 'V' && desktop::Current().ClipboardHasText() && forms::input::CheckOperable(box))
      TypeText(QString::fromStdString(desktop::Current().ClipboardText()), 0, 0);
    if (Alive()) ShowSelection();
    return true;
  }
  const QString text = event->text();
  const bool printable = TypesCharacter(text);
  if (printable && forms::input::CheckOperable(box)) {
    TypeText(text, code, shift);
  } else if (code != 0) {
    forms::input::Key(box, code, shift);
  }
  // The key action may have changed the text or selection, which the widget then shows again.
  if (Alive()) SyncState();
  return true;
}

bool EditView::eventFilter(QObject* watched, QEvent* event) {
  if (Alive() && event->type() == QEvent::InputMethod) {
    auto* composing = static_cast<QInputMethodEvent*>(event);
    // Only a commit reaches the box. Returning true keeps the line edit from inserting it a second
    // time.
    if (!composing->commitString().isEmpty()) {
      TakeSelection();
      if (forms::input::CheckOperable(Box())) TypeText(composing->commitString(), 0, 0);
      if (!Alive()) return true;
      SyncState();
    }
    static_cast<BoxEdit*>(edit_)->ShowComposing(composing);
    return true;
  }
  return ControlView::eventFilter(watched, event);
}

}  // namespace tarvex::gui
