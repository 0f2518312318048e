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

// Texts shared, shared again and let go of at random, of every length from one byte to
// past a block's size (a text of its own block): each number reads its own text while a
// cell holds it, a text is kept once however many cells hold it, and the last one gone
// gives back every block.
TEST(CellTextsTest, EveryTextReadsBackWhileHeldAndAllIsGivenBackAtTheEnd) {
  CellTexts table;
  std::mt19937 random(60);
  std::vector<std::string> pool;
  for (std::size_t length : {1u, 3u, 4u, 5u, 8u, 12u, 13u, 40u, 255u, 4096u, 150'000u, 300'000u}) {
    for (int n = 0; n < 8; ++n) {
      std::string text(length, static_cast<char>('a' + n));
      text.front() = static_cast<char>('0' + n);
      pool.push_back(std::move(text));
    }
  }
  std::vector<std::pair<TextId, std::size_t>> held;  // a cell's number and what it holds
  for (int step = 0; step < 20'000; ++step) {
    if (held.empty() || random() % 3 != 0) {
      const std::size_t pick = random() % pool.size();
      held.emplace_back(table.Share(pool[pick]), pick);
    } else {
      const std::size_t at = random() % held.size();
      table.Release(held[at].first);
      held[at] = held.back();
      held.pop_back();
    }
    if (step % 1000 != 0) continue;
    std::set<std::size_t> distinct;
    for (const auto& [id, pick] : held) {
      ASSERT_EQ(table.Text(id), pool[pick]) << "step " << step;
      distinct.insert(pick);
    }
    ASSERT_EQ(table.Distinct(), distinct.size()) << "step " << step;
  }
  for (const auto& [id, pick] : held) table.Release(id);
  EXPECT_EQ(table.Distinct(), 0u);
  EXPECT_EQ(table.Bytes(), 0u);
}

// A text let go of leaves its place to the next text of its size, which takes it; a
// text of another size does not; a text written from one held keeps its own copy.
TEST(CellTextsTest, AFreedPlaceIsTakenByTheNextTextOfItsSize) {
  CellTexts table;
  const TextId kept = table.Share("kept");
  const TextId gone = table.Share("ten bytes!");
  table.Release(gone);
  const TextId larger = table.Share("a text of thirty-two bytes......");
  EXPECT_NE(larger, gone);
  const TextId sameSize = table.Share("eleven byte");  // rounded to the same 4-byte units
  EXPECT_EQ(sameSize, gone);
  EXPECT_EQ(table.Text(sameSize), "eleven byte");
  EXPECT_EQ(table.Text(kept), "kept");
  EXPECT_EQ(table.Text(larger), "a text of thirty-two bytes......");
  // A share of a text read from the table is the same text.
  EXPECT_EQ(table.Share(table.Text(kept)), kept);
  EXPECT_EQ(table.Distinct(), 3u);
}

}  // namespace
}  // namespace tarvex::grid
