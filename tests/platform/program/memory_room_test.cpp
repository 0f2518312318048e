#include "platform/program/memory_room.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/control_group_tree.h"
#include "tests/support/limited_child.h"

namespace tarvex::Program {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kGiB = std::size_t{1} << 30;

// A folder of its own for the stand-in control group trees, under the test temporary folder.
class MemoryRoomTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "memory_room_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A tree of no files: the room of the address-space limit and the machine alone.
  std::string Bare() {
    test_support::MakeControlGroupTree(dir_ / "bare", {});
    return (dir_ / "bare").string();
  }
  // A v2 group whose limit of 64 MiB leaves 48 MiB.
  std::string Limited() {
    test_support::MakeControlGroupTree(dir_ / "limited",
                                       {{"proc/self/cgroup", "0::/app.scope\n"},
                                        {"proc/self/mountinfo", test_support::kUnifiedMount},
                                        {"sys/fs/cgroup/app.scope/memory.max", "67108864\n"},
                                        {"sys/fs/cgroup/app.scope/memory.current", "16777216\n"}});
    return (dir_ / "limited").string();
  }
  std::filesystem::path dir_;
};

// `mib` as a group's memory file writes it: in bytes, with a line end.
std::string Bytes(std::size_t mib) {
  return std::to_string(mib * kMiB) + "\n";
}

// A v2 group's memory.stat as the kernel lays it out, with `anon`, `file` and `shmem` in
// MiB; the lines named after file and shmem carry other figures.
std::string UnifiedStat(std::size_t anon, std::size_t file, std::size_t shmem) {
  return "anon " + Bytes(anon) + "file " + Bytes(file) +
         "kernel 8290304\nkernel_stack 98304\npagetables 282624\nsec_pagetables 0\npercpu 1440\nsock 0\n"
         "vmalloc 8192\nshmem " +
         Bytes(shmem) +
         "zswap 0\nzswapped 0\nfile_mapped 4194304\nfile_dirty 1048576\nfile_writeback 0\nswapcached 0\n"
         "anon_thp 0\nfile_thp 0\nshmem_thp 0\ninactive_anon 1544192\nactive_anon 12288\n"
         "inactive_file 11161600\nactive_file 1495040\nunevictable 0\nslab_reclaimable 3145728\n"
         "slab_unreclaimable 1048576\nslab 4194304\nworkingset_refault_file 203\npgfault 30220\n";
}

// A v1 group's memory.stat as the kernel lays it out: the group's own cache, rss and shmem
// in MiB, and, where `total` is given, the same with the groups below it (the total_
// lines).
struct MemoryControllerFigures {
  std::size_t cache, rss, shmem;
};
std::string MemoryControllerStat(MemoryControllerFigures own, std::optional<MemoryControllerFigures> total) {
  const auto lines = [](const std::string& prefix, MemoryControllerFigures f) {
    return prefix + "cache " + Bytes(f.cache) + prefix + "rss " + Bytes(f.rss) + prefix + "rss_huge 0\n" +
           prefix + "shmem " + Bytes(f.shmem) + prefix + "mapped_file 4194304\n" + prefix +
           "dirty 1048576\n" + prefix + "writeback 0\n" + prefix + "swap 0\n" + prefix + "pgpgin 15325\n" +
           prefix + "inactive_anon 1544192\n" + prefix + "active_anon 12288\n" + prefix +
           "inactive_file 11161600\n" + prefix + "active_file 1495040\n" + prefix + "unevictable 0\n";
  };
  std::string stat = lines("", own) + "hierarchical_memory_limit 9223372036854771712\n";
  if (total) stat += lines("total_", *total);
  return stat;
}

