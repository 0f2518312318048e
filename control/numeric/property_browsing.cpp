// What the container's property browser asks of the number box: its page list, the choices of
// its enumerated properties, their categories, and the property frame of the properties verb.
#include <cstring>

#include "control/numeric/control_properties.h"
#include "control/numeric/property_pages.h"
#include "control/numeric/strings.h"
#include "control/numeric/tovel_control.h"

namespace tarvex::tovel {

using namespace com;

namespace {

// The choice list of an enumerated property, 0 for none.
int ChoiceListOf(DISPID id) {
  // 0 marks a property without choices, which GetDisplayString, GetPredefinedStrings and
  // GetPredefinedValue all answer with E_NOTIMPL.
  switch (id) {
    case kDispAlignHorizontal:
      return kStrAlignHorizontal;
    case kDispAlignVertical:
      return kStrAlignVertical;
    case kDispEditMode:
      return kStrEditMode;
    case kDispMoveOnLRKey:
      return kStrMoveOnLRKey;
    case kDispOLEDragMode:
      return kStrOLEDragMode;
    case kDispOLEDropMode:
      return kStrOLEDropMode;
    case kDispClearAction:
      return kStrClearAction;
    case kDispMinusSign:
      return kStrMinusSign;
    case DISPID_MOUSEPOINTER:
      return kStrMousePointer;
    case DISPID_APPEARANCE:
      return kStrAppearance;
    case DISPID_BORDERSTYLE:
      return kStrBorderStyle;
    default:
      return 0;
  }
}

}  // namespace

HRESULT TovelControl::GetPages(CAUUID* pages) {
  if (!pages) return E_POINTER;
  // The frame shows the pages in this order. The caller frees pElems with CoTaskMemFree, as
  // ShowPropertyPages does.
  static constexpr CLSID kPages[] = {CLSID_GeneralPage,    CLSID_AppearancePage, CLSID_ValuePage,
                                     CLSID_ButtonPage,     CLSID_CaptionPage,    CLSID_KeyPage,
                                     CLSID_StockColorPage, CLSID_StockFontPage,  CLSID_StockPicturePage};
  constexpr std::size_t count = sizeof kPages / sizeof kPages[0];
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof kPages));
  // On failure cElems is set to 0, so the caller never sees a count without an array.
  if (!pages->pElems) {
    pages->cElems = 0;
    return E_OUTOFMEMORY;
  }
  std::memcpy(static_cast<void*>(pages->pElems), kPages, sizeof kPages);
  pages->cElems = count;
  return S_OK;
}

// Reads the current value through dispatch and returns the text of the choice item with that
// value, e.g. the item whose value is 2 for AlignHorizontal 2. The AsInt fallback of -1 stands for
// no usable value, so -1 never gets a display string.
HRESULT TovelControl::GetDisplayString(DISPID id, BSTR* text) {
  if (!ClearOut(text)) return E_POINTER;
  const int list = ChoiceListOf(id);
  if (list == 0) return E_NOTIMPL;
  Variant stored;
  if (Failed(DispatchGet(static_cast<ITovel*>(this), id, &stored))) return E_NOTIMPL;
  const long value = stored.AsInt(-1);
  if (value == -1) return E_NOTIMPL;
  for (const auto& [itemValue, item] : SplitChoiceList(list)) {
    if (itemValue == value) {
      *text = SysAllocStringLen(item.data(), static_cast<std::uint32_t>(item.size()));
      return *text ? S_OK : E_OUTOFMEMORY;
    }
  }
  return E_NOTIMPL;
}

