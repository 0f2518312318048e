#include "platform/print/devices/side_thread.h"

#include <pthread.h>

#include <chrono>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tarvex::print::devices {

namespace {

// How long a side watches before it sleeps: longer than the gap between two documents of
// a batch run, far shorter than anything an operator notices.
constexpr auto kWatch = std::chrono::microseconds(300);

// Set in a child process: the threads of its parent are not there.
std::atomic<bool> forked{false};

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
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
  if (state_.load(std::memory_order_acquire) != kPosted) return;
  AwaitChange(kPosted);
}

void SideThread::Run() {
  for (;;) {
    int state = state_.load(std::memory_order_acquire);
    if (state != kPosted && state != kStopping) state = AwaitChange(state);
    if (state == kStopping) return;
    if (state != kPosted) continue;
    job_();
    job_ = nullptr;
    SetState(kDone);
  }
}

int SideThread::AwaitChange(int from) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (int spins = 0;; ++spins) {
    const int state = state_.load(std::memory_order_acquire);
    if (state != from) return state;
    Relax();
    if (spins % 64 == 63 && std::chrono::steady_clock::now() >= until) break;
  }
  std::unique_lock lock(mutex_);
  ++sleepers_;
  changed_.wait(lock, [&] { return state_.load(std::memory_order_acquire) != from; });
  --sleepers_;
  return state_.load(std::memory_order_acquire);
}

void SideThread::SetState(int state) {
  std::lock_guard lock(mutex_);
  state_.store(state, std::memory_order_release);
  if (sleepers_ > 0) changed_.notify_all();
}

}  // namespace tarvex::print::devices
