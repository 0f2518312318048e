#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/winmsg/paint.h"
#include "platform/winmsg/window.h"

// The containment interfaces between a control and the form that holds it: the client site
// (with its ambient properties through IDispatch), in-place activation, the control site, and
// the safety options. Only the members this system's controls and hosts use are declared.
namespace tarvex::control {

using com::HRESULT;

inline constexpr std::int32_t OLEIVERB_PRIMARY = 0;
inline constexpr std::int32_t OLEIVERB_SHOW = -1;
inline constexpr std::int32_t OLEIVERB_UIACTIVATE = -4;
inline constexpr std::int32_t OLEIVERB_INPLACEACTIVATE = -5;
inline constexpr std::int32_t OLEIVERB_PROPERTIES = -7;

// Misc status bits of a control class.
inline constexpr std::uint32_t OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr std::uint32_t OLEMISC_CANTLINKINSIDE = 0x10;
inline constexpr std::uint32_t OLEMISC_INSIDEOUT = 0x80;
inline constexpr std::uint32_t OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr std::uint32_t OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// The container's side of one embedded object. Ambient properties are asked from the same
// object through IDispatch (DISPID_AMBIENT_*).
class IOleClientSite : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("00000118-0000-0000-C000-000000000046");
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(bool show) = 0;

 protected:
  ~IOleClientSite() = default;
};

class IOleInPlaceSite : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("00000119-0000-0000-C000-000000000046");
  virtual HRESULT GetWindow(winmsg::Hwnd* window) = 0;  // the window the control lives in
  virtual HRESULT CanInPlaceActivate() = 0;             // S_OK yes, S_FALSE no
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  // Where the control sits, in the container window's client coordinates.
  virtual HRESULT GetWindowContext(winmsg::Rect* position, winmsg::Rect* clip) = 0;
  virtual HRESULT OnUIDeactivate(bool undoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT OnPosRectChange(const winmsg::Rect* position) = 0;

 protected:
  ~IOleInPlaceSite() = default;
};

// TransformCoords directions and kinds.
inline constexpr std::uint32_t XFORMCOORDS_POSITION = 0x1;
inline constexpr std::uint32_t XFORMCOORDS_SIZE = 0x2;
inline constexpr std::uint32_t XFORMCOORDS_HIMETRICTOCONTAINER = 0x4;
inline constexpr std::uint32_t XFORMCOORDS_CONTAINERTOHIMETRIC = 0x8;

struct PointF {
  float x = 0;
  float y = 0;
};

class IOleControlSite : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("B196B289-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT OnControlInfoChanged() = 0;
  virtual HRESULT OnFocus(bool gotFocus) = 0;
  virtual HRESULT TranslateAccelerator(winmsg::Msg* message, std::uint32_t modifiers) = 0;
  // HIMETRIC (x, y) to the container's units or back; a site without its own units says so.
  virtual HRESULT TransformCoords(std::int32_t* himetricX, std::int32_t* himetricY, PointF* container,
                                  std::uint32_t flags) {
    (void)himetricX, (void)himetricY, (void)container, (void)flags;
    return com::E_NOTIMPL;
  }

 protected:
  ~IOleControlSite() = default;
};

class IOleObject : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("00000112-0000-0000-C000-000000000046");
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT Close(std::uint32_t saveOption) = 0;
  // `parent` and `position` come from the in-place site when not given.
  virtual HRESULT DoVerb(std::int32_t verb, const winmsg::Msg* message, IOleClientSite* site,
                         winmsg::Hwnd parent, const winmsg::Rect* position) = 0;
  virtual HRESULT GetUserClassID(com::CLSID* clsid) = 0;
  virtual HRESULT GetMiscStatus(std::uint32_t aspect, std::uint32_t* status) = 0;

 protected:
  ~IOleObject() = default;
};

class IOleInPlaceObject : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("00000113-0000-0000-C000-000000000046");
  virtual HRESULT GetWindow(winmsg::Hwnd* window) = 0;
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  virtual HRESULT SetObjectRects(const winmsg::Rect* position, const winmsg::Rect* clip) = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

// Keyboard mnemonics of a control: one accelerator entry per mnemonic.
inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FALT = 0x10;
struct Accel {
  std::uint8_t flags = 0;
  std::uint16_t key = 0;
  std::uint16_t command = 0;
};
struct ControlInfo {
  std::uint32_t cb = 16;
  std::vector<Accel> accelerators;  // the accelerator table; empty for none
  std::uint16_t cAccel = 0;
  std::uint32_t dwFlags = 0;
};

class IOleControl : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("B196B288-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetControlInfo(ControlInfo* info) = 0;
  virtual HRESULT OnMnemonic(const winmsg::Msg* message) = 0;
  virtual HRESULT OnAmbientPropertyChange(com::DISPID id) = 0;
  virtual HRESULT FreezeEvents(bool freeze) = 0;

 protected:
  ~IOleControl() = default;
};

// The keyboard side of an in-place active object: the container offers it every keyboard
// message while the object is active in its user interface.
class IOleInPlaceActiveObject : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("00000117-0000-0000-C000-000000000046");
  // S_OK: the message was handled; S_FALSE: the container goes on with it.
  virtual HRESULT TranslateAccelerator(winmsg::Msg* message) = 0;
  virtual HRESULT OnFrameWindowActivate(bool activate) = 0;
  virtual HRESULT OnDocWindowActivate(bool activate) = 0;
  virtual HRESULT EnableModeless(bool enable) = 0;

 protected:
  ~IOleInPlaceActiveObject() = default;
};

// Drawing an object onto a surface the container gives (a print, a preview, a metafile).
class IViewObject : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("0000010D-0000-0000-C000-000000000046");
  // `bounds` is the object's whole area on the surface.
  virtual HRESULT Draw(winmsg::PaintSurface* surface, const winmsg::Rect* bounds) = 0;

 protected:
  ~IViewObject() = default;
};

// IDispatch of an object that is only invoked by DISPID (a site's ambient properties, an event
// sink): no type information, no names. List it in Implements<> like an interface.
class InvokeOnlyDispatch : public com::IDispatch {
 public:
  HRESULT GetTypeInfoCount(std::uint32_t* count) override { return com::Give(count, 0u); }
  HRESULT GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo**) override { return com::E_NOTIMPL; }
  HRESULT GetIDsOfNames(const com::IID&, const com::OLECHAR* const*, std::uint32_t, com::LCID,
                        com::DISPID*) override {
    return com::DISP_E_UNKNOWNNAME;
  }

 protected:
  ~InvokeOnlyDispatch() = default;
};

inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 1;
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 2;

class IObjectSafety : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("CB5BDC81-93C1-11CF-8F20-00805F2CD064");
  virtual HRESULT GetInterfaceSafetyOptions(const com::IID& iid, std::uint32_t* supported,
                                            std::uint32_t* enabled) = 0;
  virtual HRESULT SetInterfaceSafetyOptions(const com::IID& iid, std::uint32_t mask,
                                            std::uint32_t enabled) = 0;

 protected:
  ~IObjectSafety() = default;
};

}  // namespace tarvex::control
