#pragma once

#include <cstdint>

#include "platform/com/dispatch.h"
#include "platform/com/font.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/winmsg/paint.h"

// The engine's sub-objects `Caption`, `Spin` and `Key` as the number box sees them: their
// class identifiers, their dispatch interfaces (properties by DISPID, late-bound), and the
// private interfaces through which the number box lays out and paints the caption and asks
// the key assignments. The objects are created through the COM stand-in (CoCreateInstance)
// and persist through IPersistStream; Caption and Spin (and Key) report property changes
// through an IPropertyNotifySink connection point.
namespace tarvex::engine {

using com::DISPID;
using com::HRESULT;

inline constexpr com::CLSID CLSID_Caption = com::MakeGuid("6B1E4C21-3A5D-4F0B-9C7E-2D8A41F0C701");
inline constexpr com::CLSID CLSID_Spin = com::MakeGuid("6B1E4C22-3A5D-4F0B-9C7E-2D8A41F0C701");
inline constexpr com::CLSID CLSID_Key = com::MakeGuid("6B1E4C23-3A5D-4F0B-9C7E-2D8A41F0C701");

class ICaptionDisp : public com::IDispatch {
 public:
  static constexpr com::IID kIid = com::MakeGuid("6B1E4C31-3A5D-4F0B-9C7E-2D8A41F0C701");

 protected:
  ~ICaptionDisp() = default;
};

class ISpin : public com::IDispatch {
 public:
  static constexpr com::IID kIid = com::MakeGuid("6B1E4C32-3A5D-4F0B-9C7E-2D8A41F0C701");

 protected:
  ~ISpin() = default;
};

class IKey : public com::IDispatch {
 public:
  static constexpr com::IID kIid = com::MakeGuid("6B1E4C33-3A5D-4F0B-9C7E-2D8A41F0C701");

 protected:
  ~IKey() = default;
};

// DISPIDs of `Caption`.
inline constexpr DISPID DISPID_CAPTION_TEXT = 0;
inline constexpr DISPID DISPID_CAPTION_ALIGNH = 1;
inline constexpr DISPID DISPID_CAPTION_ALIGNV = 2;
inline constexpr DISPID DISPID_CAPTION_BACKCOLOR = 3;
inline constexpr DISPID DISPID_CAPTION_FONT = 4;
inline constexpr DISPID DISPID_CAPTION_FONT3D = 5;
inline constexpr DISPID DISPID_CAPTION_FORECOLOR = 6;
inline constexpr DISPID DISPID_CAPTION_POSITION = 7;
inline constexpr DISPID DISPID_CAPTION_SIZE = 8;
inline constexpr DISPID DISPID_CAPTION_SPACING = 9;
inline constexpr DISPID DISPID_CAPTION_WORDWRAP = 11;

// DISPIDs of `Spin`.
inline constexpr DISPID DISPID_SPIN_VISIBLE = 0;
inline constexpr DISPID DISPID_SPIN_DELAY = 1;
inline constexpr DISPID DISPID_SPIN_ENABLED = 2;
inline constexpr DISPID DISPID_SPIN_INCREMENT = 3;
inline constexpr DISPID DISPID_SPIN_POSITION = 4;
inline constexpr DISPID DISPID_SPIN_WRAP = 6;
inline constexpr DISPID DISPID_SPIN_SPINKEYS = 7;

// DISPIDs of `Key`; each property is a key list (control/engine/key_list.h).
inline constexpr DISPID DISPID_KEY_CLEAR = 0;
inline constexpr DISPID DISPID_KEY_NEXTCTRL = 2;
inline constexpr DISPID DISPID_KEY_PREVCTRL = 3;
inline constexpr DISPID DISPID_KEY_NEXTFIELD = 4;
inline constexpr DISPID DISPID_KEY_PREVFIELD = 5;
inline constexpr DISPID DISPID_KEY_NOW = 6;
inline constexpr DISPID DISPID_KEY_THREEZERO = 7;
inline constexpr DISPID DISPID_KEY_DROPDOWN = 8;

// Key actions (IKeyEngine::GetKeyAction): the position of the first list holding the key.
inline constexpr std::int16_t kKeyActionNone = -1;
inline constexpr std::int16_t kKeyActionClear = 0;
inline constexpr std::int16_t kKeyActionNextCtrl = 1;
inline constexpr std::int16_t kKeyActionPrevCtrl = 2;
inline constexpr std::int16_t kKeyActionNextField = 3;
inline constexpr std::int16_t kKeyActionPrevField = 4;
inline constexpr std::int16_t kKeyActionNow = 5;
inline constexpr std::int16_t kKeyActionThreeZero = 6;
inline constexpr std::int16_t kKeyActionDropDown = 7;

// The caption beside the number, for the number box.
class ICaptionEngine : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("6B1E4C41-3A5D-4F0B-9C7E-2D8A41F0C701");
  // `window`: the whole window rectangle; `client`: what is left for the number once the
  // caption (its Size and Spacing on the side its Position names) is taken off. A caption
  // with no text takes nothing. The rectangle is kept for Paint.
  virtual HRESULT Layout(const winmsg::Rect* window, winmsg::Rect* client) = 0;
  // Paints the caption onto `dc`, where `bounds` is the window rectangle of the last Layout
  // in the surface's coordinates.
  virtual HRESULT Paint(winmsg::PaintSurface* dc, const winmsg::Rect* bounds) = 0;
  // The container's font and colours: the font is used while the caption has none of its own;
  // the caption keeps colours of its own.
  virtual HRESULT SetAmbient(com::IFontDisp* font, std::uint32_t backColor, std::uint32_t foreColor) = 0;
  virtual HRESULT SetEnabled(std::int16_t enabled) = 0;  // a disabled caption paints grey
  // The character after the first single "&" of the text, lower case; -1 for none.
  virtual HRESULT GetMnemonic(std::int32_t* character) = 0;

 protected:
  ~ICaptionEngine() = default;
};

// The key assignments, for the number box.
class IKeyEngine : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("6B1E4C43-3A5D-4F0B-9C7E-2D8A41F0C701");
  // Back to the initial (empty) assignments. The number box does not call it.
  virtual HRESULT Reset() = 0;
  // The action of a key with the modifier mask (1 Shift, 2 Ctrl, 4 Alt): kKeyAction*.
  virtual HRESULT GetKeyAction(std::int16_t key, std::int16_t modifiers, std::int16_t* action) = 0;
  // Once per object: the most keys one list may hold from now on (1-64; 64 when never
  // called). A second call answers E_UNEXPECTED.
  virtual HRESULT Initialize(std::int16_t mostKeys) = 0;

 protected:
  ~IKeyEngine() = default;
};

}  // namespace tarvex::engine
