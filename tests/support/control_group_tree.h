#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tarvex::test_support {

// A stand-in for what the kernel shows of the process's control groups, for
// Program::MemoryRoom(root): each file a path under the root (proc/self/cgroup,
// proc/self/mountinfo, a group's memory files under sys/fs/cgroup) and its text.
using ControlGroupFiles = std::vector<std::pair<std::string, std::string>>;

// The mount table's lines of the unified hierarchy mounted whole at /sys/fs/cgroup, and of
// the v1 memory controller's hierarchy at /sys/fs/cgroup/memory.
inline constexpr char kUnifiedMount[] =
    "30 22 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 "
    "rw,nsdelegate,memory_recursiveprot\n";
inline constexpr char kMemoryControllerMount[] =
    "35 31 0:32 / /sys/fs/cgroup/memory rw,nosuid,nodev,noexec,relatime shared:15 - cgroup cgroup "
    "rw,memory\n";

// Makes the files under `root`, which is emptied first.
inline void MakeControlGroupTree(const std::filesystem::path& root, const ControlGroupFiles& files) {
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  for (const auto& [path, text] : files) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }
}

}  // namespace tarvex::test_support
