/*
 * Implements the window procedure of the numeric editing engine's window class. Each window gets a
 * State record holding a NumberModel plus display, spin and input settings; the record is created
 * on WM_NCCREATE and erased on WM_NCDESTROY in a mutex-guarded map keyed by handle. Procedure
 * first offers every message to EngineMessage, which handles the private ENGM_ messages, the plain
 * ones through tables; whatever it declines falls to the standard message switch. Keys,
 * characters, clipboard, drops and program writes all change the model through Edit, which redraws
 * and sends ENGN_CHANGE as a WM_COMMAND to the window itself; WM_COMMAND then forwards it to the
 * parent when parentNotify is set.
 */
#include "control/engine/engine_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "control/engine/engine_font.h"
#include "control/engine/engine_messages.h"
#include "control/engine/number_model.h"
#include "platform/com/variant.h"
#include "platform/desktop/desktop.h"
#include "platform/text/cp932.h"
#include "platform/text/lookalikes.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/window.h"

namespace tarvex::engine {

using namespace winmsg;

namespace {

// Timer id for the auto-repeat while a spin button is held; WM_TIMER hands any other id to
// DefWindowProc.
constexpr UINT_PTR kSpinTimer = 0x5350;
// Pixels taken off the right of the edit area for the spin buttons whenever they are shown.
constexpr int kSpinWidth = 15;
// Bit 0 of ENGM_SETOPTION's value, passed on to the model as thousands grouping.
constexpr int kGroupingOption = 1;

// System colours used in drawing.
constexpr ColorRef kButtonFace = 0x8000000F;
constexpr ColorRef kButtonShadow = 0x80000010;
constexpr ColorRef kGrayText = 0x80000011;
constexpr ColorRef kButtonHighlight = 0x80000014;
constexpr ColorRef kDarkShadow = 0x80000015;
constexpr ColorRef kLight = 0x80000016;
constexpr ColorRef kHighlight = 0x8000000D;
constexpr ColorRef kHighlightText = 0x8000000E;
constexpr ColorRef kWindowFrame = 0x80000006;

// Per-window data. The fields from focused on are run-time state; the fields above them are
// settings changed by messages.
struct State {
  NumberModel model;
  bool hosted = false;
  bool parentNotify = true;
  // The defaults are 1 (right) and 2 (centre) in the header's codes, so a new box shows its number
  // right-aligned and vertically centred.
  int alignH = 1;
  int alignV = 2;
  int marginLeft = 1, marginRight = 1, marginTop = 1, marginBottom = 1;
  ColorRef back = 0x80000005;
  ColorRef fore = 0x80000008;
  ColorRef negative = Rgb(255, 0, 0);
  int appearance = 1;
  int border = 1;
  bool highlight = false;
  bool contextMenu = true;
  bool errorBeep = false;
  bool readOnly = false;
  int moveOnLR = 0;
  int mousePointer = 0;
  WPARAM mouseIcon = 0;
  bool spinEnabled = true;
  int spinDelay = 100;
  int spinIncrement = 1;
  bool spinWrap = false;
  bool spinKeys = false;
  int spinLayout = 0;
  int spinShow = 0;
  bool userMode = true;
  bool modeToggle = true;
  int options = 0;
  bool dialogKeys = false;
  // Starts from an empty FontDesc. WM_SETFONT replaces the font and keeps the handle in
  // fontHandle, which WM_GETFONT returns.
  Font font = ToWindowFont(com::FontDesc{});
  WPARAM fontHandle = 0;
  // The value put back when focus leaves with an out-of-range value. It is set on focus gain when
  // the value is in range, on accepted program writes and by ENGM_DATABIND bit 1. An empty
  // optional restores an empty box.
  std::optional<double> restorePoint;
  bool focused = false;
  bool mouseInside = false;
  bool selecting = false;
  // +1 while the up button is held, -1 for the down button, 0 otherwise; the repeat timer spins in
  // this direction.
  int spinning = 0;
  // Set between ENGM_DROPENTER and ENGM_DROPLEAVE or ENGM_INSERTTEXT; while it is set, the caret
  // is hidden and the selection is not highlighted.
  bool dropping = false;
};

std::mutex gMutex;
// shared_ptr values let a handler keep its State alive even if the window is destroyed and erased
// during a nested SendMessage.
std::map<Hwnd, std::shared_ptr<State>> gStates;

// Null for a window that has not yet had WM_NCCREATE or has already had WM_NCDESTROY; Procedure
// then defers to DefWindowProc.
std::shared_ptr<State> StateOf(Hwnd hwnd) {
  std::lock_guard lock(gMutex);
  auto it = gStates.find(hwnd);
  return it == gStates.end() ? nullptr : it->second;
}

// ---- notifications ----

void Notify(Hwnd hwnd, std::uint16_t code, LPARAM lParam = 0) {
  // The notification goes to the window itself, with the control id in the low word and the code
  // in the high word. The WM_COMMAND case decides whether the parent sees it.
  SendMessage(hwnd, WM_COMMAND, MakeWParam(static_cast<int>(GetDlgCtrlID(hwnd)), code), lParam);
}

void Beep(const State& s) {
  if (s.errorBeep) desktop::Current().Beep();
}

// A handler of ENGN_INVALIDINPUT may destroy the window; in that case the beep is skipped.
void RefuseInput(Hwnd hwnd, const State& s) {
  Notify(hwnd, ENGN_INVALIDINPUT);
  if (IsWindow(hwnd)) Beep(s);
}

// ---- geometry ----

int CharWidth(const State& s) {
  // Every character is taken to be this wide: half the font height, rounded up, and at least 1.
  // For example, height -13 gives (13 + 1) / 2 = 7 pixels.
  return std::max(1, (std::abs(s.font.height) + 1) / 2);
}
// The font height plus 2, for example 15 for height -13. It is also the caret's height.
int LineHeight(const State& s) {
  return std::abs(s.font.height) + 2;
}
// No border gives 0. A border with the 3D appearance gives a 2-pixel sunken frame; with flat or
// theme it gives a 1-pixel frame, as Paint draws them.
int BorderWidth(const State& s) {
  return s.border == 0 ? 0 : s.appearance == 1 ? 2 : 1;
}
// The buttons need layout bit 0, and with spinShow 1 also focus. A focus change can therefore
// change the edit area's width.
bool SpinShown(const State& s) {
  return (s.spinLayout & 1) != 0 && (s.spinShow == 0 || s.focused);
}
Rect Client(Hwnd hwnd) {
  Rect r;
  GetClientRect(hwnd, &r);
  return r;
}
// The number's area: inside the border, left of the spin buttons (margins not taken off).
Rect EditArea(Hwnd hwnd, const State& s) {
  const Rect c = Client(hwnd);
  const int b = BorderWidth(s);
  // The max calls keep right not less than left, and bottom not less than top, in a window smaller
  // than two borders.
  Rect r{c.left + b, c.top + b, std::max(c.left + b, c.right - b), std::max(c.top + b, c.bottom - b)};
  if (SpinShown(s)) r.right = std::max(r.left, r.right - kSpinWidth);
  return r;
}
// Meaningful only while SpinShown: a strip kSpinWidth wide, directly right of the edit area.
Rect SpinArea(Hwnd hwnd, const State& s) {
  const Rect e = EditArea(hwnd, s);
  return {e.right, e.top, e.right + kSpinWidth, e.bottom};
}
// While focused, the editing form; otherwise the resting form, where the header places the
// grouping option.
std::string Shown(const State& s) {
  return s.focused ? s.model.Display() : s.model.RestingDisplay();
}
// The box of the shown text.
Rect TextBox(Hwnd hwnd, const State& s) {
  const Rect e = EditArea(hwnd, s);
  const Rect inner{e.left + s.marginLeft, e.top + s.marginTop, e.right - s.marginRight,
                   e.bottom - s.marginBottom};
  // One CharWidth cell per byte of the shown text. For example, "123.45" at a width of 7 is 42
  // pixels.
  const int width = static_cast<int>(Shown(s).size()) * CharWidth(s);
  const int height = LineHeight(s);
  int x = inner.left;
  // Right alignment puts the text's right edge on the inner right edge: an inner box of 2 to 100
  // with a width of 42 gives x = 58. Centring splits the spare width evenly.
  if (s.alignH == 1) x = inner.right - width;
  if (s.alignH == 2) x = inner.left + (inner.Width() - width) / 2;
  int y = inner.top;
  // Bottom and centre alignment mirror the horizontal cases. Text taller than the inner box
  // overhangs it, and Paint clips it to the edit area.
  if (s.alignV == 1) y = inner.bottom - height;
  if (s.alignV == 2) y = inner.top + (inner.Height() - height) / 2;
  return {x, y, x + width, y + height};
}
int CharFromX(Hwnd hwnd, const State& s, int x) {
  const Rect box = TextBox(hwnd, s);
  const int cw = CharWidth(s);
  // Adding half a cell rounds to the nearest character boundary. With box.left 58 and a cell of 7,
  // x = 62 gives (4 + 3) / 7 = 1. Points left of the box give 0, and the result never exceeds
  // Length.
  const int index = (x - box.left + cw / 2) / cw;
  return std::clamp(x < box.left ? 0 : index, 0, s.model.Length());
}
Point PosFromChar(Hwnd hwnd, const State& s, int index) {
  const Rect box = TextBox(hwnd, s);
  return {box.left + std::clamp(index, 0, s.model.Length()) * CharWidth(s), box.top};
}

// The whole client area is invalidated and erased. The caret moves only when this window owns it,
// because a caret exists only after focus in user mode.
void Refresh(Hwnd hwnd, const State& s) {
  InvalidateRect(hwnd, nullptr, true);
  if (s.focused && GetCaretInfo().owner == hwnd) {
    const Point p = PosFromChar(hwnd, s, s.model.Caret());
    SetCaretPos(p.x, p.y);
  }
}

// Runs an edit and sends the change notification when the value changed.
template <class F>
auto Edit(Hwnd hwnd, State& s, F&& edit) {
  // Values are compared rather than edits counted, so caret moves and retyping the same value send
  // no ENGN_CHANGE.
  const auto before = s.model.Value();
  auto result = edit();
  Refresh(hwnd, s);
  if (s.model.Value() != before) Notify(hwnd, ENGN_CHANGE);
  return result;
}

// A read-only box only beeps, when errorBeep is on, without notifying. A refused edit sends
// ENGN_INVALIDINPUT and then beeps.
void OperatorEdit(Hwnd hwnd, State& s, EditResult (NumberModel::*edit)()) {
  if (s.readOnly) {
    Beep(s);
    return;
  }
  if (Edit(hwnd, s, [&] { return (s.model.*edit)(); }) == EditResult::kRefused) RefuseInput(hwnd, s);
}

void TypeChar(Hwnd hwnd, State& s, char c) {
  if (s.readOnly) {
    Beep(s);
    return;
  }
  if (Edit(hwnd, s, [&] { return s.model.Type(c); }) == EditResult::kRefused) RefuseInput(hwnd, s);
}

// Spinning is silently ignored when read-only, disabled or switched off. A successful spin moves
// the caret to the end with nothing selected, then notifies the direction; a spin the model
// refuses only beeps. The IsWindow check covers an ENGN_CHANGE handler that destroys the window.
void DoSpin(Hwnd hwnd, State& s, int direction) {
  if (s.readOnly || !s.spinEnabled || !IsWindowEnabled(hwnd)) return;
  const bool moved = Edit(hwnd, s, [&] { return s.model.Spin(direction, s.spinIncrement, s.spinWrap); });
  if (!IsWindow(hwnd)) return;
  if (moved) {
    s.model.End(false);
    Notify(hwnd, direction > 0 ? ENGN_SPINUP : ENGN_SPINDOWN);
  } else {
    Beep(s);
  }
}

// ---- focus ----

void MoveFocus(Hwnd hwnd, bool previous) {
  // Cycles through the parent's children in GetChildren order, wrapping at both ends.
  const Hwnd parent = GetParent(hwnd);
  if (parent == kNoWindow) return;
  const auto usable = [&](Hwnd w, bool needTabStop) {
    if (w == hwnd) return true;
    if (!IsWindowVisible(w) || !IsWindowEnabled(w)) return false;
    return !needTabStop || (static_cast<UINT>(GetWindowLongPtr(w, GWL_STYLE)) & WS_TABSTOP) != 0;
  };
  std::vector<Hwnd> siblings = GetChildren(parent);
  // When any other usable sibling has WS_TABSTOP, only tab stops count; otherwise any visible,
  // enabled sibling counts. The window itself is always kept, so it can be located in the list.
  const bool anyTabStop =
      std::any_of(siblings.begin(), siblings.end(), [&](Hwnd w) { return w != hwnd && usable(w, true); });
  std::erase_if(siblings, [&](Hwnd w) { return !usable(w, anyTabStop); });
  const auto self = std::find(siblings.begin(), siblings.end(), hwnd);
  // With siblings [A, self, B], previous picks A and next picks B; from B's place, next would wrap
  // to A.
  if (siblings.size() < 2 || self == siblings.end()) return;
  const std::size_t n = siblings.size();
  const std::size_t at = static_cast<std::size_t>(self - siblings.begin());
  SetFocus(siblings[previous ? (at + n - 1) % n : (at + 1) % n]);
}

// The key-exit code reaches handlers first through ENGN_STOREWORD. The focus move is posted so
// that the current key message finishes before focus changes.
void ExitBy(Hwnd hwnd, int code, bool previous) {
  Notify(hwnd, ENGN_STOREWORD, code);
  PostMessage(hwnd, ENGM_DOMOVEFOCUS, previous ? 1 : 0);
}

void OnSetFocus(Hwnd hwnd, State& s) {
  s.focused = true;
  // An out-of-range value on entry leaves the previous restore point in place.
  if (s.model.InRange()) s.restorePoint = s.model.Value();
  // At design time there is no caret and no select-all, but the focus notification is still sent.
  if (s.userMode) {
    CreateCaret(hwnd, 1, LineHeight(s));
    if (s.highlight) s.model.SelectAll();
    Refresh(hwnd, s);
    ShowCaret(hwnd);
  }
  Notify(hwnd, ENGN_SETFOCUS);
}

void OnKillFocus(Hwnd hwnd, State& s) {
  s.focused = false;
  s.selecting = false;
  // On leaving with an out-of-range value, the handler gets a VARIANT_BOOL preset to true; setting
  // it to 0 keeps the value. Otherwise the restore point is written back, and if the model refuses
  // it the box is emptied.
  if (!s.model.InRange()) {
    com::VARIANT_BOOL restore = com::VARIANT_TRUE;
    Notify(hwnd, ENGN_INVALIDRANGE, reinterpret_cast<LPARAM>(&restore));
    if (!IsWindow(hwnd)) return;
    if (restore != 0) {
      Edit(hwnd, s, [&] {
        if (s.model.SetValue(s.restorePoint) != WriteResult::kAccepted) s.model.ClearAll();
        return 0;
      });
      if (!IsWindow(hwnd)) return;
    }
  }
  // Commit runs on every focus loss. It runs inside Edit, so any change it makes to the value
  // sends ENGN_CHANGE.
  Edit(hwnd, s, [&] {
    s.model.Commit();
    return 0;
  });
  if (!IsWindow(hwnd)) return;
  // The caret is destroyed only if this window owns it.
  if (GetCaretInfo().owner == hwnd) DestroyCaret();
  Notify(hwnd, ENGN_KILLFOCUS);
}

// ---- keys ----

void OnKeyDown(Hwnd hwnd, State& s, UINT key) {
  if (!s.userMode) return;
  // GetKeyState is negative while the key is down.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  NumberModel& m = s.model;
  switch (key) {
    case VK_LEFT:
      // moveOnLR bit 0 lets Left at position 0, with nothing selected, leave to the previous
      // control; bit 1 lets Right at the end leave to the next control. With Ctrl held, the exit
      // codes become 7 and 6.
      if ((s.moveOnLR & 1) != 0 && m.Caret() == 0 && m.SelectionLength() == 0) {
        ExitBy(hwnd, ctrl ? kExitCtrlLeftKey : kExitLeftKey, true);
        return;
      }
      // Ctrl+Left acts as Home and Ctrl+Right as End; Shift extends the selection in every case.
      ctrl ? m.Home(shift) : m.Left(shift);
      break;
    case VK_RIGHT:
      if ((s.moveOnLR & 2) != 0 && m.Caret() == m.Length() && m.SelectionLength() == 0) {
        ExitBy(hwnd, ctrl ? kExitCtrlRightKey : kExitRightKey, false);
        return;
      }
      ctrl ? m.End(shift) : m.Right(shift);
      break;
    case VK_HOME:
      m.Home(shift);
      break;
    case VK_END:
      m.End(shift);
      break;
    case VK_DELETE:
      OperatorEdit(hwnd, s, &NumberModel::Delete);
      return;
    case VK_INSERT:
      // Insert flips overwrite only while toggling is allowed and no modifier is held. It notifies
      // ENGN_EDITMODECHANGE without redrawing.
      if (!s.modeToggle || shift || ctrl) return;
      m.SetOverwrite(!m.Overwrite());
      Notify(hwnd, ENGN_EDITMODECHANGE);
      return;
    case VK_UP:
    case VK_DOWN:
      if (s.spinKeys) DoSpin(hwnd, s, key == VK_UP ? 1 : -1);
      return;
    default:
      return;
  }
  // Only caret and selection moves reach this point; edits returned earlier after their own
  // refresh.
  Refresh(hwnd, s);
}

// Full-width digits, minus and full stop typed through the input method count as their
// half-width forms.
std::optional<char> FromDoubleByte(unsigned lead, unsigned trail) {
  const unsigned code = lead << 8 | trail;
  // Ten consecutive codes map in order to '0' to '9'. For example, 0x8251 - 0x824F = 2 gives '2'.
  if (code >= 0x824F && code <= 0x8258) return static_cast<char>('0' + (code - 0x824F));
  if (code == 0x817C) return '-';
  if (code == 0x8144) return '.';
  return std::nullopt;
}

void OnChar(Hwnd hwnd, State& s, unsigned byte) {
  if (!s.userMode) return;
  // After a lead byte, the trail byte is the next queued WM_CHAR. It is removed so it is not
  // handled as a character of its own. A missing trail, or a pair outside the mapped set, is
  // refused.
  if (text::IsLeadByte(static_cast<unsigned char>(byte))) {
    Msg trail;
    std::optional<char> c;
    if (PeekMessage(&trail, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE)) c = FromDoubleByte(byte, trail.wParam & 0xFF);
    if (c) {
      // A full stop becomes the model's decimal point, whatever ENGM_SETDECIMALPOINT has set.
      TypeChar(hwnd, s, *c == '.' ? s.model.DecimalPoint() : *c);
    } else if (s.readOnly) {
      Beep(s);
    } else {
      RefuseInput(hwnd, s);
    }
    return;
  }
  switch (byte) {
    // The Ctrl shortcuts are turned into messages, so keyboard clipboard use runs through the same
    // handlers as program requests.
    case 0x01:  // Ctrl+A
      s.model.SelectAll();
      Refresh(hwnd, s);
      return;
    case 0x03:  // Ctrl+C
      SendMessage(hwnd, WM_COPY);
      return;
    case 0x08:
      OperatorEdit(hwnd, s, &NumberModel::Backspace);
      return;
    case 0x16:  // Ctrl+V
      SendMessage(hwnd, WM_PASTE);
      return;
    case 0x18:  // Ctrl+X
      SendMessage(hwnd, WM_CUT);
      return;
    default:
      break;
  }
  // Other control characters are dropped silently, with no notification or beep.
  if (byte < 0x20) return;  // Enter, Tab, Esc and the like are no input
  TypeChar(hwnd, s, static_cast<char>(byte));
}

// A text given by program or clipboard, typed over the selection as a whole.
bool InsertText(Hwnd hwnd, State& s, std::string_view cp932) {
  // The whole text is converted before any edit, so one unmapped double-byte character rejects the
  // whole text. A lead byte in the last position passes through as a single byte.
  std::string ascii;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (text::IsLeadByte(b) && i + 1 < cp932.size()) {
      const auto c = FromDoubleByte(b, static_cast<unsigned char>(cp932[++i]));
      if (!c) return false;
      ascii += *c == '.' ? s.model.DecimalPoint() : *c;
    } else {
      ascii += static_cast<char>(b);
    }
  }
  const EditResult r = Edit(hwnd, s, [&] { return s.model.TypeText(ascii); });
  return r != EditResult::kRefused;
}

// ---- painting ----

void Paint(Hwnd hwnd, const State& s, PaintSurface& dc, int dx, int dy) {
  // dx and dy shift every rectangle when painting into a surface supplied through WM_PAINT's
  // wParam.
  const Rect client = Client(hwnd).Offset(dx, dy);
  const bool enabled = IsWindowEnabled(hwnd);
  // A disabled box gets the button-face background whatever back is set to.
  dc.FillRect(client, enabled ? s.back : kButtonFace);
  const int b = BorderWidth(s);
  // A 2-pixel sunken frame: shadow and dark shadow on the top and left, highlight and light on the
  // bottom and right. Right and bottom are taken minus 1 because lines are drawn on inclusive
  // pixels.
  if (b == 2) {
    const int r = client.right - 1;
    const int btm = client.bottom - 1;
    dc.Line({client.left, btm}, {client.left, client.top}, kButtonShadow);
    dc.Line({client.left, client.top}, {r, client.top}, kButtonShadow);
    dc.Line({client.left + 1, btm - 1}, {client.left + 1, client.top + 1}, kDarkShadow);
    dc.Line({client.left + 1, client.top + 1}, {r - 1, client.top + 1}, kDarkShadow);
    dc.Line({client.left, btm}, {r, btm}, kButtonHighlight);
    dc.Line({r, btm}, {r, client.top}, kButtonHighlight);
    dc.Line({client.left + 1, btm - 1}, {r - 1, btm - 1}, kLight);
    dc.Line({r - 1, btm - 1}, {r - 1, client.top + 1}, kLight);
  } else if (b == 1) {
    dc.FrameRect(client, s.appearance == 2 ? Rgb(127, 157, 185) : kWindowFrame);
  }
  const Rect edit = EditArea(hwnd, s).Offset(dx, dy);
  // Clipping to the edit area keeps long or misaligned text off the border and the spin buttons.
  dc.IntersectClip(edit);
  const std::string shown = Shown(s);
  const Rect box = TextBox(hwnd, s).Offset(dx, dy);
  const int cw = CharWidth(s);
  dc.SelectFont(s.font);
  dc.SetBkMode(TRANSPARENT);
  const UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
  // A disabled box draws in grey; otherwise negative values use the negative colour and all other
  // values the foreground colour.
  dc.SetTextColor(!enabled ? kGrayText : s.model.Negative() ? s.negative : s.fore);
  dc.DrawText(shown, box, format);
  // The selection is drawn again over the plain text, as a highlight rectangle with the selected
  // bytes in highlight text colour. Start and length index the shown text.
  if (s.focused && s.model.SelectionLength() > 0 && !s.dropping) {
    const int start = s.model.SelectionStart();
    const Rect selected{box.left + start * cw, box.top, box.left + (start + s.model.SelectionLength()) * cw,
                        box.bottom};
    dc.FillRect(selected, kHighlight);
    dc.SetTextColor(kHighlightText);
    dc.DrawText(
        shown.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(s.model.SelectionLength())),
        selected, format);
  }
  if (SpinShown(s)) {
    const Rect spin = SpinArea(hwnd, s).Offset(dx, dy);
    dc.IntersectClip(Client(hwnd).Offset(dx, dy));
    const int mid = spin.top + spin.Height() / 2;
    const Rect up{spin.left, spin.top, spin.right, mid};
    const Rect down{spin.left, mid, spin.right, spin.bottom};
    // The arrows are greyed under the same conditions that make DoSpin do nothing.
    const bool live = enabled && s.spinEnabled && !s.readOnly;
    for (const auto& [button, arrow] : {std::pair{up, "▲"}, std::pair{down, "▼"}}) {
      dc.FillRect(button, kButtonFace);
      dc.FrameRect(button, kButtonShadow);
      dc.SetTextColor(live ? 0x80000012 : kGrayText);
      dc.DrawText(arrow, button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
}

// ---- settings ----

LRESULT Refused() {
  return ENGE_BADSETTING;
}

bool InRange(WPARAM value, int low, int high) {
  // wParam is read as signed, so a negative value sent as WPARAM falls below low instead of
  // becoming huge.
  const auto v = static_cast<std::intptr_t>(value);
  return v >= low && v <= high;
}

// Accepts any VARIANT convertible to double. A null pointer or a failed conversion gives nullopt,
// which callers answer with ENGE_NOTANUMBER.
std::optional<double> NumberOf(LPARAM lParam) {
  const auto* v = reinterpret_cast<const com::VARIANT*>(lParam);
  if (!v) return std::nullopt;
  com::Variant d;
  if (com::Failed(com::VariantChangeType(&d, v, 0, com::VT_R8))) return std::nullopt;
  return d.dblVal;
}

void PutDouble(LPARAM lParam, std::optional<double> value) {
  auto* v = reinterpret_cast<com::VARIANT*>(lParam);
  if (!v) return;
  // Clears whatever the caller's VARIANT held before it is overwritten. An empty value is answered
  // as VT_NULL.
  com::VariantClear(v);
  if (value) {
    v->vt = com::VT_R8;
    v->dblVal = *value;
  } else {
    v->vt = com::VT_NULL;
  }
}

LRESULT Answer(WriteResult r) {
  switch (r) {
    case WriteResult::kAccepted:
      return 0;
    case WriteResult::kOutOfRange:
      return ENGE_OUTOFRANGE;
    case WriteResult::kTooManyDigits:
      return ENGE_TOOMANYDIGITS;
    case WriteResult::kNotANumber:
      return ENGE_NOTANUMBER;
  }
  return ENGE_NOTANUMBER;
}

// A program write of the value.
LRESULT Write(Hwnd hwnd, State& s, const std::function<WriteResult()>& write) {
  const WriteResult r = Edit(hwnd, s, write);
  if (r == WriteResult::kAccepted) s.restorePoint = s.model.Value();
  return Answer(r);
}

LRESULT SetValue(Hwnd hwnd, State& s, LPARAM lParam) {
  const auto* v = reinterpret_cast<const com::VARIANT*>(lParam);
  if (!v) return ENGE_NOTANUMBER;
  com::Variant value;
  // VariantCopyInd resolves by-reference variants, so the type tests below see the underlying
  // type.
  com::VariantCopyInd(&value, v);
  if (value.vt == com::VT_NULL || value.vt == com::VT_EMPTY) {
    return Write(hwnd, s, [&] { return s.model.SetValue(std::nullopt); });
  }
  if (value.vt == com::VT_BSTR) {
    const std::string text = com::BstrToUtf8(value.bstrVal);
    return Write(hwnd, s, [&] { return s.model.SetText(text); });
  }
  const auto number = NumberOf(reinterpret_cast<LPARAM>(&value));
  if (!number) return ENGE_NOTANUMBER;
  return Write(hwnd, s, [&] { return s.model.SetValue(*number); });
}

// A refused setting answers ENGE_BADSETTING without redrawing; an accepted one redraws and answers
// 0.
LRESULT Setting(Hwnd hwnd, State& s, bool ok) {
  if (!ok) return Refused();
  Refresh(hwnd, s);
  return 0;
}

// Copies at most size - 1 bytes, adds a terminator and returns the count without it. For example,
// "1234" with a size of 3 gives "12" and answers 2. A zero size or a null buffer writes nothing
// and answers 0.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  auto* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Rounds half away from zero at the given number of decimals. For example, 12.3456 with 2 places
// gives round(1234.56) / 100 = 12.35.
double Rounded(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

// Settings that only store a number within limits, or a flag.
struct NumberSetting {
  MessageId message;
  int State::*field;
  int low;
  int high;
};
constexpr NumberSetting kNumberSettings[] = {
    {ENGM_SETALIGNH, &State::alignH, 0, 2},
    {ENGM_SETALIGNV, &State::alignV, 0, 2},
    {ENGM_SETAPPEARANCE, &State::appearance, 0, 2},
    {ENGM_SETBORDER, &State::border, 0, 1},
    {ENGM_SETMOVEONLRKEY, &State::moveOnLR, 0, 3},
    {ENGM_SETSPINLAYOUT, &State::spinLayout, 0, 7},
    {ENGM_SETSPINSHOW, &State::spinShow, 0, 1},
    {ENGM_SETSPINDELAY, &State::spinDelay, 0, 32767},
    {ENGM_SETSPININCREMENT, &State::spinIncrement, 0, 32767},
};
struct FlagSetting {
  MessageId message;
  bool State::*field;
};
// Any non-zero wParam stores true.
constexpr FlagSetting kFlagSettings[] = {
    {ENGM_SETHIGHLIGHT, &State::highlight},       {ENGM_SETCONTEXTMENU, &State::contextMenu},
    {ENGM_SETERRORBEEP, &State::errorBeep},       {ENGM_SETSPINENABLED, &State::spinEnabled},
    {ENGM_SETSPINWRAP, &State::spinWrap},         {ENGM_SETSPINKEYS, &State::spinKeys},
    {ENGM_SETPARENTNOTIFY, &State::parentNotify}, {ENGM_SETDIALOGKEYS, &State::dialogKeys},
    {ENGM_SETUSERMODE, &State::userMode},         {ENGM_SETMODETOGGLE, &State::modeToggle},
};

// The engine messages; nothing when the message is none of them.
std::optional<LRESULT> EngineMessage(Hwnd hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam) {
  NumberModel& m = s.model;
  // The tables are searched before the switch, so a message listed in a table never reaches a case
  // below.
  for (const NumberSetting& setting : kNumberSettings) {
    if (setting.message != message) continue;
    if (!InRange(wParam, setting.low, setting.high)) return Refused();
    s.*setting.field = static_cast<int>(wParam);
    return Setting(hwnd, s, true);
  }
  for (const FlagSetting& setting : kFlagSettings) {
    if (setting.message != message) continue;
    s.*setting.field = wParam != 0;
    return Setting(hwnd, s, true);
  }
  switch (message) {
    case ENGM_GETMARGINSLR:
      return MakeLParam(s.marginLeft, s.marginRight);
    case ENGM_GETMARGINSTB:
      return MakeLParam(s.marginTop, s.marginBottom);
    case ENGM_SETMARGINSLR:
    case ENGM_SETMARGINSTB: {
      // Each half is read as signed 16-bit, so 32768 to 65535 appear negative and are refused,
      // giving the 0 to 32767 range.
      const auto low = static_cast<std::int16_t>(LoWord(wParam));
      const auto high = static_cast<std::int16_t>(HiWord(wParam));
      if (low < 0 || high < 0) return Refused();
      if (message == ENGM_SETMARGINSLR) {
        s.marginLeft = low;
        s.marginRight = high;
      } else {
        s.marginTop = low;
        s.marginBottom = high;
      }
      return Setting(hwnd, s, true);
    }
    case ENGM_SETBACKCOLOR:
      s.back = static_cast<ColorRef>(wParam);
      return Setting(hwnd, s, true);
    case ENGM_SETFORECOLOR:
      s.fore = static_cast<ColorRef>(lParam);
      return Setting(hwnd, s, true);
    case ENGM_SETNEGCOLOR:
      s.negative = static_cast<ColorRef>(lParam);
      return Setting(hwnd, s, true);
    case ENGM_SETMOUSEPOINTER:
      // No redraw is needed, because the cursor is chosen on the next WM_SETCURSOR.
      if (!InRange(wParam, 0, 15) && wParam != 99) return Refused();
      s.mousePointer = static_cast<int>(wParam);
      return 0;
    case ENGM_SETMOUSEICON:
      s.mouseIcon = wParam;
      return 0;
    case ENGM_SETINSERT:
      // Refused while toggling is off; wParam 1 means insert, that is, overwrite off. No
      // ENGN_EDITMODECHANGE is sent.
      if (!s.modeToggle) return ENGE_LOCKED;
      m.SetOverwrite(wParam == 0);
      return 0;
    case ENGM_GETEDITSTATUS:
      return m.Overwrite() ? 0 : 1;
    case ENGM_SETCLEARACTION:
      return Setting(hwnd, s, m.SetClearAction(static_cast<int>(static_cast<std::intptr_t>(wParam))));
    case ENGM_SETOPTION:
      s.options = static_cast<int>(wParam);
      // Only bit 0 affects the model; the whole value is kept in options.
      m.SetGrouping((s.options & kGroupingOption) != 0);
      return Setting(hwnd, s, true);
    case ENGM_SETDECIMALPOINT:
      return Setting(hwnd, s, m.SetDecimalPoint(static_cast<char>(wParam & 0xFF)));
    case ENGM_SETINTPLACES:
      // The cast to int16 turns values above 32767 negative; the model decides whether the value
      // is valid.
      return Setting(hwnd, s, m.SetIntegerPlaces(static_cast<std::int16_t>(wParam)));
    case ENGM_SETDECPLACES: {
      // Runs inside Edit so that any change the model makes to the value sends ENGN_CHANGE.
      const bool ok = Edit(hwnd, s, [&] { return m.SetDecimalPlaces(static_cast<std::int16_t>(wParam)); });
      return ok ? 0 : Refused();
    }
    case ENGM_SETMINUSSIGN:
      return Setting(hwnd, s, m.SetMinusStyle(static_cast<int>(static_cast<std::intptr_t>(wParam))));
    case ENGM_SETMIN:
    case ENGM_SETMAX: {
      const auto limit = NumberOf(lParam);
      if (!limit) return ENGE_NOTANUMBER;
      // Limits are rounded to the current decimal places before the model sees them. For example,
      // 9.999 with 2 places becomes 10. A limit the model refuses answers ENGE_OUTOFRANGE.
      const double rounded = Rounded(*limit, m.DecimalPlaces());
      const bool ok = message == ENGM_SETMIN ? m.SetMinimum(rounded) : m.SetMaximum(rounded);
      return ok ? 0 : ENGE_OUTOFRANGE;
    }
    case ENGM_GETMIN:
      PutDouble(lParam, m.Minimum());
      return 0;
    case ENGM_GETMAX:
      PutDouble(lParam, m.Maximum());
      return 0;
    case ENGM_GETVALUE:
      PutDouble(lParam, m.Value());
      return 0;
    case ENGM_SETVALUE:
      return SetValue(hwnd, s, lParam);
    case ENGM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // Reads up to the low word of wParam bytes, stopping at a NUL, and decodes them to UTF-8 for
      // the model. A null pointer writes an empty text.
      const std::string bytes = text ? std::string(text, strnlen(text, LoWord(wParam))) : std::string();
      const std::string utf8 = text::DecodeCp932(bytes);
      return Write(hwnd, s, [&] { return m.SetText(utf8); });
    }
    case ENGM_GETINTEGER:
    case ENGM_GETDECIMAL: {
      const auto v = m.Value();
      std::optional<double> part;
      if (v)
        part = message == ENGM_GETINTEGER ? std::trunc(*v) : Rounded(*v - std::trunc(*v), m.DecimalPlaces());
      PutDouble(lParam, part);
      return 0;
    }
    case ENGM_GETCURPOS:
      return m.CaretInDecimals() ? 1 : 0;
    case ENGM_DATABIND:
      // Tests bit 1, so both 2 and 3 set the restore point. An empty box stores an empty restore
      // point.
      if ((wParam & 2) != 0) s.restorePoint = m.Value();
      return 0;
    case ENGM_THREEZERO:
      if (s.readOnly) return 0;
      // A read-only box ignores this silently, with answer 0 and no beep.
      if (Edit(hwnd, s, [&] { return m.TypeText("000"); }) == EditResult::kRefused) RefuseInput(hwnd, s);
      return 0;
    case ENGM_GETSELSTART:
      return m.SelectionStart();
    case ENGM_SETSELSTART:
      m.MoveCaret(static_cast<int>(std::min<WPARAM>(wParam, 0xFFFF)), false);
      Refresh(hwnd, s);
      return 0;
    case ENGM_GETSELLENGTH:
      return m.SelectionLength();
    case ENGM_SETSELLENGTH:
      // Keeps the current start and sets the length from it; values are capped at 0xFFFF, the
      // header's "to the end".
      m.Select(m.SelectionStart(), static_cast<int>(std::min<WPARAM>(wParam, 0xFFFF)));
      Refresh(hwnd, s);
      return 0;
    case ENGM_GETSELTEXT:
      // Thirty-two bytes include the terminator, so at most 31 bytes of selection are copied.
      CopyOut(m.SelectedText(), 32, lParam);
      return 0;
    case ENGM_SETSELTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // An unmapped double-byte character, or a model refusal, answers ENGE_NOTANUMBER without a
      // notification or beep, unlike ENGM_INSERTTEXT.
      return InsertText(hwnd, s, text ? text : "") ? 0 : ENGE_NOTANUMBER;
    }
    case ENGM_GETSELRANGE:
      // Null pointers are skipped. The anchor is where the selection began, so it can lie after
      // the caret.
      if (wParam) *reinterpret_cast<std::uint32_t*>(wParam) = static_cast<std::uint32_t>(m.Anchor());
      if (lParam) *reinterpret_cast<std::uint32_t*>(lParam) = static_cast<std::uint32_t>(m.Caret());
      return 0;
    case ENGM_GETRECT:
      if (lParam) *reinterpret_cast<Rect*>(lParam) = EditArea(hwnd, s);
      return 0;
    case ENGM_MOVEFOCUS:
      // Posting defers the focus move until the current message is done; wParam 0 means next and
      // non-zero means previous.
      PostMessage(hwnd, ENGM_DOMOVEFOCUS, wParam);
      return 0;
    case ENGM_DOMOVEFOCUS:
      MoveFocus(hwnd, wParam != 0);
      return 0;
    case ENGM_DROPENTER:
      s.dropping = true;
      // The caret is hidden and shown only while focused, and the show on leave depends on
      // dropping, so a leave without an enter shows nothing.
      if (s.focused) HideCaret(hwnd);
      Refresh(hwnd, s);
      return 0;
    case ENGM_DROPLEAVE:
      if (s.dropping && s.focused) ShowCaret(hwnd);
      s.dropping = false;
      Refresh(hwnd, s);
      return 0;
    case ENGM_DROPDONE:
      // Deletes the selection after it was moved away by a drop; a read-only box ignores this.
      if (!s.readOnly) Edit(hwnd, s, [&] { return m.DeleteSelection(); });
      return 0;
    case ENGM_INSERTTEXT: {
      if (s.dropping && s.focused) ShowCaret(hwnd);
      s.dropping = false;
      // The drop ends before the read-only check. The caret is moved to the drop position before
      // inserting, and refused text notifies and beeps.
      if (s.readOnly) return ENGE_BADSETTING;
      m.MoveCaret(static_cast<int>(std::min<WPARAM>(wParam, 0xFFFF)), false);
      const char* text = reinterpret_cast<const char*>(lParam);
      if (InsertText(hwnd, s, text ? text : "")) return 0;
      RefuseInput(hwnd, s);
      return ENGE_NOTANUMBER;
    }
    // Answered 0 here, which means no own drag. The header says the number box answers these
    // queries.
    case ENGR_MOUSEDOWN:
    case ENGQ_DRAGACTIVE:
    case ENGQ_DRAGMOVE:
      return 0;
    default:
      return std::nullopt;
  }
}

int CursorFor(Hwnd hwnd, const State& s) {
  static constexpr int kCursors[16] = {0,     32512, 32515, 32513, 32641, 32640, 32643, 32645,
                                       32642, 32644, 32516, 32514, 32648, 32650, 32651, 32646};
  // Index 0 and 99 choose by position; 1 to 15 index the table.
  if (s.mousePointer == 0 || s.mousePointer == 99) {
    Point p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    // I-beam over the edit area; arrow over the border and the spin buttons.
    return EditArea(hwnd, s).Contains(p) ? IDC_IBEAM : IDC_ARROW;
  }
  return kCursors[s.mousePointer];
}

LRESULT Procedure(Hwnd hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message a window gets, so every later message finds a State.
  if (message == WM_NCCREATE) {
    std::lock_guard lock(gMutex);
    gStates[hwnd] = std::make_shared<State>();
  }
  const std::shared_ptr<State> state = StateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  State& s = *state;
  if (auto answer = EngineMessage(hwnd, s, message, wParam, lParam)) return *answer;
  NumberModel& m = s.model;
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
      // A window hosted by the number box keeps its notifications to itself instead of forwarding
      // them to the parent.
      if (cs && cs->createParams == kHostedCreateTag) {
        s.hosted = true;
        s.parentNotify = false;
      }
      return 0;
    }
    case WM_NCDESTROY: {
      {
        std::lock_guard lock(gMutex);
        // Erased at the last message; a handler still running holds its own shared_ptr.
        gStates.erase(hwnd);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_COMMAND:
      // The engine's own notifications, passed to the parent when asked to.
      if (s.parentNotify && GetParent(hwnd) != kNoWindow) {
        // The parent receives the engine window's handle in lParam, as a control's WM_COMMAND
        // carries.
        SendMessage(GetParent(hwnd), WM_COMMAND, wParam, ToLParam(hwnd));
      }
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(hwnd, s);
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      // Only the low byte of the key code or character is used.
      OnKeyDown(hwnd, s, static_cast<UINT>(wParam & 0xFF));
      return 0;
    case WM_CHAR:
      OnChar(hwnd, s, static_cast<unsigned>(wParam & 0xFF));
      return 0;
    case WM_GETTEXT:
      return CopyOut(m.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(m.Text().size());
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      const std::string utf8 = text::DecodeCp932(text ? text : "");
      // Answers 1 when the model accepted the text and 0 otherwise, because Write answers 0 on
      // acceptance.
      return Write(hwnd, s, [&] { return m.SetText(utf8); }) == 0 ? 1 : 0;
    }
    case WM_CLEAR:
      if (!s.readOnly) {
        Edit(hwnd, s, [&] {
          // A read-only box ignores WM_CLEAR; otherwise ENGN_CHANGE follows only when the value
          // changes.
          m.ClearAll();
          return 0;
        });
      }
      return 0;
    case WM_COPY:
    case WM_CUT:
      // Copies only when something is selected. A cut in a read-only box still copies, but
      // OperatorEdit then beeps instead of deleting.
      if (m.SelectionLength() > 0) desktop::Current().SetClipboardText(m.SelectedText());
      if (message == WM_CUT) OperatorEdit(hwnd, s, &NumberModel::DeleteSelection);
      return 0;
    case WM_PASTE: {
      // Pasted text is converted back to code page 932 and goes through InsertText, the same path
      // as typed double-byte text.
      const std::optional<std::string> pasted = text::EnteredText(desktop::Current().ClipboardText());
      if (s.readOnly) {
        Beep(s);
      } else if (!pasted) {
        // A character code page 932 cannot hold: refused with a beep, as every box refuses it.
        Notify(hwnd, ENGN_INVALIDINPUT);
        if (IsWindow(hwnd)) desktop::Current().Beep();
      } else if (!InsertText(hwnd, s, text::EncodeCp932(*pasted))) {
        RefuseInput(hwnd, s);
      }
      return 0;
    }
    case EM_SETREADONLY:
      s.readOnly = wParam != 0;
      Refresh(hwnd, s);
      // EM_SETREADONLY answers 1.
      return 1;
    case EM_CHARFROMPOS:
      // Only x is used, because the text is a single line.
      return CharFromX(hwnd, s, XFromLParam(lParam));
    case EM_POSFROMCHAR: {
      const Point p = PosFromChar(hwnd, s, static_cast<int>(lParam));
      // wParam, when non-zero, points to two int32 values that receive x and y; the same point is
      // also returned packed.
      if (wParam) {
        auto* out = reinterpret_cast<std::int32_t*>(wParam);
        out[0] = p.x;
        out[1] = p.y;
      }
      return MakeLParam(p.x, p.y);
    }
    case EM_SCROLLCARET:
      Refresh(hwnd, s);
      return 0;
    case WM_SETFONT:
      s.fontHandle = wParam;
      // wParam is taken as a FontDesc pointer. Zero keeps the current font, but WM_GETFONT then
      // answers 0. A non-zero lParam redraws.
      if (wParam) s.font = ToWindowFont(*reinterpret_cast<const com::FontDesc*>(wParam));
      if (lParam) Refresh(hwnd, s);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(s.fontHandle);
    case WM_GETDLGCODE:
      // When dialogKeys is set, the dialog manager leaves characters and arrow keys to the box.
      return s.dialogKeys ? static_cast<LRESULT>(DLGC_WANTCHARS | DLGC_WANTARROWS)
                          : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ENABLE:
    case WM_SIZE:
      Refresh(hwnd, s);
      return 0;
    case WM_PAINT: {
      // With a surface in wParam, the window paints into it, offset by the top-left of the Rect in
      // lParam, without BeginPaint.
      if (wParam != 0) {
        const auto* bounds = reinterpret_cast<const Rect*>(lParam);
        Paint(hwnd, s, *reinterpret_cast<PaintSurface*>(wParam), bounds ? bounds->left : 0,
              bounds ? bounds->top : 0);
        return 0;
      }
      PaintStruct ps;
      if (PaintSurface* dc = BeginPaint(hwnd, &ps)) Paint(hwnd, s, *dc, 0, 0);
      EndPaint(hwnd, ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const Point p{XFromLParam(lParam), YFromLParam(lParam)};
      // A click takes focus first. Focus handlers may destroy the window, so the window is checked
      // again.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      if (SpinShown(s) && SpinArea(hwnd, s).Contains(p)) {
        const Rect spin = SpinArea(hwnd, s);
        // The upper half spins up (+1) and the lower half down (-1). The first spin is immediate;
        // repeats follow every spinDelay milliseconds, and at least 10.
        s.spinning = p.y < spin.top + spin.Height() / 2 ? 1 : -1;
        SetCapture(hwnd);
        SetTimer(hwnd, kSpinTimer, static_cast<std::uint32_t>(std::max(s.spinDelay, 10)));
        DoSpin(hwnd, s, s.spinning);
        return 0;
      }
      // Sent before the caret moves, so that a host can start a drag from the press.
      SendMessage(hwnd, ENGR_MOUSEDOWN, 0, lParam);
      if (!IsWindow(hwnd)) return 0;
      // A Shift-click extends the selection from the anchor.
      m.MoveCaret(CharFromX(hwnd, s, p.x), (wParam & MK_SHIFT) != 0);
      s.selecting = true;
      SetCapture(hwnd);
      Refresh(hwnd, s);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const Point p{XFromLParam(lParam), YFromLParam(lParam)};
      const bool inside = EditArea(hwnd, s).Contains(p);
      if (inside != s.mouseInside) {
        s.mouseInside = inside;
        Notify(hwnd, inside ? ENGN_MOUSEENTER : ENGN_MOUSEEXIT);
        if (!IsWindow(hwnd)) return 0;
      }
      // Drag-selecting is suppressed while the window's own drag runs, as the ENGQ_DRAGACTIVE
      // query reports.
      if (s.selecting && SendMessage(hwnd, ENGQ_DRAGACTIVE) == 0) {
        m.MoveCaret(CharFromX(hwnd, s, p.x), true);
        Refresh(hwnd, s);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (s.mouseInside) {
        s.mouseInside = false;
        Notify(hwnd, ENGN_MOUSEEXIT);
      }
      return 0;
    case WM_LBUTTONUP:
      s.selecting = false;
      s.spinning = 0;
      // Releasing the button ends both selecting and spin repeat; capture is released only if this
      // window still holds it.
      KillTimer(hwnd, kSpinTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      m.SelectAll();
      Refresh(hwnd, s);
      return 0;
    // Losing capture to another window also stops selecting and repeat.
    case WM_CAPTURECHANGED:
      s.selecting = false;
      s.spinning = 0;
      KillTimer(hwnd, kSpinTimer);
      return 0;
    case WM_TIMER:
      if (wParam != kSpinTimer) return DefWindowProc(hwnd, message, wParam, lParam);
      // Repeat also stops when the button is found released, even if WM_LBUTTONUP never arrived.
      if (s.spinning != 0 && GetAsyncKeyState(VK_LBUTTON) < 0) {
        DoSpin(hwnd, s, s.spinning);
      } else {
        s.spinning = 0;
        KillTimer(hwnd, kSpinTimer);
      }
      return 0;
    case WM_SETCURSOR:
      // Only the client area gets the custom cursor; the hit-test code is in lParam's low word.
      if (static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam))) == HTCLIENT) {
        SetCursor(CursorFor(hwnd, s));
        return 1;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterEngineClass() {
  WindowClass windowClass;
  windowClass.name = kEngineClassName;
  // CS_DBLCLKS delivers the WM_LBUTTONDBLCLK that selects everything.
  windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
  windowClass.wndProc = Procedure;
  windowClass.cursor = IDC_IBEAM;
  return RegisterClass(windowClass);
}

bool UnregisterEngineClass() {
  return UnregisterClass(kEngineClassName);
}

}  // namespace tarvex::engine