HRESULT TovelControl::GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) {
  if (!strings || !cookies) return E_POINTER;
  const int list = ChoiceListOf(id);
  // A property without a list yields an empty item set and then E_NOTIMPL.
  const auto items = list == 0 ? decltype(SplitChoiceList(0)){} : SplitChoiceList(list);
  if (items.empty()) return E_NOTIMPL;
  const std::size_t count = items.size();
  auto* texts = static_cast<OLECHAR**>(CoTaskMemAlloc(count * sizeof(OLECHAR*)));
  if (!texts) return E_OUTOFMEMORY;
  auto* values = static_cast<std::uint32_t*>(CoTaskMemAlloc(count * sizeof(std::uint32_t)));
  if (!values) {
    CoTaskMemFree(texts);
    return E_OUTOFMEMORY;
  }
  // Each text gets its own task-memory copy. The cookie is the item's value, so GetPredefinedValue
  // can return the cookie unchanged.
  for (std::size_t i = 0; i < count; ++i) {
    texts[i] = CoTaskMemString(items[i].second);
    values[i] = static_cast<std::uint32_t>(items[i].first);
  }
  strings->cElems = cookies->cElems = static_cast<std::uint32_t>(count);
  strings->pElems = texts;
  cookies->pElems = values;
  return S_OK;
}

HRESULT TovelControl::GetPredefinedValue(DISPID id, std::uint32_t cookie, VARIANT* value) {
  // The id is checked before the out pointer, so a property without choices gives E_NOTIMPL even
  // when value is null.
  if (ChoiceListOf(id) == 0) return E_NOTIMPL;
  if (!value) return E_POINTER;
  VariantClear(value);
  value->vt = VT_I4;
  value->lVal = static_cast<std::int32_t>(cookie);
  return S_OK;
}

HRESULT TovelControl::MapPropertyToCategory(DISPID id, PROPCAT* category) {
  if (!category) return E_POINTER;
  switch (id) {
    case kDispAlignHorizontal:
    case kDispAlignVertical:
    case DISPID_APPEARANCE:
    case DISPID_BORDERSTYLE:
    case DISPID_BACKCOLOR:
    case DISPID_FORECOLOR:
    case kDispMarginLeft:
    case kDispMarginBottom:
    case kDispMarginTop:
    case kDispMarginRight:
    case kDispNegativeColor:
      *category = PROPCAT_Appearance;
      return S_OK;
    case DISPID_ENABLED:
    case kDispReadOnly:
    case kDispErrorBeep:
    case kDispOLEDragMode:
    case kDispOLEDropMode:
      *category = PROPCAT_Behavior;
      return S_OK;
    case DISPID_FONT:
      *category = PROPCAT_Font;
      return S_OK;
    // Custom category 1, which GetCategoryName names from kStrCategoryFormat.
    case kDispDecimalPlaces:
    case kDispIntegerPlaces:
    case kDispDecimalPoint:
    case kDispMinusSign:
      *category = 1;
      return S_OK;
    // Custom category 0, named from kStrCategoryValue.
    case kDispMaxValue:
    case kDispMinValue:
    case kDispValue:
    case kDispText:
      *category = 0;
      return S_OK;
    default:
      return E_NOTIMPL;
  }
}

HRESULT TovelControl::GetCategoryName(PROPCAT category, LCID, BSTR* name) {
  if (!ClearOut(name)) return E_POINTER;
  // Only the two custom categories 0 and 1 have names here; the stock ones are left to the caller.
  if (category != 0 && category != 1) return E_NOTIMPL;
  *name =
      SysAllocString(Utf8ToUtf16(LoadString(category == 0 ? kStrCategoryValue : kStrCategoryFormat)).c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT TovelControl::ShowPropertyPages() {
  CAUUID pages;
  if (HRESULT hr = GetPages(&pages); Failed(hr)) return hr;
  IUnknown* objects[] = {static_cast<ITovel*>(this)};
  Hwnd owner = winmsg::kNoWindow;
  // The frame is owned by the in-place site's window when there is a site; otherwise no window is
  // given.
  if (inPlaceSite_) inPlaceSite_->GetWindow(&owner);
  const HRESULT hr =
      OleCreatePropertyFrame(owner, u"kzTovel", objects, std::span<const CLSID>(pages.pElems, pages.cElems));
  // The page array from GetPages is freed whatever the frame returned.
  CoTaskMemFree(pages.pElems);
  // Without a desktop's frame there is nothing to show.
  return hr == E_NOTIMPL ? S_OK : hr;
}

}  // namespace tarvex::tovel
