#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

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

// How a limited child ended.
struct ChildEnd {
  bool passed = false;  // it returned true
  std::string how;      // otherwise what happened, for the test's message
};

// Runs `body` in a forked child whose address space is limited to `addressSpaceMiB`
// and which is killed after `seconds`, so that a reader that takes all memory fails
// the test (allocation fails, the child aborts) instead of swapping the machine, and
// one that hangs fails instead of holding the run. The child touches nothing the
// parent sees but the files it writes.
inline ChildEnd RunLimited(std::size_t addressSpaceMiB, unsigned seconds, const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {false, "fork failed"};
  if (child == 0) {
    const rlim_t bytes = static_cast<rlim_t>(addressSpaceMiB) << 20;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    alarm(seconds);
    bool passed = false;
    try {
      passed = body();
    } catch (const std::exception&) {
      _exit(2);
    }
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return {false, "waitpid failed"};
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0:
        return {true, {}};
      case 1:
        return {false, "the check in the child failed"};
      case 2:
        return {false, "the child threw (out of memory?)"};
      default:
        return {false, "the child exited with " + std::to_string(WEXITSTATUS(status))};
    }
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    return {false, "the child hung past " + std::to_string(seconds) + " s"};
  }
  return {false, "the child died of signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

}  // namespace tarvex::test_support
