#include "platform/program/memory_room.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "tests/support/limited_child.h"

namespace tarvex::Program {
namespace {

constexpr std::size_t kGiB = std::size_t{1} << 30;

// The room is what the address-space limit leaves beside what the process holds, never
// more than the machine's memory; without a limit, the machine's memory.
TEST(MemoryRoom, WhatTheLimitLeavesBesideWhatIsHeldAndNoMoreThanTheMachine) {
  const struct {
    const char* what;
    std::size_t limit, held, machine, room;
  } cases[] = {
      {"no limit", 0, 3 * kGiB, 16 * kGiB, 16 * kGiB},
      {"a limit", 2 * kGiB, kGiB / 4, 16 * kGiB, 2 * kGiB - kGiB / 4},
      {"a limit past the machine", 64 * kGiB, kGiB, 16 * kGiB, 16 * kGiB},
      {"a limit all held", 2 * kGiB, 2 * kGiB, 16 * kGiB, 0},
      {"more held than the limit", kGiB, 2 * kGiB, 16 * kGiB, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MemoryRoom(c.limit, c.held, c.machine), c.room) << c.what;
}

// The address space the process holds, as /proc/self/status tells it.
std::size_t VmSize() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  char line[256];
  unsigned long long kiB = 0;
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmSize: %llu kB", &kiB) == 1) break;
  }
  if (status != nullptr) std::fclose(status);
  return static_cast<std::size_t>(kiB) << 10;
}

// In a process of its own: without a limit the machine's memory, under a real one what
// the limit leaves.
TEST(MemoryRoom, FollowsTheAddressSpaceLimitOfTheProcess) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::size_t machine =
      static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  if (limit.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(MemoryRoom(), machine);
  }
  constexpr std::size_t kLimit = std::size_t{1024} << 20;
  const test_support::ChildEnd end = test_support::RunLimited(1024, 30, [] {
    const std::size_t room = MemoryRoom();
    const std::size_t left = kLimit - VmSize();
    return room <= kLimit && room + (std::size_t{1} << 20) >= left && room <= left + (std::size_t{1} << 20);
  });
  EXPECT_TRUE(end.passed) << end.how;
}

}  // namespace
}  // namespace tarvex::Program
