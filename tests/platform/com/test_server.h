#pragma once

#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

// The test server's identity, shared by the server library and its tests.
namespace tarvex::com::testing {

inline constexpr CLSID CLSID_TestCounter = MakeGuid("6E0B6F51-2C7A-4D1E-9A53-7C1F0B2D8E41");
inline constexpr char16_t kTestCounterProgId[] = u"Tarvex.TestCounter.1";
inline constexpr char16_t kTestCounterIndependentProgId[] = u"Tarvex.TestCounter";
// Count: get and put (a negative count is refused with error information);
// Add(amount): adds and answers the new count.
inline constexpr DISPID DISPID_COUNT = 1;
inline constexpr DISPID DISPID_ADD = 2;

inline std::string KeyName(std::u16string_view progId) {
  return Utf16ToUtf8(progId);
}

}  // namespace tarvex::com::testing
