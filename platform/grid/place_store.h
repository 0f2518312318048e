#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Places of a few 4-byte units each, cut one after another from large blocks: what a
// grid keeps per cell (its texts, the numbers of a row's texts) then costs its own bytes
// and little more, with no allocation, header or rounding of the heap's for each. The
// blocks grow from 1 KiB to 1 MiB, so that a store of a few places takes little, and each
// new block is made present at once (Program::MakePresent). A place given back is taken
// again by the next place of its size; a place larger than an eighth of a block has a
// block of its own, given back with it; the last place given back gives back every block.
namespace tarvex::grid {

// What an allocation of `requested` bytes takes from the heap, its header and rounding
// included (glibc: 8 bytes of header, 16-byte steps, 32 at least); 0 for none.
constexpr std::size_t HeapBytes(std::size_t requested) {
  if (requested == 0) return 0;
  const std::size_t chunk = (requested + 8 + 15) & ~std::size_t{15};
  return chunk < 32 ? 32 : chunk;
}

class PlaceStore {
 public:
  // A place's number: its block and where it lies there, plus one so that 0 is none.
  using Place = std::uint32_t;
  static constexpr Place kNone = 0;

  PlaceStore() = default;
  PlaceStore(const PlaceStore&) = delete;
  PlaceStore& operator=(const PlaceStore&) = delete;

  // A place of `units` units (at least one), its contents unset. A failure (std::bad_alloc)
  // leaves the store as it was.
  Place Take(std::size_t units);
  // Gives back a place of `units` units.
  void Give(Place place, std::size_t units) noexcept;
  std::uint32_t* At(Place place) const {
    const std::size_t n = place - 1;
    return &blocks_[n >> kPlaceBits].units[n & (kBlockUnits - 1)];
  }
  // What the store takes from the heap: its blocks and its lists.
  std::size_t Bytes() const {
    return blockBytes_ + HeapBytes(blocks_.capacity() * sizeof(Block)) + HeapBytes(free_.capacity() * sizeof(Place)) +
           HeapBytes(freeBlocks_.capacity() * sizeof(std::uint32_t));
  }

 private:
  struct Block {
    std::unique_ptr<std::uint32_t[]> units;
    std::size_t size = 0;  // in units
  };
  static constexpr int kPlaceBits = 18;
  static constexpr std::size_t kBlockUnits = std::size_t{1} << kPlaceBits;  // 1 MiB
  static constexpr std::size_t kMostSharedUnits = kBlockUnits / 8;

  std::uint32_t NewBlock(std::size_t units);
  // A free place of `units` units goes on the list of its size (which has room for it);
  // its first unit holds the next one there.
  void Free(Place place, std::size_t units);
  void Clear() noexcept;

  std::vector<Block> blocks_;
  std::size_t blockBytes_ = 0;      // what the blocks take from the heap
  std::size_t used_ = 0;            // units taken in the last shared block
  std::size_t last_ = SIZE_MAX;     // the last shared block
  std::size_t taken_ = 0;           // places taken and not given back
  std::vector<Place> free_;         // by size in units: the first free place
  std::vector<std::uint32_t> freeBlocks_;  // blocks of large places given back
};

}  // namespace tarvex::grid
