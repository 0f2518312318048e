#include "platform/program/memory_room.h"

#include <limits.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The control group files are read into buffers of a fixed size, so that the room is told
// without taking memory: a path no longer than the system's, a line of the mount table
// with two such paths and its options. A longer line is passed over.
constexpr std::size_t kPathBytes = PATH_MAX;
constexpr std::size_t kLineBytes = 3 * PATH_MAX;

// The lines of a group's memory.stat that tell its page cache and, within it, its shared
// memory and tmpfs pages.
struct CacheLines {
  const char* cache;
  const char* shmem;
};
constexpr std::size_t kCachePairs = 2;

// A group's memory limit and what it holds, as one version of the control groups names
// the files, and the lines of its memory.stat that tell its cache, the first pair the file
// holds taken: version 1 writes the group's own figures and, under total_, those of the
// group with the groups below it, which its usage counts; version 2 counts so in every
// line.
struct LimitFiles {
  const char* limit;
  const char* held;
  CacheLines cacheLines[kCachePairs];
};
constexpr LimitFiles kUnifiedFiles{"memory.max", "memory.current", {{"file", "shmem"}, {nullptr, nullptr}}};
constexpr LimitFiles kMemoryControllerFiles{
    "memory.limit_in_bytes", "memory.usage_in_bytes", {{"total_cache", "total_shmem"}, {"cache", "shmem"}}};

// The version 1 memory controller writes "no limit" as the most its counter holds, in
// bytes: LONG_MAX rounded down to a page (9223372036854771712 with 4 KiB pages). A limit of
// 2^62 bytes or more is taken as none.
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 62;

// `a`, `b` and `c` one after the other into `out`; false where they do not fit.
bool Join(char (&out)[kPathBytes], const char* a, const char* b, const char* c = "") {
  const int length = std::snprintf(out, sizeof out, "%s%s%s", a, b, c);
  return length >= 0 && static_cast<std::size_t>(length) < sizeof out;
}

// The next line of `file` into `line`, its line end taken off; false at the end of the
// file. A line longer than the buffer is passed over whole.
bool NextLine(std::FILE* file, char (&line)[kLineBytes]) {
  while (std::fgets(line, sizeof line, file) != nullptr) {
    char* end = std::strchr(line, '\n');
    if (end != nullptr) {
      *end = '\0';
      return true;
    }
    if (std::feof(file)) return true;
    int c = 0;
    do c = std::fgetc(file);
    while (c != '\n' && c != EOF);
  }
  return false;
}

// Whether the comma-separated `list` holds `item`.
bool ListHolds(const char* list, const char* item) {
  const std::size_t length = std::strlen(item);
  for (const char* at = list; at != nullptr; at = std::strchr(at, ',')) {
    if (*at == ',') ++at;
    if (std::strncmp(at, item, length) == 0 && (at[length] == ',' || at[length] == '\0')) return true;
  }
  return false;
}

// `text` as a number of bytes, ended by the end of the text or a line end; false for
// anything else.
bool ParseFigure(const char* text, std::uint64_t& figure) {
  if (text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || (*end != '\0' && *end != '\n')) return false;
  figure = value;
  return true;
}

// A figure of a control group file: a number of bytes, or nothing for "max", a file that
// is missing or cannot be read, or anything but a number.
bool ReadFigure(const char* path, std::uint64_t& figure) {
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return false;
  char text[32];
  const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[length] = '\0';
  return ParseFigure(text, figure);
}

