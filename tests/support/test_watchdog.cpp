#include "tests/support/test_watchdog.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace tarvex::test_support {
namespace {

using Clock = std::chrono::steady_clock;

// Asks the main thread for its stack.
constexpr int kStackSignal = SIGUSR2;
constexpr int kMostFrames = 128;
std::atomic<bool> g_stackWritten{false};

void WriteOut(const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

// Runs on the main thread, wherever it hangs. It allocates nothing (backtrace's unwinder is
// loaded before the first test; backtrace_symbols_fd writes each frame straight to the
// descriptor instead of building strings), but neither call is promised safe in a signal
// handler: the unwinder and the symbol look-up take the dynamic loader's locks, so a main
// thread stopped inside the loader or the unwinder may leave this handler waiting, or with
// a stack cut short. The run stays bounded all the same: Bark waits a bounded time for the
// stack, says when none came, and aborts whatever the handler does.
void WriteStack(int) {
  void* frames[kMostFrames];
  const int count = ::backtrace(frames, kMostFrames);
  ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
  g_stackWritten.store(true);
}

// What the watching thread and the listener share. Never destroyed: the thread waits on it
// until the program ends.
struct Watch {
  std::chrono::seconds bound;
  std::function<void()> lastWords;
  std::mutex mutex;
  std::condition_variable changed;
  bool running = false;  // a test is running
  unsigned long serial = 0;  // which test: one more at each start
  std::string name;
  Clock::time_point deadline;
  pthread_t main{};
  bool started = false;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return running; });
      const unsigned long test = serial;
      if (changed.wait_until(lock, deadline, [&] { return !running || serial != test; })) continue;
      const std::string hung = name;
      lock.unlock();
      Bark(hung);
    }
  }

  [[noreturn]] void Bark(const std::string& hung) {
    WriteOut("\nwatchdog: " + hung + " has run for more than " + std::to_string(bound.count()) +
             " s; the main thread's stack:\n");
    ::pthread_kill(main, kStackSignal);
    for (int i = 0; i < 500 && !g_stackWritten.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!g_stackWritten.load()) WriteOut("watchdog: the main thread wrote no stack\n");
    if (lastWords) lastWords();
    WriteOut("watchdog: " + hung + " aborted\n");
    std::abort();
  }
};

class Listener : public ::testing::EmptyTestEventListener {
 public:
  explicit Listener(Watch& watch) : watch_(watch) {}

  void OnTestStart(const ::testing::TestInfo& test) override {
    std::lock_guard lock(watch_.mutex);
    watch_.name = std::string(test.test_suite_name()) + "." + test.name();
    watch_.deadline = Clock::now() + watch_.bound;
    watch_.main = ::pthread_self();
    watch_.running = true;
    ++watch_.serial;
    if (!watch_.started) {
      watch_.started = true;
      std::thread([&watch = watch_] { watch.Run(); }).detach();
    }
    watch_.changed.notify_one();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard lock(watch_.mutex);
    watch_.running = false;
    watch_.changed.notify_one();
  }

 private:
  Watch& watch_;
};

std::chrono::seconds BoundFromEnvironment(std::chrono::seconds bound) {
  const char* set = std::getenv("TARVEX_TEST_WATCHDOG_SECONDS");
  if (set == nullptr || *set == '\0') return bound;
  char* end = nullptr;
  const long seconds = std::strtol(set, &end, 10);
  return *end == '\0' && seconds >= 0 ? std::chrono::seconds(seconds) : bound;
}

}  // namespace

void WatchEachTest(std::chrono::seconds bound, std::function<void()> lastWords) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  bound = BoundFromEnvironment(bound);
  // 0: no watch, for a test followed in a debugger.
  if (bound.count() == 0) return;
  // backtrace loads its unwinder on its first call, which the signal handler must not be.
  void* frame[1];
  (void)::backtrace(frame, 1);
  struct sigaction action = {};
  action.sa_handler = WriteStack;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(kStackSignal, &action, nullptr);
  auto* watch = new Watch{bound, std::move(lastWords)};
  ::testing::UnitTest::GetInstance()->listeners().Append(new Listener(*watch));
}

}  // namespace tarvex::test_support
