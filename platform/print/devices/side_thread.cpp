#include "platform/print/devices/side_thread.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace tarvex::print::devices {

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the state word is the futex word");

// Set in a child process: the threads of its parent are not there.
std::atomic<bool> forked{false};

std::uint32_t* Word(std::atomic<std::uint32_t>& state) {
  return reinterpret_cast<std::uint32_t*>(&state);
}

// Sleeps while the word holds `value`; returns at once when it holds another, and may
// return early (a signal): the caller looks again.
void Sleep(std::atomic<std::uint32_t>& state, std::uint32_t value) {
  syscall(SYS_futex, Word(state), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void WakeAll(std::atomic<std::uint32_t>& state) {
  syscall(SYS_futex, Word(state), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace

SideThread::SideThread() {
  static const bool watched = [] {
    pthread_atfork(nullptr, nullptr, [] { forked.store(true); });
    return true;
  }();
  (void)watched;
}

SideThread::~SideThread() {
  if (!thread_) return;
  if (forked.load()) {
    thread_->detach();  // the parent's thread: not in this process, nothing to stop
    return;
  }
  Wait();
  SetState(kStopping);
  thread_->join();
}

void SideThread::Post(std::function<void()> job) {
  if (forked.load()) {
    job();
    return;
  }
  Wait();
  if (!thread_) thread_ = std::make_unique<std::thread>([this] { Run(); });
  job_ = std::move(job);
  SetState(kPosted);
}

void SideThread::Wait() {
  if (forked.load()) return;
  if (State() == kPosted) AwaitChange(kPosted);
}

void SideThread::Run() {
  for (;;) {
    std::uint32_t state = State();
    if (state != kPosted && state != kStopping) state = AwaitChange(state);
    if (state == kStopping) return;
    if (state != kPosted) continue;
    job_();
    job_ = nullptr;
    SetState(kDone);
  }
}

std::uint32_t SideThread::AwaitChange(std::uint32_t from) {
  std::uint32_t word = state_.load(std::memory_order_acquire);
  while ((word & ~kSleeper) == from) {
    // The mark first: whoever changes the state then sees that somebody sleeps on it.
    if ((word & kSleeper) == 0 &&
        !state_.compare_exchange_weak(word, word | kSleeper, std::memory_order_acquire)) {
      continue;
    }
    Sleep(state_, from | kSleeper);
    word = state_.load(std::memory_order_acquire);
  }
  return word & ~kSleeper;
}

void SideThread::SetState(std::uint32_t state) {
  if ((state_.exchange(state, std::memory_order_acq_rel) & kSleeper) != 0) WakeAll(state_);
}

}  // namespace tarvex::print::devices
