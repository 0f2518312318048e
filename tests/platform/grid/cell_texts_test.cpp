#include "platform/grid/cell_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tarvex::grid {
namespace {

// Texts of `pairs` pairs of eight-byte words and a word after them, every pair either as
// it is or with the top bit of its first word (byte 7) and bits 31 and 63 of its second
// (bytes 11 and 15) flipped: 2^pairs texts of one length. A hash that multiplies its
// state by an odd constant carries a flip of bit 63 through unchanged, so a hash that
// folds its state's top half down after the multiply turns it into the flip of bits 63
// and 31 that the next word undoes, whatever the seed.
std::vector<std::string> FlippedPairs(int pairs) {
  std::string base;
  for (int byte = 0; byte < 16 * pairs + 8; ++byte) base += static_cast<char>('a' + byte % 26);
  std::vector<std::string> texts;
  for (unsigned flips = 0; flips < 1u << pairs; ++flips) {
    std::string text = base;
    for (int pair = 0; pair < pairs; ++pair) {
      if ((flips >> pair & 1) == 0) continue;
      for (int byte : {7, 11, 15}) text[static_cast<std::size_t>(16 * pair + byte)] ^= '\x80';
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Texts that a hash with those faults put on one slot of the table whatever the seed:
// their hashes differ for any seed.
TEST(CellTextsTest, TextsThatCollidedForEverySeedHashApart) {
  struct Case {
    const char* what;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"words differing in bit 63, the next word making up the difference", FlippedPairs(8)},
      // A length mixed into the state before the words as a plain XOR is a known
      // difference, which the first word of the other length makes up.
      {"9 and 10 bytes, the first word making up the lengths",
       {"\x0e\xe6\x90\x11\xaa\x2c\xf5\x54\x7a", "\x61\x62\xe6\x90\x11\xaa\x2c\xf5\x54\x7a"}},
  };
  std::random_device device;
  for (int round = 0; round < 4; ++round) {
    const std::uint64_t seed = std::uint64_t{device()} << 32 | device();
    for (const Case& c : cases) {
      std::set<std::uint64_t> hashes;
      for (const std::string& text : c.texts) hashes.insert(TextHash(text, seed));
      EXPECT_EQ(hashes.size(), c.texts.size()) << c.what << ", seed " << seed;
    }
  }
}

}  // namespace
}  // namespace tarvex::grid
