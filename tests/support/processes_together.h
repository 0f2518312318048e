#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace tarvex::test_support {

// Runs `count` child processes that do their work at the same moment: child i makes ready
// with `ready(i)`, which answers its work, waits until every child is made, then ends with
// what the work answered. Answers each child's answer, in order; a child that did not end
// by itself fails the test and answers false.
inline std::vector<bool> RunTogether(int count, const std::function<std::function<bool()>(int)>& ready) {
  int start[2];
  if (pipe(start) != 0) {
    ADD_FAILURE() << "no pipe";
    return std::vector<bool>(static_cast<std::size_t>(count), false);
  }
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      close(start[1]);
      const std::function<bool()> work = ready(i);
      char go;
      (void)!read(start[0], &go, 1);  // all start together, when the pipe closes
      _exit(work() ? 0 : 1);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);
  std::vector<bool> answers;
  for (pid_t child : children) {
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    EXPECT_TRUE(ended) << "a child process did not end by itself";
    answers.push_back(ended && WEXITSTATUS(status) == 0);
  }
  return answers;
}

}  // namespace tarvex::test_support
