#include "platform/grid/cell_texts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/program/present_memory.h"
#include "platform/text/cp932.h"

namespace tarvex::grid {

// A different seed in every run, so that no file can be made whose texts all fall on
// one slot of the table.
std::uint64_t CellTexts::Seed() {
  static const std::uint64_t seed = [] {
    std::random_device device;
    return static_cast<std::uint64_t>(device()) << 32 | device();
  }();
  return seed;
}

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t Read64(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint32_t Read32(const unsigned char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

__extension__ using Product = unsigned __int128;

// The 128-bit product of a word and the seed, its halves folded into one. Every bit of the
// word, the top one as much as any other, changes the result by an amount the seed
// decides, so no difference between two texts' words comes through the same whatever
// the seed, for a later word to make up.
std::uint64_t FoldedProduct(std::uint64_t word, std::uint64_t seed) {
  const Product product = static_cast<Product>(word) * seed;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace

// Eight bytes at a time, the last eight read whole even where they overlap the ones
// before, so that no read depends on the length; each word goes into the state before
// the state is multiplied by the seed. The length comes last, so that no word can make
// up for it either.
std::uint64_t TextHash(std::string_view text, std::uint64_t seed) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::uint64_t hash = seed;
  if (size >= 8) {
    const unsigned char* last = bytes + size - 8;
    for (; bytes < last; bytes += 8) hash = FoldedProduct(hash ^ Read64(bytes), seed);
    hash = FoldedProduct(hash ^ Read64(last), seed);
  } else if (size >= 4) {
    hash = FoldedProduct(hash ^ (Read32(bytes) | std::uint64_t{Read32(bytes + size - 4)} << 32), seed);
  } else if (size > 0) {
    hash =
        FoldedProduct(hash ^ (bytes[0] | bytes[size / 2] << 8 | std::uint64_t{bytes[size - 1]} << 16), seed);
  }
  return Mix(hash ^ size);
}

namespace {

constexpr std::size_t kFirstSlots = 16;

}  // namespace

TextId CellTexts::Share(std::string_view text) {
  return text.empty() ? kNoText : Share(text, TextHash(text, seed_));
}

void CellTexts::ShareAll(std::span<const std::string_view> texts, TextId* ids) {
  // Eight at a time: their hashes, then their homes asked of the memory, then the shares.
  constexpr std::size_t kAhead = 8;
  std::uint64_t hashes[kAhead];
  std::size_t shared = 0;
  try {
    for (std::size_t from = 0; from < texts.size(); from += kAhead) {
      const std::size_t count = std::min(kAhead, texts.size() - from);
      for (std::size_t n = 0; n < count; ++n) {
        const std::string_view text = texts[from + n];
        hashes[n] = text.empty() ? 0 : TextHash(text, seed_);
        if (!text.empty() && !slots_.empty()) __builtin_prefetch(&slots_[Home(Tag(hashes[n]))]);
      }
      for (std::size_t n = 0; n < count; ++n, ++shared) {
        const std::string_view text = texts[from + n];
        ids[shared] = text.empty() ? kNoText : Share(text, hashes[n]);
      }
    }
  } catch (...) {
    // All or none: the texts shared before the one that failed are let go of.
    for (std::size_t n = 0; n < shared; ++n) Release(ids[n]);
    throw;
  }
}

TextId CellTexts::Share(std::string_view text, std::uint64_t hash) {
  const std::uint32_t tag = Tag(hash);
  if (!slots_.empty()) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Home(tag);; slot = (slot + 1) & mask) {
      const Slot& at = slots_[slot];
      if (at.id == kNoText) break;
      if (at.tag == tag && Text(at.id) == text) {
        ++HeadOf(at.id).cells;
        return at.id;
      }
    }
  }
  if (text.size() > UINT32_MAX) throw std::length_error("cell text");
  if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::size_t units = UnitsFor(text.size());
  // The text may lie in a place about to be reused only once it is free, and a free
  // place is never one a cell holds, so the copy reads what the caller gave.
  const TextId id = store_.Take(units);
  Head& head = HeadOf(id);
  head = {1, static_cast<std::uint32_t>(text.size())};
  std::memmove(&head + 1, text.data(), text.size());
  Insert({id, tag});
  ++count_;
  return id;
}

void CellTexts::Insert(Slot slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Home(slot.tag);
  while (slots_[at].id != kNoText) at = (at + 1) & mask;
  slots_[at] = slot;
}

void CellTexts::AddShare(TextId id) noexcept {
  if (id != kNoText) ++HeadOf(id).cells;
}

void CellTexts::Release(TextId id) noexcept {
  if (id == kNoText) return;
  if (--HeadOf(id).cells == 0) Forget(id);
}

void CellTexts::Grow() {
  // Homes are the tags' top bits, so the slots read in order go to the larger table
  // nearly in order too. Read from a free slot on, a run that wraps past the table's
  // end is taken whole.
  if (slots_.size() >= (std::size_t{1} << 32)) throw std::length_error("cell texts");
  std::vector<Slot> old;
  const std::size_t size = slots_.empty() ? kFirstSlots : slots_.size() * 2;
  old.reserve(size);
  Program::MakePresent(old.data(), size * sizeof(Slot));
  old.resize(size);
  old.swap(slots_);
  shift_ = 32 - std::countr_zero(slots_.size());
  if (old.empty()) return;
  const std::size_t mask = old.size() - 1;
  std::size_t start = 0;
  while (old[start].id != kNoText) ++start;
  for (std::size_t n = 0; n < old.size(); ++n) {
    const Slot& slot = old[(start + n) & mask];
    if (slot.id != kNoText) Insert(slot);
  }
}

void CellTexts::Forget(TextId id) noexcept {
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(Tag(TextHash(Text(id), seed_)));
  while (slots_[hole].id != id) hole = (hole + 1) & mask;
  // Every text after the hole, up to the next free slot, moves into it when its own
  // home does not lie between the hole and where it stands.
  for (std::size_t slot = (hole + 1) & mask; slots_[slot].id != kNoText; slot = (slot + 1) & mask) {
    const std::size_t home = Home(slots_[slot].tag);
    const bool homeAfterHole = ((slot - home) & mask) < ((slot - hole) & mask);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[slot];
    hole = slot;
  }
  slots_[hole] = Slot{};
  --count_;
  store_.Give(id, UnitsFor(HeadOf(id).length));
  if (count_ == 0) Clear();
}

// The last text gone: its table is given back, as the store gave back its blocks.
void CellTexts::Clear() noexcept {
  slots_ = std::vector<Slot>();
  shift_ = 32;
}

}  // namespace tarvex::grid
