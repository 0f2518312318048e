#include "platform/program/memory_room.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tarvex::Program {

namespace {

// The address space the process holds now (VmSize), as the limit counts it; 0 when it
// cannot be told.
std::size_t HeldAddressSpace() {
  std::FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return 0;
  unsigned long long pages = 0;
  const bool read = std::fscanf(statm, "%llu", &pages) == 1;
  std::fclose(statm);
  const long pageSize = sysconf(_SC_PAGESIZE);
  return read && pageSize > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) : 0;
}

std::size_t MachineMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return SIZE_MAX;
  const auto count = static_cast<std::size_t>(pages);
  const auto size = static_cast<std::size_t>(pageSize);
  return count > SIZE_MAX / size ? SIZE_MAX : count * size;
}

}  // namespace

std::size_t MemoryRoom(std::size_t limit, std::size_t held, std::size_t machine) {
  if (limit == 0) return machine;
  return std::min(limit > held ? limit - held : 0, machine);
}

std::size_t MemoryRoom() {
  rlimit limit{};
  std::size_t bytes = 0;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    bytes = static_cast<std::size_t>(limit.rlim_cur);
  return MemoryRoom(bytes, bytes != 0 ? HeldAddressSpace() : 0, MachineMemory());
}

}  // namespace tarvex::Program
