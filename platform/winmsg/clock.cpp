/*
 * Hands each thread its clock: GetClock returns what SetClock stored in the thread-local tClock,
 * or else one shared SystemClock, whose NowMs counts steady milliseconds from its own first call.
 */
#include "platform/winmsg/clock.h"

#include <chrono>

namespace tarvex::winmsg {

namespace {
thread_local Clock* tClock = nullptr;
}  // namespace

std::uint64_t SystemClock::NowMs() const {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
          .count());
}

void SetClock(Clock* clock) {
  tClock = clock;
}

Clock& GetClock() {
  static SystemClock systemClock;
  return tClock != nullptr ? *tClock : systemClock;
}

}  // namespace tarvex::winmsg
