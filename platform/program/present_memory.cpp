#include "platform/program/present_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace tarvex::Program {

void MakePresent(void* data, std::size_t size) noexcept {
  constexpr std::size_t kLeast = std::size_t{64} << 10;
  if (data == nullptr || size < kLeast) return;
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + size) & ~(page - 1);
  if (end <= first) return;
  // Where the range holds whole 2 MiB pages, it asks for those: made present, they cost a
  // small part of what the same memory in 4 KiB pages does, on a virtual machine above all.
  // Where the system gives none (transparent huge pages off), nothing changes.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const std::uintptr_t hugeFirst = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t hugeEnd = (start + size) & ~(kHugePage - 1);
  if (hugeEnd > hugeFirst) madvise(reinterpret_cast<void*>(hugeFirst), hugeEnd - hugeFirst, MADV_HUGEPAGE);
  // A failure (an old kernel, memory that ran out) leaves the pages to come one by one,
  // where running out is then met as it would have been.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace tarvex::Program
