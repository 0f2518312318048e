#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

#ifndef TARVEX_UNDER_CI
#error "link the test program with tarvex_test_under_ci"
#endif

namespace tarvex::test_support {

// Whether the tests run under CI, which provides what every test needs: the printer,
// strace that may trace, a disk of a test's own, the tools setup.sh installs. The rule is
// tools/ci/under-ci's (CI set to anything but nothing, "false", "0", "no" or "off"), which
// every script of the tree asks too; asked once in a test program. A rule that cannot be
// asked counts as under CI, so that the test fails, saying why, instead of skipping unseen.
inline bool UnderCi() {
  static const bool underCi = [] {
    char* const argv[] = {const_cast<char*>(TARVEX_UNDER_CI), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, TARVEX_UNDER_CI, nullptr, nullptr, argv, environ) != 0) return true;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return true;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  }();
  return underCi;
}

}  // namespace tarvex::test_support

// Ends a test that cannot run here: under CI, where what it needs is promised, as a failure
// saying why; elsewhere as a skip with the reason, so that ctest counts it as skipped.
#define TARVEX_SKIP_OUTSIDE_CI(reason)                                                       \
  do {                                                                                       \
    const std::string tarvex_skip_reason_ = (reason);                                        \
    if (::tarvex::test_support::UnderCi()) FAIL() << "cannot run under CI: " << tarvex_skip_reason_; \
    GTEST_SKIP() << tarvex_skip_reason_;                                                     \
  } while (false)
