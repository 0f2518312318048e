#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace tarvex::print::devices {

// A thread of its own that runs one job at a time beside the caller: the caller posts a
// job, goes on with its own work and then waits for the job.
//
// A side that waits for the other sleeps (on a futex of the state word) and costs no CPU
// while it does; the other wakes it with one system call, and makes none when nobody
// sleeps.
class SideThread {
 public:
  SideThread();
  ~SideThread();
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;

  // Runs `job` on the thread, made at the first job. A job posted earlier is waited for
  // first. In a child process forked after the thread was made, which has no such thread,
  // the job runs here and now.
  void Post(std::function<void()> job);
  // Returns once the job posted last has run (at once when none is pending).
  void Wait();

 private:
  enum : std::uint32_t { kIdle, kPosted, kDone, kStopping };
  // Set beside the state while a side sleeps until the state changes.
  static constexpr std::uint32_t kSleeper = 1u << 31;

  void Run();
  // Sleeps until the state is no longer `from`; answers the state it found.
  std::uint32_t AwaitChange(std::uint32_t from);
  void SetState(std::uint32_t state);
  std::uint32_t State() const { return state_.load(std::memory_order_acquire) & ~kSleeper; }

  std::atomic<std::uint32_t> state_{kIdle};
  std::function<void()> job_;
  std::unique_ptr<std::thread> thread_;  // made at the first job
};

}  // namespace tarvex::print::devices