// The room a control group's memory limit leaves, read from the files the kernel shows of
// the process's group and the mounts: the least over the group and its ancestors up to
// the mount's root of a limit less what the group holds, in either version of the groups;
// none where no limit is set or the files are missing. What a group holds leaves out the
// file cache its memory.stat tells, which the kernel takes back, but not its shared memory
// and tmpfs pages; a group whose memory.stat does not tell the cache holds its whole figure.
TEST_F(MemoryRoomTree, WhatTheControlGroupsLimitsLeave) {
  using test_support::kMemoryControllerMount;
  using test_support::kUnifiedMount;
  const std::string unifiedGroup = "0::/user.slice/app.scope\n";
  const std::string group = "sys/fs/cgroup/user.slice/app.scope/";
  const std::string slice = "sys/fs/cgroup/user.slice/";
  const std::string v1Group = "4:memory:/docker/abc\n3:cpu,cpuacct:/docker/abc\n1:name=systemd:/docker/abc\n";
  const std::string v1Mount =
      "35 31 0:32 /docker/abc /sys/fs/cgroup/memory ro,nosuid master:15 - cgroup cgroup rw,memory\n";
  // A v2 group's limit, what it holds and, where not empty, its memory.stat.
  struct Limits {
    std::string max;
    std::size_t current;
    std::string stat;
  };
  // The files of the process's v2 group with `own` and, where given, of its parent with
  // `parent`.
  const auto unified = [&](const Limits& own, const std::optional<Limits>& parent = std::nullopt) {
    test_support::ControlGroupFiles files{{"proc/self/cgroup", unifiedGroup},
                                          {"proc/self/mountinfo", kUnifiedMount}};
    const auto add = [&](const std::string& folder, const Limits& limits) {
      files.emplace_back(folder + "memory.max", limits.max);
      files.emplace_back(folder + "memory.current", Bytes(limits.current));
      if (!limits.stat.empty()) files.emplace_back(folder + "memory.stat", limits.stat);
    };
    add(group, own);
    if (parent) add(slice, *parent);
    return files;
  };
  // The files of the process's v1 group, its limit and usage in MiB and its memory.stat.
  const auto memoryController = [&](std::size_t limit, std::size_t usage, const std::string& stat) {
    return test_support::ControlGroupFiles{{"proc/self/cgroup", v1Group},
                                           {"proc/self/mountinfo", v1Mount},
                                           {"sys/fs/cgroup/memory/memory.limit_in_bytes", Bytes(limit)},
                                           {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(usage)},
                                           {"sys/fs/cgroup/memory/memory.stat", stat}};
  };
  const struct {
    const char* what;
    test_support::ControlGroupFiles files;
    std::size_t room;
  } cases[] = {
      {"v2, a limit",
       {{"proc/self/cgroup", unifiedGroup},
        {"proc/self/mountinfo", kUnifiedMount},
        {group + "memory.max", Bytes(256)},
        {group + "memory.current", Bytes(64)},
        {slice + "memory.max", "max\n"},
        {slice + "memory.current", Bytes(900)}},
       192 * kMiB},
      {"v2, max",
       {{"proc/self/cgroup", unifiedGroup},
        {"proc/self/mountinfo", kUnifiedMount},
        {group + "memory.max", "max\n"},
        {group + "memory.current", Bytes(64)}},
       SIZE_MAX},
      {"v2, a limit on the parent only",
       {{"proc/self/cgroup", unifiedGroup},
        {"proc/self/mountinfo", kUnifiedMount},
        {group + "memory.max", "max\n"},
        {group + "memory.current", Bytes(16)},
        {slice + "memory.max", Bytes(512)},
        {slice + "memory.current", Bytes(448)}},
       64 * kMiB},
      {"v2, the group leaving less than its parent",
       {{"proc/self/cgroup", unifiedGroup},
        {"proc/self/mountinfo", kUnifiedMount},
        {group + "memory.max", Bytes(128)},
        {group + "memory.current", Bytes(96)},
        {slice + "memory.max", Bytes(1024)},
        {slice + "memory.current", Bytes(256)}},
       32 * kMiB},
      {"v2 in a namespace, the group its root",
       {{"proc/self/cgroup", "0::/\n"},
        {"proc/self/mountinfo", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n" + std::string(kUnifiedMount)},
        {"sys/fs/cgroup/memory.max", Bytes(256)},
        {"sys/fs/cgroup/memory.current", Bytes(64)}},
       192 * kMiB},
      {"v2, the mount's root a group of the hierarchy: nothing above it is read",
       {{"proc/self/cgroup", "0::/kubepods/pod1/c1\n"},
        {"proc/self/mountinfo", "30 22 0:26 /kubepods/pod1 /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
        {"sys/fs/cgroup/c1/memory.max", "max\n"},
        {"sys/fs/cgroup/memory.max", Bytes(256)},
        {"sys/fs/cgroup/memory.current", Bytes(64)},
        {"sys/fs/cgroup/kubepods/pod1/c1/memory.max", Bytes(1)},
        {"sys/memory.max", Bytes(1)}},
       192 * kMiB},
      {"v2, a mount point with a space, as the mount table writes it",
       {{"proc/self/cgroup", "0::/\n"},
        {"proc/self/mountinfo", "30 22 0:26 / /sys/fs/my\\040groups rw - cgroup2 cgroup2 rw\n"},
        {"sys/fs/my groups/memory.max", Bytes(256)},
        {"sys/fs/my groups/memory.current", Bytes(64)}},
       192 * kMiB},
      {"v1, a limit",
       {{"proc/self/cgroup", v1Group},
        {"proc/self/mountinfo", v1Mount},
        {"sys/fs/cgroup/memory/memory.limit_in_bytes", Bytes(512)},
        {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(128)}},
       384 * kMiB},
      {"v1, no limit",
       {{"proc/self/cgroup", v1Group},
        {"proc/self/mountinfo", v1Mount},
        {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
        {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(1024)}},
       SIZE_MAX},
      {"hybrid, the limit on the v1 memory controller",
       {{"proc/self/cgroup", "9:name=systemd:/\n4:memory:/process_api/a4e2\n1:cpu:/\n0::/\n"},
        {"proc/self/mountinfo",
         "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
         "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n" +
             std::string(kMemoryControllerMount) +
             "40 31 0:37 / /sys/fs/cgroup/systemd rw,relatime - cgroup cgroup rw,name=systemd\n"
             "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"},
        {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
        {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(2048)},
        {"sys/fs/cgroup/memory/process_api/memory.limit_in_bytes", "9223372036854771712\n"},
        {"sys/fs/cgroup/memory/process_api/a4e2/memory.limit_in_bytes", Bytes(256)},
        {"sys/fs/cgroup/memory/process_api/a4e2/memory.usage_in_bytes", Bytes(64)},
        {"sys/fs/cgroup/unified/cgroup.procs", ""}},
       192 * kMiB},
      {"v2, a cache that fills the limit", unified({Bytes(1024), 1000, UnifiedStat(30, 960, 0)}), 984 * kMiB},
      {"v2, shared memory and tmpfs pages in the cache held",
       unified({Bytes(256), 250, UnifiedStat(40, 200, 120)}), 86 * kMiB},
      {"v2, a limit on the parent, counted by the parent's own stat",
       unified({"max\n", 120, UnifiedStat(10, 100, 0)}, Limits{Bytes(1024), 1000, UnifiedStat(60, 900, 0)}),
       924 * kMiB},
      {"v2, a limit on a parent without memory.stat: its whole figure held",
       unified({"max\n", 120, UnifiedStat(10, 100, 0)}, Limits{Bytes(1024), 1000, ""}), 24 * kMiB},
      {"v2, a stat without the shmem line: the whole figure held",
       unified({Bytes(256), 250, "anon 10485760\nfile 209715200\nkernel 8290304\n"}), 6 * kMiB},
      {"v2, more cache than the figure: nothing held", unified({Bytes(256), 64, UnifiedStat(0, 100, 0)}),
       256 * kMiB},
      {"v1, a cache that fills the limit, counted with the groups below",
       memoryController(512, 500, MemoryControllerStat({8, 2, 0}, MemoryControllerFigures{450, 50, 0})),
       462 * kMiB},
      {"v1 without the total_ lines, its shared memory held",
       memoryController(512, 500, MemoryControllerStat({450, 50, 16}, std::nullopt)), 446 * kMiB},
      {"held above the limit",
       {{"proc/self/cgroup", unifiedGroup},
        {"proc/self/mountinfo", kUnifiedMount},
        {group + "memory.max", Bytes(64)},
        {group + "memory.current", Bytes(80)}},
       0},
      {"no control group files", {}, SIZE_MAX},
  };
  for (const auto& c : cases) {
    const std::filesystem::path root = dir_ / "tree";
    test_support::MakeControlGroupTree(root, c.files);
    EXPECT_EQ(ControlGroupRoom(root.c_str()), c.room) << c.what;
  }
}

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
// the limit leaves; the room a control group leaves where that is less.
TEST_F(MemoryRoomTree, FollowsTheAddressSpaceLimitOfTheProcessAndItsControlGroup) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::size_t machine =
      static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::string bare = Bare();
  const std::string limited = Limited();
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  if (limit.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(MemoryRoom(bare.c_str()), machine);
    EXPECT_EQ(MemoryRoom(limited.c_str()), std::min(machine, 48 * kMiB));
  }
  constexpr std::size_t kLimit = std::size_t{1024} << 20;
  const test_support::ChildEnd end = test_support::RunLimited(1024, 30, [&] {
    const std::size_t room = MemoryRoom(bare.c_str());
    const std::size_t left = kLimit - VmSize();
    return room <= kLimit && room + kMiB >= left && room <= left + kMiB &&
           MemoryRoom(limited.c_str()) == 48 * kMiB;
  });
  EXPECT_TRUE(end.passed) << end.how;
}

}  // namespace
}  // namespace tarvex::Program
