#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tarvex::print::devices {

// A thread of its own that runs one job at a time beside the caller: the caller posts a
// job, goes on with its own work and then waits for the job.
//
// Handing a job over costs no more than the work it saves: a thread that has just
// finished a job, or a caller waiting for one, watches for the other side for a short
// while before it sleeps, since waking a sleeping thread costs more (tens of
// microseconds on a virtual machine) than a document's smaller half takes.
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
  enum : int { kIdle, kPosted, kDone, kStopping };
  void Run();
  // Waits until `state_` is no longer `from`; answers the state it found.
  int AwaitChange(int from);
  void SetState(int state);

  std::atomic<int> state_{kIdle};
  std::function<void()> job_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int sleepers_ = 0;  // under mutex_
  std::unique_ptr<std::thread> thread_;  // made at the first job
};

}  // namespace tarvex::print::devices