// The page cache the kernel takes back from the group in `folder` as the group nears its
// limit: its cache less its shared memory and tmpfs pages, which stay until swapped out,
// by the first pair of `files.cacheLines` its memory.stat ("NAME BYTES" lines) holds both
// lines of; 0 where the file holds neither pair or is missing or cannot be read, or the
// shared pages are more than the cache.
std::uint64_t ReclaimableCache(const char* folder, const LimitFiles& files) {
  char path[kPathBytes];
  if (!Join(path, folder, "/memory.stat")) return 0;
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return 0;
  std::uint64_t cache[kCachePairs] = {};
  std::uint64_t shmem[kCachePairs] = {};
  bool hasCache[kCachePairs] = {};
  bool hasShmem[kCachePairs] = {};
  char line[kLineBytes];
  while (NextLine(file, line)) {
    char* value = std::strchr(line, ' ');
    if (value == nullptr) continue;
    *value++ = '\0';
    for (std::size_t pair = 0; pair < kCachePairs && files.cacheLines[pair].cache != nullptr; ++pair) {
      if (std::strcmp(line, files.cacheLines[pair].cache) == 0)
        hasCache[pair] = ParseFigure(value, cache[pair]);
      else if (std::strcmp(line, files.cacheLines[pair].shmem) == 0)
        hasShmem[pair] = ParseFigure(value, shmem[pair]);
    }
  }
  std::fclose(file);
  for (std::size_t pair = 0; pair < kCachePairs; ++pair) {
    if (hasCache[pair] && hasShmem[pair]) return cache[pair] > shmem[pair] ? cache[pair] - shmem[pair] : 0;
  }
  return 0;
}

// Where the process's group of one hierarchy lies: the folder of its mount (under the root
// the files are looked up in) followed by the group's path within the mount.
struct GroupFolder {
  char path[kPathBytes] = "";
  std::size_t mountEnd = 0;          // the length of the mount's folder, where the walk up ends
  std::size_t mountRoot = SIZE_MAX;  // the length of the mount's root within the hierarchy
};

// The kernel writes a space, a tab, a line end and a backslash in the mount table's paths
// as \040, \011, \012 and \134; turned back in place.
void Unescape(char* text) {
  char* to = text;
  for (const char* from = text; *from != '\0'; ++to) {
    if (from[0] == '\\' && from[1] >= '0' && from[1] <= '3' && from[2] >= '0' && from[2] <= '7' &&
        from[3] >= '0' && from[3] <= '7') {
      *to = static_cast<char>((from[1] - '0') * 64 + (from[2] - '0') * 8 + (from[3] - '0'));
      from += 4;
    } else {
      *to = *from++;
    }
  }
  *to = '\0';
}

// Takes a mount whose root within the hierarchy holds `group` (the process's group, as
// /proc/self/cgroup names it) where it reaches higher than the one taken before it, so
// that the walk up sees as many of the group's ancestors as are mounted.
void TakeMount(GroupFolder& folder, const char* base, const char* mountPoint, const char* mountRoot,
               const char* group) {
  std::size_t rootLength = std::strlen(mountRoot);
  if (rootLength == 1 && mountRoot[0] == '/') rootLength = 0;
  if (rootLength >= folder.mountRoot || std::strncmp(group, mountRoot, rootLength) != 0) return;
  const char* within = group + rootLength;
  if (*within != '\0' && *within != '/') return;
  if (std::strcmp(within, "/") == 0) within = "";
  if (std::strcmp(mountPoint, "/") == 0) mountPoint = "";
  GroupFolder taken;
  if (!Join(taken.path, base, mountPoint, within)) return;
  taken.mountEnd = std::strlen(base) + std::strlen(mountPoint);
  taken.mountRoot = rootLength;
  folder = taken;
}

// What the group's limit leaves beside what it holds less the cache the kernel takes back
// (ReclaimableCache), the least over the group and its ancestors up to its mount's root;
// SIZE_MAX where none of them has a limit. A group whose limit is read but not what it
// holds counts as holding nothing; one that holds less than its cache, as holding nothing.
std::size_t HierarchyRoom(GroupFolder& folder, const LimitFiles& files) {
  std::size_t room = SIZE_MAX;
  if (folder.mountRoot == SIZE_MAX) return room;
  for (;;) {
    char path[kPathBytes];
    std::uint64_t limit = 0;
    if (Join(path, folder.path, "/", files.limit) && ReadFigure(path, limit) && limit < kNoLimit) {
      std::uint64_t held = 0;
      if (!Join(path, folder.path, "/", files.held) || !ReadFigure(path, held)) held = 0;
      const std::uint64_t cache = ReclaimableCache(folder.path, files);
      held = held > cache ? held - cache : 0;
      const std::uint64_t left = limit > held ? limit - held : 0;
      room = std::min(room, left > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(left));
    }
    char* parent = std::strrchr(folder.path, '/');
    if (parent == nullptr || static_cast<std::size_t>(parent - folder.path) < folder.mountEnd) break;
    *parent = '\0';
  }
  return room;
}

}  // namespace

