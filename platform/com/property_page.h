#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/winmsg/window.h"

// Property pages and property browsing: the page list of an object, the choices and categories
// a property browser shows, property pages as models a desktop draws, and the property frame
// that a desktop provides (`SetPropertyFrame`). Also the hook through which an object's modal
// dialogs (an about box) reach the desktop.
namespace tarvex::com {

// Task memory: what a callee allocates and the caller frees.
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* block);
// A task-memory copy of a text with its terminator.
OLECHAR* CoTaskMemString(std::u16string_view text);

struct CAUUID {
  std::uint32_t cElems = 0;
  GUID* pElems = nullptr;  // task memory
};
struct CALPOLESTR {
  std::uint32_t cElems = 0;
  OLECHAR** pElems = nullptr;  // task memory, as is every string
};
struct CADWORD {
  std::uint32_t cElems = 0;
  std::uint32_t* pElems = nullptr;  // task memory
};

using PROPCAT = std::int32_t;
inline constexpr PROPCAT PROPCAT_Nil = -1;
inline constexpr PROPCAT PROPCAT_Misc = -2;
inline constexpr PROPCAT PROPCAT_Font = -3;
inline constexpr PROPCAT PROPCAT_Position = -4;
inline constexpr PROPCAT PROPCAT_Appearance = -5;
inline constexpr PROPCAT PROPCAT_Behavior = -6;
inline constexpr PROPCAT PROPCAT_Data = -7;

inline constexpr CLSID CLSID_StockColorPage = MakeGuid("7EBDAAE1-8120-11CF-899F-00AA00688B10");
inline constexpr CLSID CLSID_StockFontPage = MakeGuid("7EBDAAE0-8120-11CF-899F-00AA00688B10");
inline constexpr CLSID CLSID_StockPicturePage = MakeGuid("7EBDAAE2-8120-11CF-899F-00AA00688B10");

class ISpecifyPropertyPages : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B28B-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetPages(CAUUID* pages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

class IPerPropertyBrowsing : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("376BD3AA-3845-101B-84ED-08002B2EC713");
  virtual HRESULT GetDisplayString(DISPID id, BSTR* text) = 0;
  virtual HRESULT MapPropertyToPage(DISPID id, CLSID* page) = 0;
  virtual HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) = 0;
  virtual HRESULT GetPredefinedValue(DISPID id, std::uint32_t cookie, VARIANT* value) = 0;

 protected:
  ~IPerPropertyBrowsing() = default;
};

class ICategorizeProperties : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("4D07FC10-F931-11CE-B001-00AA006884E5");
  virtual HRESULT MapPropertyToCategory(DISPID id, PROPCAT* category) = 0;
  virtual HRESULT GetCategoryName(PROPCAT category, LCID locale, BSTR* name) = 0;

 protected:
  ~ICategorizeProperties() = default;
};

// PROPPAGESTATUS bits for the page site.
inline constexpr std::uint32_t PROPPAGESTATUS_DIRTY = 0x1;
inline constexpr std::uint32_t PROPPAGESTATUS_VALIDATE = 0x2;

class IPropertyPageSite : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("B196B28C-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT OnStatusChange(std::uint32_t flags) = 0;

 protected:
  ~IPropertyPageSite() = default;
};

// One control of a page's dialog; positions in dialog units.
enum class PageControlKind { kLabel, kCombo, kNumber, kCheck, kEdit, kGroup };
struct PageControl {
  int id = -1;  // -1: a label or frame that nothing refers to
  PageControlKind kind = PageControlKind::kLabel;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;  // UTF-8
};
struct PageInfo {
  std::string title;  // UTF-8
  int width = 0;      // dialog units
  int height = 0;
  std::vector<PageControl> controls;
};
// Why Apply failed: the error box's text and title, and the control that gets the focus (with
// its whole text selected for `selectAll`).
struct PageError {
  int message = 0;  // the string's number
  std::string text;
  std::string title;
  int focus = -1;
  bool selectAll = false;
};

// A property page as a model: its dialog is drawn by the desktop from `GetPageInfo`, and the
// desktop hands the operator's edits to `SetField` and asks `Apply`. Field values: a combo's
// index (VT_I4), a check box's state (VT_BOOL), a number box's value (VT_R8, or VT_NULL when
// empty; a text is read as a number, and one that is no number stays invalid), an edit's text
// (VT_BSTR).
class IPropertyPageModel : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("3D7A5E30-6C2B-4E8F-A1D4-8B0C5F2E9A01");
  virtual HRESULT GetPageInfo(PageInfo* info) = 0;
  virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
  // Keeps the objects (the page edits the first); loads the fields from it.
  virtual HRESULT SetObjects(std::uint32_t count, IUnknown* const* objects) = 0;
  virtual HRESULT GetComboItems(int id, std::vector<std::string>* items) = 0;
  virtual HRESULT GetField(int id, VARIANT* value) = 0;
  // The operator's change: the page becomes dirty.
  virtual HRESULT SetField(int id, const VARIANT& value) = 0;
  virtual HRESULT IsPageDirty() = 0;  // S_OK dirty, S_FALSE clean
  // S_OK, or E_FAIL with the error in `error`.
  virtual HRESULT Apply(PageError* error) = 0;

 protected:
  ~IPropertyPageModel() = default;
};

// The desktop's property frame: shows the pages (those that can be created) for the objects,
// modally, owned by `owner`.
using PropertyFrame =
    std::function<HRESULT(winmsg::Hwnd owner, std::u16string_view caption, std::span<IUnknown* const> objects,
                          std::span<const CLSID> pages)>;
void SetPropertyFrame(PropertyFrame frame);
// E_NOTIMPL while no desktop provides a frame.
HRESULT OleCreatePropertyFrame(winmsg::Hwnd owner, std::u16string_view caption,
                               std::span<IUnknown* const> objects, std::span<const CLSID> pages);

// An object's modal dialog by kind ("AboutBox"), run by the desktop with the dialog's model.
using DialogRunner = std::function<HRESULT(IUnknown* model)>;
void SetDialogRunner(std::string_view kind, DialogRunner runner);
// S_FALSE when no runner is set for the kind (nothing is shown).
HRESULT RunDialog(std::string_view kind, IUnknown* model);

}  // namespace tarvex::com
