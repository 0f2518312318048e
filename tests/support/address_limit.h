#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace tarvex::test_support {

// AddressSanitizer reserves terabytes of address space for its shadow memory at start,
// so a sanitized program cannot run under an address-space limit at all.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressLimitWorks = false;
#else
inline constexpr bool kAddressLimitWorks = true;
#endif
#else
inline constexpr bool kAddressLimitWorks = true;
#endif

// Runs `body` in a child process whose address space is limited to `bytes`, so that code
// that allocates more fails there instead of swapping. "ok" when `body` answered true;
// otherwise how the child ended: "failed" (body answered false, having said why on
// stderr), "threw" (an allocation beyond the limit, most likely), "signal N".
inline std::string RunWithAddressLimit(std::size_t bytes, const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "no child";
  if (child == 0) {
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    // Nothing of the test framework runs in the child: an exception ends it here.
    bool passed = false;
    try {
      passed = body();
    } catch (...) {
      std::fflush(nullptr);
      _exit(3);
    }
    std::fflush(nullptr);
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "lost child";
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case 0:
      return "ok";
    case 1:
      return "failed";
    case 3:
      return "threw";
    default:
      return "exit " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace tarvex::test_support
