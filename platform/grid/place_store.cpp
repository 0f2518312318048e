#include "platform/grid/place_store.h"

#include <algorithm>
#include <stdexcept>

#include "platform/program/present_memory.h"

namespace tarvex::grid {

namespace {

// The first block: 1 KiB.
constexpr std::size_t kFirstBlockUnits = 256;

}  // namespace

// A block of `units` units, in the slot a freed large place left or a new one. What may
// fail comes before anything changes, so that a failure leaves the store as it was.
std::uint32_t PlaceStore::NewBlock(std::size_t units) {
  Block block{std::make_unique_for_overwrite<std::uint32_t[]>(units), units};
  std::uint32_t index;
  if (!freeBlocks_.empty()) {
    index = freeBlocks_.back();
    freeBlocks_.pop_back();
  } else {
    if (blocks_.size() >= (std::size_t{1} << (32 - kPlaceBits)) - 1) throw std::length_error("place store");
    index = static_cast<std::uint32_t>(blocks_.size());
    blocks_.emplace_back();
    // Room for every block in the list of those given back, so that giving one back
    // never allocates.
    try {
      freeBlocks_.reserve(blocks_.capacity());
    } catch (...) {
      blocks_.pop_back();
      throw;
    }
  }
  Program::MakePresent(block.units.get(), units * sizeof(std::uint32_t));
  blocks_[index] = std::move(block);
  blockBytes_ += HeapBytes(units * sizeof(std::uint32_t));
  return index;
}

void PlaceStore::Free(Place place, std::size_t units) {
  *At(place) = free_[units];
  free_[units] = place;
}

// A free place of that size, the rest of the last block, or a new block; a large place's
// block is its own.
PlaceStore::Place PlaceStore::Take(std::size_t units) {
  units = std::max<std::size_t>(units, 1);
  if (units > kMostSharedUnits) {
    const std::uint32_t index = NewBlock(units);
    ++taken_;
    return static_cast<Place>((std::size_t{index} << kPlaceBits) + 1);
  }
  // The lists have room for every size taken, so that giving a place back never allocates.
  if (free_.size() <= units) free_.resize(units + 1, kNone);
  if (free_[units] != kNone) {
    const Place place = free_[units];
    free_[units] = *At(place);
    ++taken_;
    return place;
  }
  const std::size_t lastSize = last_ == SIZE_MAX ? 0 : blocks_[last_].size;
  if (used_ + units > lastSize) {
    // The list made first, so that a failure leaves the store as it was.
    if (last_ != SIZE_MAX && lastSize > used_ && free_.size() <= lastSize - used_)
      free_.resize(lastSize - used_ + 1, kNone);
    const std::uint32_t block =
        NewBlock(std::max(units, lastSize == 0 ? kFirstBlockUnits : std::min(2 * lastSize, kBlockUnits)));
    // What is left of the last block becomes a free place of its size.
    if (last_ != SIZE_MAX && lastSize > used_)
      Free(static_cast<Place>((last_ << kPlaceBits) + used_ + 1), lastSize - used_);
    last_ = block;
    used_ = 0;
  }
  const Place place = static_cast<Place>((last_ << kPlaceBits) + used_ + 1);
  used_ += units;
  ++taken_;
  return place;
}

void PlaceStore::Give(Place place, std::size_t units) noexcept {
  if (place == kNone) return;
  if (--taken_ == 0) {
    Clear();
    return;
  }
  units = std::max<std::size_t>(units, 1);
  if (units > kMostSharedUnits) {
    const std::size_t index = (place - 1) >> kPlaceBits;
    blockBytes_ -= HeapBytes(blocks_[index].size * sizeof(std::uint32_t));
    blocks_[index] = Block{};
    freeBlocks_.push_back(static_cast<std::uint32_t>(index));
    return;
  }
  Free(place, units);
}

void PlaceStore::Clear() noexcept {
  blocks_ = std::vector<Block>();
  blockBytes_ = 0;
  free_ = std::vector<Place>();
  freeBlocks_ = std::vector<std::uint32_t>();
  used_ = 0;
  last_ = SIZE_MAX;
  taken_ = 0;
}

}  // namespace tarvex::grid
