#include "platform/print/devices/side_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace tarvex::print::devices {
namespace {

TEST(SideThreadTest, RunsEachJobBesideTheCallerOneAtATimeInOrder) {
  std::vector<int> done;
  std::thread::id ranOn;
  {
    SideThread side;
    side.Wait();  // nothing posted: answers at once
    std::atomic<bool> release{false};
    side.Post([&] {
      ranOn = std::this_thread::get_id();
      while (!release.load()) std::this_thread::yield();
      done.push_back(1);
    });
    // The caller goes on while the job runs: the job waits for it.
    release.store(true);
    side.Wait();
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // A job posted while one runs waits for it; the last one is waited for at the end,
    // also after the thread has gone to sleep.
    side.Post([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done.push_back(2);
    });
    side.Post([&] { done.push_back(3); });
    side.Wait();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    side.Post([&] { done.push_back(4); });
  }
  EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4}));
}

// Hand-offs in quick succession, each side sometimes asleep and sometimes not when the
// other changes the state: a wake-up lost on the way would hang here.
TEST(SideThreadTest, ManyHandOffsInARowLoseNoWakeUp) {
  std::vector<int> done;
  {
    SideThread side;
    for (int job = 0; job < 20'000; ++job) {
      side.Post([&done, job] {
        if (job % 1000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done.push_back(job);
      });
      if (job % 3 == 0) side.Wait();
      if (job % 997 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ASSERT_EQ(done.size(), 20'000u);
  for (int job = 0; job < 20'000; ++job) ASSERT_EQ(done[static_cast<std::size_t>(job)], job);
}

// CPU time a thread has used, in milliseconds.
double CpuMilliseconds(clockid_t clock) {
  timespec spent{};
  clock_gettime(clock, &spent);
  return static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
}

// A side that waits for the other sleeps: the side thread waiting 200 ms for its next job,
// and the caller waiting 200 ms for a job to end, each use next to no CPU (a wait that
// spins would use all 200 ms).
TEST(SideThreadTest, ASideThatWaitsUsesNoCpu) {
  SideThread side;
  pthread_t thread{};
  side.Post([&] { thread = pthread_self(); });
  side.Wait();
  clockid_t sideClock{};
  ASSERT_EQ(pthread_getcpuclockid(thread, &sideClock), 0);
  const double sideBefore = CpuMilliseconds(sideClock);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LT(CpuMilliseconds(sideClock) - sideBefore, 20.0) << "the side thread waiting for a job";

  const double callerBefore = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
  side.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
  side.Wait();
  EXPECT_LT(CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - callerBefore, 20.0) << "the caller waiting for a job";
}

// A process forked from one whose side thread runs has no such thread: its jobs run in it.
TEST(SideThreadTest, AForkedChildRunsItsJobsItself) {
  SideThread side;
  side.Post([] {});
  side.Wait();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool ran = false;
    side.Post([&] { ran = true; });
    side.Wait();
    _exit(ran ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tarvex::print::devices
