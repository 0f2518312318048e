/*
 * Backs the byte-array VARIANT with a heap SAFEARRAY that owns a vector of bytes; creation and
 * copying return null instead of throwing when memory runs out.
 */
#include "platform/com/safe_array.h"

#include <new>

namespace tarvex::com {

SAFEARRAY* SafeArrayFromBytes(std::span<const std::uint8_t> bytes) {
  auto* array = new (std::nothrow) SAFEARRAY;
  if (!array) return nullptr;
  try {
    array->bytes.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    delete array;
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCopy(const SAFEARRAY* array) {
  return array ? SafeArrayFromBytes(array->bytes) : nullptr;
}

void SafeArrayDestroy(SAFEARRAY* array) {
  delete array;
}

std::span<const std::uint8_t> VariantBytes(const VARIANT& value) {
  // The span points into the array's vector and stays valid only while that array lives unchanged.
  if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray) return {};
  return value.parray->bytes;
}

}  // namespace tarvex::com
