#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/stream.h"
#include "platform/com/variant.h"

// The properties of the sub-objects `Caption`, `Spin` and `Key` as data: name, DISPID, type,
// accepted values and initial value, and their stream form (docs/engine.md):
//   2 bytes version (1), 2 bytes property count (that of the class), then each property in
//   table order: VT_I2 and VT_BOOL 2 bytes, VT_I4 4 bytes, a text as a 4-byte byte count
//   (even, at most twice its most characters) and UTF-16LE, the font as an object in stream
//   form (class identifier, then the font's own data; 16 zero bytes for none).
// A form that is malformed, ends early or holds a value the property would refuse is refused
// whole.
namespace tarvex::engine {

enum class ValueKind {
  kNumber,   // low..high
  kColour,   // OLE_COLOR: RGB up to 0xFFFFFF, or a system colour 0x80000000 + 0..24
  kBoolean,  // VARIANT_BOOL, any value read back as -1 or 0
  kText,     // at most `high` characters
  kKeyList,  // a key list (key_list.h) of at most `high` characters
  kFont,     // the stock font (IFontDisp) or none
};

struct PropertySpec {
  com::DISPID id;
  std::u16string_view name;
  com::VARTYPE type;
  ValueKind kind;
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::int32_t initial = 0;
  std::uint16_t funcFlags = 0;
};

std::span<const PropertySpec> CaptionProperties();
std::span<const PropertySpec> SpinProperties();
std::span<const PropertySpec> KeyProperties();

inline constexpr std::uint16_t kFormVersion = 1;

// The initial values of a class's properties.
std::vector<com::Variant> InitialValues(std::span<const PropertySpec> properties);
// S_OK when the property takes the value (already of the property's type), else
// CTL_E_INVALIDPROPERTYVALUE. `mostKeys` limits key lists.
com::HRESULT CheckValue(const PropertySpec& property, const com::VARIANT& value, std::size_t mostKeys = 64);
// The value of `property`'s type; booleans as -1 or 0.
com::HRESULT Normalise(const PropertySpec& property, const com::VARIANT& given, com::Variant* out);

com::HRESULT WriteForm(com::IStream* stream, std::span<const PropertySpec> properties,
                       std::span<const com::Variant> values);
// On success `values` holds the loaded values; otherwise it is left as it was.
com::HRESULT ReadForm(com::IStream* stream, std::span<const PropertySpec> properties,
                      std::vector<com::Variant>* values);

}  // namespace tarvex::engine
