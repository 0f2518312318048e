/*
 * Keeps every stored setting of one number box in a single struct reached through props_.
 * DefaultsStep fills it when a site arrives, and the window, accelerator and containment code read
 * drop mode, read-only state, caption, spin, key and font from it.
 */
#pragma once

#include <cstdint>

#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"

// The stored property values of one number box (shared by the control's own sources).
namespace tarvex::tovel {

struct TovelControl::Properties {
  std::int16_t alignH = 0, alignV = 0, editMode = 0, mousePointer = 0, moveOnLRKey = 0;
  std::int16_t oleDragMode = 0, oleDropMode = 0;
  std::int16_t marginBottom = 0, marginLeft = 0, marginRight = 0, marginTop = 0;
  OLE_COLOR backColor = 0, foreColor = 0, negativeColor = 0;
  // These fields hold VARIANT_BOOL values; DefaultsStep sets enabled and showContextMenu to
  // VARIANT_TRUE.
  std::int16_t readOnly = 0, enabled = 0, errorBeep = 0, showContextMenu = 0, highlightText = 0;
  std::int16_t appearance = 0, borderStyle = 0, clearAction = 0, minusSign = 0;
  std::int16_t integerPlaces = 0, decimalPlaces = 0;
  com::Bstr decimalPoint;
  com::Variant minValue, maxValue, value;
  std::int32_t version = 65536;
  std::int32_t extentX = 0, extentY = 0;
  com::ComPtr<com::IFontDisp> font;
  com::ComPtr<com::IPicture> mouseIcon;
  com::ComPtr<engine::ICaptionDisp> caption;
  com::ComPtr<engine::ISpin> spin;
  com::ComPtr<engine::IKey> key;
};

}  // namespace tarvex::tovel
