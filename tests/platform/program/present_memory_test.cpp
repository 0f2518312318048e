#include "platform/program/present_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace tarvex::Program {
namespace {

// Memory made present keeps what it holds, and so does the memory around it: ranges
// below the least, of odd bounds, and holding whole 2 MiB pages.
TEST(MakePresentTest, WhatTheMemoryHoldsStaysAsItWas) {
  constexpr std::size_t kSize = std::size_t{9} << 20;
  auto bytes = std::make_unique<unsigned char[]>(kSize);
  for (std::size_t at = 0; at < kSize; ++at) bytes[at] = static_cast<unsigned char>(at * 131 + 7);
  struct Range {
    std::size_t from;
    std::size_t size;
  };
  for (const Range range : {Range{3, 1000}, Range{4097, std::size_t{65} << 10}, Range{12345, kSize - 24690}}) {
    MakePresent(bytes.get() + range.from, range.size);
    for (std::size_t at = 0; at < kSize; ++at) {
      ASSERT_EQ(bytes[at], static_cast<unsigned char>(at * 131 + 7)) << range.from << "+" << range.size << " at " << at;
    }
  }
  MakePresent(nullptr, kSize);
}

}  // namespace
}  // namespace tarvex::Program
