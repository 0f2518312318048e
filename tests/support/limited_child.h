#pragma once

#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace tarvex::test_support {

// Builds under AddressSanitizer reserve terabytes of address space for their shadow
// memory, so they cannot run under an address-space limit: a test of a memory bound
// skips there and runs in every other build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// `mib` as the address-space limit of a child whose body makes more than a few
// allocations; no limit under AddressSanitizer, where only the time limit holds.
constexpr std::size_t AddressSpaceMiB(std::size_t mib) {
  return kAddressSanitizer ? SIZE_MAX >> 20 : mib;
}

// In a limited child: takes the memory that tests before it in the process freed and the
// heap keeps for reuse (each free block of a megabyte or more), so that what the child does
// next needs fresh memory, as it would in a process of its own. A block taken wholly from
// that memory is kept, never given back; one the heap made fresh, in part or whole, is given
// back at once, so that taking costs no address space beyond what the process holds.
inline void TakeFreedMemory() {
  for (std::size_t block = mallinfo2().fordblks; block >= (std::size_t{1} << 20);) {
    const std::size_t free = mallinfo2().fordblks;
    void* taken = std::malloc(block);
    const std::size_t left = mallinfo2().fordblks;
    if (taken != nullptr && left <= free && free - left >= block) continue;
    std::free(taken);
    block /= 2;
  }
}

// Every thread of a program that limits a child's memory allocates from the one heap, glibc's
// main arena: a heap of a thread's own holds address space it has not used yet, which a limited
// child, whose heap runs into the limit, would take instead and so never run out. Set before
// any thread starts.
inline const bool kOneHeap = mallopt(M_ARENA_MAX, 1) == 1;

// In a limited child: limits the address space to what the process holds now and `mib`
// more, so that an action that needs more runs out of memory on the way, whatever came
// before it in the process: the memory freed before is taken first (TakeFreedMemory).
// False when the limit cannot be set.
inline bool LimitToHeldAnd(std::size_t mib) {
  TakeFreedMemory();
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return false;
  char line[256];
  unsigned long long heldKiB = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmSize: %llu kB", &heldKiB) == 1) break;
  }
  std::fclose(status);
  if (heldKiB == 0) return false;
  const rlim_t bytes = static_cast<rlim_t>(heldKiB << 10) + (static_cast<rlim_t>(mib) << 20);
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// How a limited child ended.
struct ChildEnd {
  bool passed = false;      // it returned true (a program: it exited with 0)
  std::string how;          // otherwise what happened, for the test's message
  std::size_t peakKiB = 0;  // its peak resident memory
  double seconds = 0;       // from its start to its end
};

namespace internal {

// Forks a child that runs `inChild` (which never returns) with its address space limited to
// `addressSpaceMiB` and an alarm after `seconds`, and waits for it; `exits` names what an
// exit code other than 0 means.
inline ChildEnd RunChild(std::size_t addressSpaceMiB, unsigned seconds, const std::function<void()>& inChild,
                         const std::function<std::string(int)>& exits) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return {false, "fork failed"};
  if (child == 0) {
    const rlim_t bytes = static_cast<rlim_t>(addressSpaceMiB) << 20;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    alarm(seconds);
    inChild();
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {false, "waitpid failed"};
  ChildEnd end;
  end.peakKiB = static_cast<std::size_t>(usage.ru_maxrss);
  end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status)) {
    end.passed = WEXITSTATUS(status) == 0;
    if (!end.passed) end.how = exits(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    end.how = "the child hung past " + std::to_string(seconds) + " s";
  } else {
    end.how = "the child died of signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return end;
}

}  // namespace internal

// Runs `body` in a forked child whose address space is limited to `addressSpaceMiB`
// and which is killed after `seconds`, so that a reader that takes all memory fails
// the test (allocation fails, the child aborts) instead of swapping the machine, and
// one that hangs fails instead of holding the run. The child touches nothing the
// parent sees but the files it writes.
inline ChildEnd RunLimited(std::size_t addressSpaceMiB, unsigned seconds, const std::function<bool()>& body) {
  const auto inChild = [&] {
    bool passed = false;
    try {
      passed = body();
    } catch (const std::exception&) {
      _exit(2);
    }
    _exit(passed ? 0 : 1);
  };
  return internal::RunChild(addressSpaceMiB, seconds, inChild, [](int code) -> std::string {
    switch (code) {
      case 1:
        return "the check in the child failed";
      case 2:
        return "the child threw (out of memory?)";
      default:
        return "the child exited with " + std::to_string(code);
    }
  });
}

// Runs the program `argv` (its path first) as a process of its own under the same limits;
// it passes when it exits with 0.
inline ChildEnd RunProgramLimited(const std::vector<std::string>& argv, std::size_t addressSpaceMiB,
                                  unsigned seconds) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto inChild = [&] {
    execv(args[0], args.data());
    _exit(127);
  };
  return internal::RunChild(addressSpaceMiB, seconds, inChild,
                            [](int code) { return "the program exited with " + std::to_string(code); });
}

}  // namespace tarvex::test_support
