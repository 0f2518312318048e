#pragma once

#include <cstdint>

namespace tarvex::winmsg {

// Milliseconds for window timers and message times. The pump of a thread reads the clock
// set for that thread; tests set a ManualClock and advance it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t NowMs() const = 0;
  // Whether time passes on its own, so that a blocking wait for the next timer makes sense.
  virtual bool IsReal() const { return false; }
};

// Monotonic time since the process started.
class SystemClock : public Clock {
 public:
  std::uint64_t NowMs() const override;
  bool IsReal() const override { return true; }
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(std::uint64_t startMs = 0) : now_(startMs) {}
  std::uint64_t NowMs() const override { return now_; }
  void Advance(std::uint64_t ms) { now_ += ms; }

 private:
  std::uint64_t now_;
};

// The clock of the calling thread; nullptr restores the system clock. The clock must outlive
// its use.
void SetClock(Clock* clock);
Clock& GetClock();

}  // namespace tarvex::winmsg
