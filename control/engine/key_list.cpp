/*
 * Turns key-list text into key strokes. Lower folds the text to lower-case ASCII. ParseKeyList
 * splits it at commas and moves "ctrl", "shift" and "alt" prefixes into modifier bits. KeyOf maps
 * what is left of each entry to a virtual-key number. Any bad character, modifier or name, or a
 * list that is too long, fails the whole text instead of skipping the entry.
 */
#include "control/engine/key_list.h"

#include <array>
#include <string>

namespace tarvex::engine {

namespace {

struct NamedKey {
  std::string_view name;
  int virtualKey;
};

constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"enter", 0x0D},    {"tab", 0x09},    {"esc", 0x1B},       {"space", 0x20},   {"back", 0x08},
    {"delete", 0x2E},   {"insert", 0x2D}, {"home", 0x24},      {"end", 0x23},     {"pageup", 0x21},
    {"pagedown", 0x22}, {"left", 0x25},   {"up", 0x26},        {"right", 0x27},   {"down", 0x28},
    {"multiply", 0x6A}, {"add", 0x6B},    {"subtract", 0x6D},  {"decimal", 0x6E}, {"divide", 0x6F},
    {"escape", 0x1B},   {"return", 0x0D}, {"backspace", 0x08}, {"del", 0x2E},
}};

// Only A to Z are folded. An empty result from non-empty input marks a character above 0x7E, and
// ParseKeyList reads that as failure.
std::string Lower(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c > 0x7E) return {};  // no key name holds such a character
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return out;
}

std::optional<int> KeyOf(std::string_view name) {
  // A letter maps to its upper-case code ("q" gives 0x51), and a digit maps to its own character
  // code.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
  if (name.size() == 4 && name.substr(0, 3) == "num" && name[3] >= '0' && name[3] <= '9') {
    return 0x60 + (name[3] - '0');
  }
  // Function keys: "f12" gives n = 12 and 0x70 + 11 = 0x7B. "f0", "f25" and a leading zero as in
  // "f01" are refused.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 24 && name[1] != '0') return 0x70 + n - 1;
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.virtualKey;
  }
  return std::nullopt;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::vector<KeyStroke>> ParseKeyList(std::u16string_view text, std::size_t mostKeys) {
  std::vector<KeyStroke> keys;
  const std::string lower = Lower(text);
  if (lower.empty() && !text.empty()) return std::nullopt;
  // Blank or empty text gives the empty list, not a failure.
  if (Trim(lower).empty()) return keys;
  std::string_view rest = lower;
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string_view entry = Trim(rest.substr(0, comma));
    KeyStroke stroke;
    while (true) {
      const std::size_t plus = entry.find('+');
      // A '+' at the very end stays in the entry, so "ctrl+" is looked up whole as a key name and
      // fails instead of leaving an empty name.
      if (plus == std::string_view::npos || plus + 1 == entry.size()) break;
      const std::string_view modifier = Trim(entry.substr(0, plus));
      int bit = modifier == "ctrl"    ? kCtrlBit
                : modifier == "shift" ? kShiftBit
                : modifier == "alt"   ? kAltBit
                                      : 0;
      // An unknown modifier, or one given twice as in "shift+shift+a", rejects the whole list.
      if (bit == 0 || (stroke.modifiers & bit) != 0) return std::nullopt;
      stroke.modifiers |= bit;
      entry = Trim(entry.substr(plus + 1));
    }
    // An empty entry, from ",," or a trailing comma, also fails here.
    const auto key = KeyOf(entry);
    if (!key) return std::nullopt;
    stroke.virtualKey = *key;
    keys.push_back(stroke);
    // The count is checked after each push, so with the default of 64 the 65th key fails the list.
    if (keys.size() > mostKeys) return std::nullopt;
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return keys;
}

}  // namespace tarvex::engine
