#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/property_page.h"
#include "platform/com/variant.h"

// The number box's four property pages as models (General, Appearance, Value, Button): each
// loads its fields from the first object it is given, checks them at Apply and writes them back
// through the object's IDispatch in a fixed order. The desktop draws them (gui/).
namespace tarvex::tovel {

inline constexpr com::CLSID CLSID_GeneralPage = com::MakeGuid("3D7A5E20-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::CLSID CLSID_AppearancePage = com::MakeGuid("3D7A5E21-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::CLSID CLSID_ValuePage = com::MakeGuid("3D7A5E22-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::CLSID CLSID_ButtonPage = com::MakeGuid("3D7A5E23-6C2B-4E8F-A1D4-8B0C5F2E9A01");
// Two further pages the page list names for containers that offer them; not served here.
inline constexpr com::CLSID CLSID_CaptionPage = com::MakeGuid("3D7A5E24-6C2B-4E8F-A1D4-8B0C5F2E9A01");
inline constexpr com::CLSID CLSID_KeyPage = com::MakeGuid("3D7A5E25-6C2B-4E8F-A1D4-8B0C5F2E9A01");

// The registry descriptions of the page classes.
inline constexpr char kGeneralPageName[] = "Tovelan Property Page 7.0 (General)";
inline constexpr char kAppearancePageName[] = "Tovelan Property Page 7.0 (Appearance)";
inline constexpr char kValuePageName[] = "Tovelan Property Page 7.0 (Value)";
inline constexpr char kButtonPageName[] = "Tovelan Property Page 7.0 (Button)";

// Control ids of the pages.
enum PageControlId : int {
  kAppearanceCombo = 201,
  kBorderStyleCombo = 202,
  kAlignHorizontalCombo = 203,
  kAlignVerticalCombo = 204,
  kMarginBottomBox = 205,
  kMarginLeftBox = 206,
  kMarginRightBox = 207,
  kMarginTopBox = 208,
  kMaxValueBox = 209,
  kMinValueBox = 210,
  kValueBox = 211,
  kMinusSignCombo = 216,
  kClearActionCombo = 217,
  kEditModeCombo = 218,
  kMousePointerCombo = 219,
  kMoveOnLRKeyCombo = 220,
  kHighlightTextCheck = 221,
  kReadOnlyCheck = 222,
  kErrorBeepCheck = 223,
  kShowContextMenuCheck = 224,
  kDecimalPointEdit = 225,
  kSpinVisibleCombo = 230,
  kSpinPositionCombo = 231,
  kSpinIncrementBox = 232,
  kSpinDelayBox = 233,
  kSpinEnabledCheck = 238,
  kSpinKeysCheck = 240,
  kSpinWrapCheck = 234,
  kIntegerPlacesBox = 248,
  kDecimalPlacesBox = 249,
};

// A page model of the given class (one of the four), or CLASS_E_CLASSNOTAVAILABLE.
com::HRESULT CreatePropertyPage(const com::CLSID& clsid, const com::IID& iid, void** object);
bool IsPropertyPageClass(const com::CLSID& clsid);

}  // namespace tarvex::tovel
