/*
 * Checks that ParseKeyList turns comma-separated key names with Ctrl, Shift and Alt prefixes into
 * key codes and modifier bits. Empty or blank text gives an empty list. Malformed text, or more
 * keys than an optional limit, gives no value.
 */
#include "control/engine/key_list.h"

#include <gtest/gtest.h>

namespace tarvex::engine {
namespace {

TEST(KeyListTest, ReadsKeysWithModifiers) {
  struct Case {
    const char16_t* text;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {u"", {}},
      {u"  ", {}},
      {u"F2", {{0x71, 0}}},
      {u"ctrl+delete", {{0x2E, kCtrlBit}}},
      {u"Shift+Tab, Enter", {{0x09, kShiftBit}, {0x0D, 0}}},
      {u"Ctrl+Shift+F12", {{0x7B, kCtrlBit | kShiftBit}}},
      {u"Alt+A,0,Num5", {{'A', kAltBit}, {'0', 0}, {0x65, 0}}},
  };
  for (const Case& c : cases) {
    const auto keys = ParseKeyList(c.text);
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, c.keys);
  }
}

TEST(KeyListTest, RefusesWhatIsNoKeyList) {
  for (const char16_t* text :
       {u"F0", u"F25", u"Ctrl+", u"Ctrl+Ctrl+A", u"Hyper+A", u"Enter,", u"ＡＢ", u"AB", u"F2,,F3"}) {
    EXPECT_FALSE(ParseKeyList(text).has_value());
  }
  // The second argument caps the key count: two keys pass a limit of 2, and three fail it.
  EXPECT_TRUE(ParseKeyList(u"A,B", 2).has_value());
  EXPECT_FALSE(ParseKeyList(u"A,B,C", 2).has_value());
}

}  // namespace
}  // namespace tarvex::engine
