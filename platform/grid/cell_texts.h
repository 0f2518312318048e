#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/grid/place_store.h"

// The texts of one grid's cells, each distinct text stored once however many cells
// hold it. Lists repeat many of their texts row after row (the sender's block, the
// date, the labels, "1" and "0"), and a cell is then a 4-byte number instead of a string
// of its own; an empty cell stores nothing. A text is freed with the last cell that
// holds it.
//
// The texts lie one after the other in large blocks, each after an 8-byte head (how many
// cells hold it, its length), so that a text that no other cell holds, as most names,
// addresses and telephones of a history are, costs its bytes and little more. A freed
// text's place is taken again by the next text of its size. The table that finds a text
// is open-addressed over the texts' numbers, each beside 32 bits of its text's hash: a
// cell write costs one hash of its text and one look at the table, and a text is read
// only where its hash's bits match, so that a text the grid does not hold yet (most of a
// history's) is known new without reading any other.
namespace tarvex::grid {

// The table's hash of a text under a seed: each eight bytes of the text are multiplied by
// the seed, so that which texts fall together changes with the seed.
std::uint64_t TextHash(std::string_view text, std::uint64_t seed);

// A text of a CellTexts, by its number; kNoText is the empty text.
using TextId = std::uint32_t;
inline constexpr TextId kNoText = 0;

class CellTexts {
 public:
  CellTexts() = default;
  // The cells hold its numbers.
  CellTexts(const CellTexts&) = delete;
  CellTexts& operator=(const CellTexts&) = delete;
  ~CellTexts() = default;

  // A share of `text` for one more cell; kNoText for "". The text may be one of the
  // table's own (it is found, not copied).
  TextId Share(std::string_view text);
  // Shares of each of `texts` into `ids`, as Share one after the other; the table's
  // places for all of them are asked of the memory before the first is looked up, so
  // that a row's look-ups wait for the memory once rather than once a text. All or none:
  // when one fails (std::bad_alloc), those shared before it are let go of again.
  void ShareAll(std::span<const std::string_view> texts, TextId* ids);
  // One more cell holding a text already held.
  void AddShare(TextId id) noexcept;
  // A cell lets go of its text; the text goes with the last cell holding it.
  void Release(TextId id) noexcept;
  // The text; valid until the last cell holding it lets go of it.
  std::string_view Text(TextId id) const {
    if (id == kNoText) return {};
    const Head& head = HeadOf(id);
    return {reinterpret_cast<const char*>(&head + 1), head.length};
  }
  // Asks the memory for the text ahead of its reading.
  void Prefetch(TextId id) const {
    if (id != kNoText) __builtin_prefetch(store_.At(id));
  }
  // The distinct texts held now.
  std::size_t Distinct() const { return count_; }
  // The memory the texts take: their places and the table.
  std::size_t Bytes() const { return store_.Bytes() + HeapBytes(slots_.capacity() * sizeof(Slot)); }

 private:
  // Before each text's bytes, in its place: how many cells hold it, its length.
  struct Head {
    std::uint32_t cells;
    std::uint32_t length;
  };

  static std::uint64_t Seed();
  static std::size_t UnitsFor(std::size_t length) { return 2 + (length + 3) / 4; }
  Head& HeadOf(TextId id) const { return *reinterpret_cast<Head*>(store_.At(id)); }
  TextId Share(std::string_view text, std::uint64_t hash);
  void Forget(TextId id) noexcept;
  void Clear() noexcept;
  void Grow();
  // A slot of the table: a text's number and the top half of its text's hash, which
  // names the slot the text is looked for from (its home) and tells most other texts
  // from it without reading them.
  struct Slot {
    TextId id = kNoText;
    std::uint32_t tag = 0;
  };
  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t Home(std::uint32_t tag) const { return static_cast<std::size_t>(tag >> shift_); }
  // Puts a text into the first free slot from its home.
  void Insert(Slot slot);

  PlaceStore store_;  // a text's number is its place's
  // Linear probing from the slot the tag's top bits name, never more than 3/4 full (a
  // probe compares tags, not texts, so a longer run costs little); a removal shifts the
  // texts behind it back, so no slot is ever marked removed.
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int shift_ = 32;
  std::uint64_t seed_ = Seed();
};

}  // namespace tarvex::grid
