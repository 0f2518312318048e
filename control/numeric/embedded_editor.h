#pragma once

#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/winmsg/window.h"

// The number box as an in-place editor inside a host's own window (a grid cell, say): the host
// hands over its partner window, and the box reports navigation keys, Tab and changes to it.
namespace tarvex::tovel {

// Messages the box sends to the partner window.
inline constexpr winmsg::UINT PNM_NAVKEYUP = 0x0612;    // wParam, lParam of the key message
inline constexpr winmsg::UINT PNM_NAVKEYDOWN = 0x0613;  // wParam, lParam of the key message
inline constexpr winmsg::UINT PNM_CHANGED = 0x0614;     // the value changed
// The control id of the box in the EN_UPDATE command it sends the partner after PNM_CHANGED.
inline constexpr std::uint16_t kEditorCommandId = 0x31D7;

class IEmbeddedEditor : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("3D7A5E14-6C2B-4E8F-A1D4-8B0C5F2E9A01");
  // The partner in, the box's own window out.
  virtual com::HRESULT ExchangeWindows(winmsg::Hwnd* window) = 0;
  virtual com::HRESULT GetTextLength(std::int16_t* length) = 0;
  virtual com::HRESULT GetText(com::BSTR* text) = 0;
  virtual com::HRESULT Reserved() = 0;
  virtual com::HRESULT SetChangedMark(std::int16_t mark) = 0;
  virtual com::HRESULT SetTabToPartner(std::int16_t tab) = 0;
  // 0 all selected, 1 caret at the end, 2 caret at the start.
  virtual com::HRESULT Select(std::int16_t kind) = 0;
  virtual com::HRESULT Show() = 0;
  virtual com::HRESULT Hide() = 0;
  // Screen pixels.
  virtual com::HRESULT Move(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
  // Low byte 17: bit 9 read-only, bit 8 insert (else fixed overwrite); 0, 1, 11, 12: nothing.
  virtual com::HRESULT Command(std::int32_t code) = 0;
  virtual com::HRESULT GetChangedMark(std::int16_t* mark) = 0;
  virtual com::HRESULT GetValue(com::VARIANT* value) = 0;
  virtual com::HRESULT PutValue(com::VARIANT value) = 0;
  // The text the box would show for `value`; the box's own value stays.
  virtual com::HRESULT FormatValue(com::VARIANT value, com::BSTR* text) = 0;

 protected:
  ~IEmbeddedEditor() = default;
};

}  // namespace tarvex::tovel
