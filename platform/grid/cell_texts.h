#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The texts of one grid's cells, each distinct text stored once however many cells
// hold it. Lists repeat most of their texts row after row (the sender's block, the
// date, the labels, "1" and "0"), and a cell is then one pointer instead of a string
// of its own; an empty cell stores nothing. A text is freed with the last cell that
// holds it.
//
// The table is an open-addressed hash table of the texts' entries, so that finding a
// text costs one hash of its bytes and, nearly always, one look at one entry: a cell
// write costs about what copying its text does.
namespace tarvex::grid {

// What an allocation of `requested` bytes takes from the heap, its header and rounding
// included (glibc: 8 bytes of header, 16-byte steps, 32 at least); 0 for none.
constexpr std::size_t HeapBytes(std::size_t requested) {
  if (requested == 0) return 0;
  const std::size_t chunk = (requested + 8 + 15) & ~std::size_t{15};
  return chunk < 32 ? 32 : chunk;
}

class CellTexts;

// The table's hash of a text under a seed: each eight bytes of the text are multiplied by
// the seed, so that which texts fall together changes with the seed.
std::uint64_t TextHash(std::string_view text, std::uint64_t seed);

// One cell's text: empty, or a share of a text of the grid's CellTexts, which must
// outlive it.
class CellText {
 public:
  CellText() = default;
  CellText(const CellText& other) noexcept : entry_(other.entry_) {
    if (entry_ != nullptr) ++entry_->cells;
  }
  CellText(CellText&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
  CellText& operator=(CellText other) noexcept {
    std::swap(entry_, other.entry_);
    return *this;
  }
  ~CellText() { Release(); }

  bool empty() const { return entry_ == nullptr; }
  const std::string& Text() const;
  // The text's length in code page 932 bytes (text::Cp932Length), worked out once for
  // all the cells that hold it.
  std::size_t Cp932Length() const;

 private:
  friend class CellTexts;
  struct Entry {
    std::string text;
    CellTexts* owner = nullptr;
    std::uint64_t hash = 0;
    mutable std::uint32_t cells = 0;  // the cells holding it
    mutable std::uint32_t cp932Length = kUnknownLength;
  };
  static constexpr std::uint32_t kUnknownLength = UINT32_MAX;
  explicit CellText(const Entry* entry) : entry_(entry) { ++entry_->cells; }
  void Release() noexcept;

  const Entry* entry_ = nullptr;
};

class CellTexts {
 public:
  CellTexts() = default;
  // The cells point at it.
  CellTexts(const CellTexts&) = delete;
  CellTexts& operator=(const CellTexts&) = delete;
  ~CellTexts();

  // A cell holding `text`; empty for "".
  CellText Share(std::string_view text);
  // The distinct texts held now.
  std::size_t Distinct() const { return count_; }
  // The memory the texts take: their entries, the bytes of the longer ones and the table.
  std::size_t Bytes() const { return bytes_ + slots_.capacity() * sizeof(const Entry*); }

 private:
  friend class CellText;
  using Entry = CellText::Entry;

  static std::uint64_t Seed();
  void Forget(const Entry& entry) noexcept;
  void Grow();
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  static std::size_t EntryBytes(const Entry& entry);

  // Linear probing from the slot the hash's top bits name, never more than 5/8 full;
  // a removal shifts the entries behind it back, so no slot is ever marked removed.
  std::vector<const Entry*> slots_;
  std::size_t count_ = 0;
  int shift_ = 64;
  std::size_t bytes_ = 0;
  std::uint64_t seed_ = Seed();
};

}  // namespace tarvex::grid
