#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/variant.h"

// Arrays in a VARIANT: only the one-dimensional array of bytes (VT_ARRAY | VT_UI1) that data
// transfer hands to a host.
namespace tarvex::com {

struct SAFEARRAY {
  std::vector<std::uint8_t> bytes;
};

// A new array holding `bytes`; null when memory is short.
SAFEARRAY* SafeArrayFromBytes(std::span<const std::uint8_t> bytes);
SAFEARRAY* SafeArrayCopy(const SAFEARRAY* array);
void SafeArrayDestroy(SAFEARRAY* array);
// The bytes of a VT_ARRAY | VT_UI1 value; empty for any other value.
std::span<const std::uint8_t> VariantBytes(const VARIANT& value);

}  // namespace tarvex::com
