#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tarvex::test_support {

// Set in the process RunAgainAlone starts.
inline constexpr char kRunningAloneVariable[] = "TARVEX_TEST_RUNNING_ALONE";

// Whether this process is the test program started again for the running test alone.
inline bool RunningAlone() {
  return getenv(kRunningAloneVariable) != nullptr;
}

// Runs the running test again, alone, in a new process of this test program, for a test
// that needs a process no other test has touched (a library no test before it loaded),
// whichever tests ran before it in this one; its output goes with this process's. Whether
// it passed.
inline bool RunAgainAlone() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setenv(kRunningAloneVariable, "1", 1);
    char program[] = "test";
    char* const argv[] = {program, const_cast<char*>(filter.c_str()), nullptr};
    execv("/proc/self/exe", argv);
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tarvex::test_support
