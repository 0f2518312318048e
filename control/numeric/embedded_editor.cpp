// The number box as an in-place editor of a host window (IEmbeddedEditor).
#include "control/numeric/embedded_editor.h"

#include "control/engine/engine_messages.h"
#include "control/numeric/control_properties.h"
#include "control/numeric/tovel_control.h"
#include "platform/winmsg/messages.h"

namespace tarvex::tovel {

using namespace com;
using namespace engine;

namespace {

// Sets a flag for the life of a scope (the partner is not told of changes it causes itself).
class Echo {
 public:
  // The flag goes up on construction and down on destruction, so an early return or an exception
  // inside the guarded scope still lowers it; it is set to false rather than restored to its
  // earlier value.
  explicit Echo(bool& flag) : flag_(flag) { flag_ = true; }
  ~Echo() { flag_ = false; }
  Echo(const Echo&) = delete;
  Echo& operator=(const Echo&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// A null pointer fails before anything changes. Otherwise the handle the caller passes becomes
// partner_, and the caller gets back the box's window as it stands at this moment.
HRESULT TovelControl::ExchangeWindows(Hwnd* window) {
  if (!window) return E_FAIL;
  partner_ = *window;
  *window = window_;
  return S_OK;
}

HRESULT TovelControl::GetTextLength(std::int16_t* length) {
  // This is zero when the box has no window. The length is narrowed to 16 bits, so it only fits
  // text up to 32767 characters.
  return Give(length, static_cast<std::int16_t>(HasWindow() ? winmsg::GetWindowTextLength(window_) : 0));
}

HRESULT TovelControl::GetText(BSTR* text) {
  return get_Text(text);
}

HRESULT TovelControl::Reserved() {
  return E_NOTIMPL;
}

HRESULT TovelControl::SetChangedMark(std::int16_t mark) {
  changedMark_ = mark;
  return S_OK;
}

HRESULT TovelControl::SetTabToPartner(std::int16_t tab) {
  tabToPartner_ = tab;
  return S_OK;
}

HRESULT TovelControl::Select(std::int16_t kind) {
  static constexpr std::int32_t kWhole = 0xFFFF;
  // Kind 0 sends start 0 with length kWhole, kind 1 sends start kWhole, and kind 2 sends start 0
  // with length 0. Any other kind sends nothing and still returns S_OK.
  switch (kind) {
    case 0:
      Send(ENGM_SETSELSTART, 0);
      Send(ENGM_SETSELLENGTH, kWhole);
      break;
    case 1:
      Send(ENGM_SETSELSTART, kWhole);
      Send(ENGM_SETSELLENGTH, kWhole);
      break;
    case 2:
      Send(ENGM_SETSELSTART, 0);
      Send(ENGM_SETSELLENGTH, 0);
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT TovelControl::Show() {
  // Only the z-order changes, because of the NOMOVE and NOSIZE flags. The partner is placed after
  // window_, so the box is shown above the host's window.
  if (partner_ != winmsg::kNoWindow && HasWindow()) {
    winmsg::SetWindowPos(partner_, window_, 0, 0, 0, 0,
                         winmsg::SWP_NOMOVE | winmsg::SWP_NOSIZE | winmsg::SWP_NOACTIVATE);
  }
  if (HasWindow()) winmsg::ShowWindow(window_, winmsg::SW_SHOW);
  return S_OK;
}

HRESULT TovelControl::Hide() {
  if (HasWindow()) winmsg::ShowWindow(window_, winmsg::SW_HIDE);
  return S_OK;
}

HRESULT TovelControl::Move(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // OnPosRectChange takes container client coordinates, so both corners are converted from screen
  // pixels. For example, with the container's client origin at screen (100, 50), left 110 and top
  // 60 become (10, 10).
  if (!inPlaceSite_) return E_FAIL;
  Hwnd container = winmsg::kNoWindow;
  inPlaceSite_->GetWindow(&container);
  winmsg::Point topLeft{left, top};
  winmsg::Point bottomRight{right, bottom};
  winmsg::ScreenToClient(container, &topLeft);
  winmsg::ScreenToClient(container, &bottomRight);
  const winmsg::Rect rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return inPlaceSite_->OnPosRectChange(&rect);
}

HRESULT TovelControl::Command(std::int32_t code) {
  // Only the low byte picks the command. For example, code 0x311 gives 17 with bits 0x200 and
  // 0x100 set, so read-only is on and the edit mode is 0. Code 0x011 gives read-only off and edit
  // mode 3.
  switch (code & 0xFF) {
    case 17:
      put_ReadOnly((code & 0x200) != 0 ? VARIANT_TRUE : VARIANT_FALSE);
      put_EditMode((code & 0x100) != 0 ? 0 : 3);
      return S_OK;
    case 0:
    case 1:
    case 11:
    case 12:
      return S_OK;
    default:
      return E_NOTIMPL;
  }
}

HRESULT TovelControl::GetChangedMark(std::int16_t* mark) {
  return Give(mark, changedMark_);
}

HRESULT TovelControl::GetValue(VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  const auto answer =
      static_cast<std::int32_t>(Send(ENGM_GETVALUE, 0, reinterpret_cast<winmsg::LPARAM>(value)));
  // An answer of 0 means the engine filled `value` itself.
  if (answer == 0) return S_OK;
  // The engine could not give a number: the text as it stands.
  VariantClear(value);
  BSTR text = nullptr;
  get_Text(&text);
  value->vt = VT_BSTR;
  value->bstrVal = text;
  // Any nonzero answer returns the text. An answer of -1 or above still reports S_OK, while -2 or
  // below reports E_FAIL.
  return answer < -1 ? E_FAIL : S_OK;
}

HRESULT TovelControl::PutValue(VARIANT value) {
  // While the guard is up, TellPartnerOfChange does not notify the partner, so the host is not
  // told about a value it set itself.
  Echo echo(partnerEcho_);
  return Failed(put_Value(value)) ? E_FAIL : S_OK;
}

HRESULT TovelControl::FormatValue(VARIANT value, BSTR* text) {
  // The current value is saved, the given value is set, the text is read, and the saved value is
  // put back. The echo guard keeps both changes from reaching the partner. If setting the value
  // fails, `text` is left untouched and the call still returns S_OK.
  Variant saved;
  Send(ENGM_GETVALUE, 0, reinterpret_cast<winmsg::LPARAM>(&saved));
  Echo echo(partnerEcho_);
  if (HasWindow() && Send(ENGM_SETVALUE, 0, reinterpret_cast<winmsg::LPARAM>(&value)) == 0) {
    if (text) get_Text(text);
    Send(ENGM_SETVALUE, 0, reinterpret_cast<winmsg::LPARAM>(&saved));
  }
  return S_OK;
}

void TovelControl::TellPartnerOfChange() {
  if (partner_ == winmsg::kNoWindow) return;
  // The mark becomes -1 even for echoed changes; only the notification is suppressed.
  changedMark_ = -1;
  if (partnerEcho_) return;
  winmsg::SendMessage(partner_, PNM_CHANGED, 0, 0);
  // EN_UPDATE goes in the high word and kEditorCommandId in the low word, giving (EN_UPDATE << 16)
  // | 0x31D7. The box's window is passed as lParam.
  const auto wParam =
      static_cast<winmsg::WPARAM>((static_cast<std::uint32_t>(winmsg::EN_UPDATE) << 16) | kEditorCommandId);
  winmsg::SendMessage(partner_, winmsg::WM_COMMAND, wParam, static_cast<winmsg::LPARAM>(window_));
}

}  // namespace tarvex::tovel
