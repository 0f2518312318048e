#pragma once

#include <cstddef>

namespace tarvex::Program {

// The memory this process may still take for a file it reads whole: where an
// address-space limit is set (RLIMIT_AS, as `ulimit -v` or a service manager sets it),
// what the limit leaves beside the address space the process holds now; where the
// process's control group has a memory limit (a container's `--memory`, a service's
// `MemoryMax=`), no more than that leaves (ControlGroupRoom); never more than the
// machine's memory (its physical pages). The machine's whole memory, not what is free
// at this moment, so that the answer is the same at every start and a file is not turned
// away because other programs held memory at one start: what a read takes beyond what is
// free comes out of the page cache and other programs' idle pages, and memory that runs
// out all the same refuses the read (WithinMemory). `root` is where /proc and /sys are
// looked up for the control group ("/"; a stand-in tree in the tests). Reads a few small
// files into buffers of a fixed size: it takes no memory and throws nothing.
std::size_t MemoryRoom(const char* root = "/");

// The same, from the figures themselves: `limit` the address-space limit in bytes (0 for
// none), `held` the address space the process holds, `machine` the machine's memory.
std::size_t MemoryRoom(std::size_t limit, std::size_t held, std::size_t machine);

// What the memory limits of the process's control group leave: the least, over its group
// and the group's ancestors up to the root its hierarchy is mounted at, of a group's limit
// less what the group holds (cgroup v2's memory.max and memory.current, v1's
// memory.limit_in_bytes and memory.usage_in_bytes), in the unified hierarchy and in the v1
// hierarchy of the memory controller, as /proc/self/cgroup names the group and
// /proc/self/mountinfo the mounts, both under `root`. What a group holds is counted as the
// kernel counts it when the group nears its limit: its figure includes the page cache of
// the files its processes read and write, which in a busy group grows until it fills the
// limit, and the kernel takes that cache back on demand rather than refuse memory; so the
// cache is room, and what a group holds is its figure less its file cache (memory.stat's
// file less shmem in v2, total_cache less total_shmem in v1, or cache less shmem where
// the total_ lines are missing), never less than nothing. Shared memory and tmpfs pages
// are counted in the cache but stay held, as the kernel can only swap them out. A group
// whose memory.stat is missing, cannot be read or lacks those lines counts its whole
// figure. SIZE_MAX where no group has a limit ("max", v1's largest figure) or the files
// are missing or cannot be read; 0 where a group holds its limit or more.
std::size_t ControlGroupRoom(const char* root);

}  // namespace tarvex::Program
