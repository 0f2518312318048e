#include "platform/grid/cell_texts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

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

const std::string& CellText::Text() const {
  static const std::string kEmpty;
  return entry_ == nullptr ? kEmpty : entry_->text;
}

std::size_t CellText::Cp932Length() const {
  if (entry_ == nullptr) return 0;
  if (entry_->cp932Length == kUnknownLength) entry_->cp932Length = static_cast<std::uint32_t>(text::Cp932Length(entry_->text));
  return entry_->cp932Length;
}

void CellText::Release() noexcept {
  if (entry_ == nullptr) return;
  if (--entry_->cells == 0) entry_->owner->Forget(*entry_);
  entry_ = nullptr;
}

CellTexts::~CellTexts() {
  for (const Entry* entry : slots_) delete entry;
}

std::size_t CellTexts::EntryBytes(const Entry& entry) {
  // A text longer than the string keeps inside itself has bytes of its own.
  const std::size_t own = entry.text.capacity() > std::string().capacity() ? HeapBytes(entry.text.capacity() + 1) : 0;
  return HeapBytes(sizeof(Entry)) + own;
}

CellText CellTexts::Share(std::string_view text) {
  if (text.empty()) return {};
  const std::uint64_t hash = TextHash(text, seed_);
  if (!slots_.empty()) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
      const Entry* entry = slots_[slot];
      if (entry == nullptr) break;
      if (entry->hash == hash && entry->text == text) return CellText(entry);
    }
  }
  if ((count_ + 1) * 8 > slots_.size() * 5) Grow();
  auto* entry = new Entry{std::string(text), this, hash, 0, CellText::kUnknownLength};
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = Home(hash);
  while (slots_[slot] != nullptr) slot = (slot + 1) & mask;
  slots_[slot] = entry;
  ++count_;
  bytes_ += EntryBytes(*entry);
  return CellText(entry);
}

void CellTexts::Grow() {
  std::vector<const Entry*> old(slots_.empty() ? kFirstSlots : slots_.size() * 2, nullptr);
  old.swap(slots_);
  shift_ = 64 - std::countr_zero(slots_.size());
  const std::size_t mask = slots_.size() - 1;
  for (const Entry* entry : old) {
    if (entry == nullptr) continue;
    std::size_t slot = Home(entry->hash);
    while (slots_[slot] != nullptr) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

void CellTexts::Forget(const Entry& entry) noexcept {
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(entry.hash);
  while (slots_[hole] != &entry) hole = (hole + 1) & mask;
  // Every entry after the hole, up to the next free slot, moves into it when its own
  // home does not lie between the hole and where it stands.
  for (std::size_t slot = (hole + 1) & mask; slots_[slot] != nullptr; slot = (slot + 1) & mask) {
    const std::size_t home = Home(slots_[slot]->hash);
    const bool homeAfterHole = ((slot - home) & mask) < ((slot - hole) & mask);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[slot];
    hole = slot;
  }
  slots_[hole] = nullptr;
  --count_;
  bytes_ -= EntryBytes(entry);
  delete &entry;
}

}  // namespace tarvex::grid