std::size_t MemoryRoom(std::size_t limit, std::size_t held, std::size_t machine) {
  if (limit == 0) return machine;
  return std::min(limit > held ? limit - held : 0, machine);
}

std::size_t ControlGroupRoom(const char* root) {
  // The root without its trailing slashes, put before every path the kernel names.
  char base[kPathBytes];
  if (!Join(base, root, "")) return SIZE_MAX;
  for (std::size_t length = std::strlen(base); length > 0 && base[length - 1] == '/';) base[--length] = '\0';

  // The process's group in the unified hierarchy ("0::PATH") and in the version 1
  // hierarchy of the memory controller ("N:CONTROLLERS:PATH").
  char unifiedGroup[kPathBytes] = "";
  char memoryGroup[kPathBytes] = "";
  char path[kPathBytes];
  char line[kLineBytes];
  if (!Join(path, base, "/proc/self/cgroup")) return SIZE_MAX;
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return SIZE_MAX;
  while (NextLine(file, line)) {
    char* controllers = std::strchr(line, ':');
    char* group = controllers != nullptr ? std::strchr(controllers + 1, ':') : nullptr;
    // A group outside the process's namespace shows as "/../…": none of it is mounted.
    if (group == nullptr || group[1] != '/' || std::strstr(group, "/..") != nullptr) continue;
    *controllers++ = '\0';
    *group++ = '\0';
    if (std::strcmp(line, "0") == 0 && *controllers == '\0')
      Join(unifiedGroup, group, "");
    else if (ListHolds(controllers, "memory"))
      Join(memoryGroup, group, "");
  }
  std::fclose(file);
  if (unifiedGroup[0] == '\0' && memoryGroup[0] == '\0') return SIZE_MAX;

  // Their mounts: "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE
  // SOURCE SUPER-OPTIONS"; the unified hierarchy's type is cgroup2, a version 1
  // hierarchy's cgroup with its controllers among the super options.
  GroupFolder unified;
  GroupFolder memory;
  if (!Join(path, base, "/proc/self/mountinfo")) return SIZE_MAX;
  file = std::fopen(path, "re");
  if (file == nullptr) return SIZE_MAX;
  while (NextLine(file, line)) {
    constexpr int kMostFields = 32;
    char* fields[kMostFields];
    int count = 0;
    char* rest = nullptr;
    for (char* field = strtok_r(line, " ", &rest); field != nullptr && count < kMostFields;
         field = strtok_r(nullptr, " ", &rest))
      fields[count++] = field;
    int dash = 6;
    while (dash < count && std::strcmp(fields[dash], "-") != 0) ++dash;
    if (dash + 3 >= count) continue;
    const char* type = fields[dash + 1];
    const char* superOptions = fields[dash + 3];
    Unescape(fields[3]);
    Unescape(fields[4]);
    if (std::strcmp(type, "cgroup2") == 0 && unifiedGroup[0] != '\0')
      TakeMount(unified, base, fields[4], fields[3], unifiedGroup);
    else if (std::strcmp(type, "cgroup") == 0 && memoryGroup[0] != '\0' && ListHolds(superOptions, "memory"))
      TakeMount(memory, base, fields[4], fields[3], memoryGroup);
  }
  std::fclose(file);
  return std::min(HierarchyRoom(unified, kUnifiedFiles), HierarchyRoom(memory, kMemoryControllerFiles));
}

std::size_t MemoryRoom(const char* root) {
  rlimit limit{};
  std::size_t bytes = 0;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    bytes = static_cast<std::size_t>(limit.rlim_cur);
  return std::min(MemoryRoom(bytes, bytes != 0 ? HeldAddressSpace() : 0, MachineMemory()),
                  ControlGroupRoom(root));
}

}  // namespace tarvex::Program
