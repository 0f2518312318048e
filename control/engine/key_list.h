#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The key lists of the `Key` object: keys separated by ",", each an optional run of the
// modifiers "Ctrl+", "Shift+" and "Alt+" and a key name ("F2", "Enter", "Ctrl+Delete",
// "Shift+Tab, F12"). Names and modifiers are read without regard to case, blanks around an
// entry are skipped; "" is the empty list.
namespace tarvex::engine {

// Modifier bits as the number box reports them: 1 Shift, 2 Ctrl, 4 Alt.
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

struct KeyStroke {
  int virtualKey = 0;
  int modifiers = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

inline constexpr std::size_t kMostKeysPerList = 64;

// Nothing when the text is no key list or holds more than `mostKeys` keys.
std::optional<std::vector<KeyStroke>> ParseKeyList(std::u16string_view text,
                                                   std::size_t mostKeys = kMostKeysPerList);

}  // namespace tarvex::engine
