#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tarvex::test_support {

// Whether the tests run under CI (`CI=true`, as .ci/run sets it), which provides what every
// test needs: the printer, strace that may trace, a disk of a test's own.
inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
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
