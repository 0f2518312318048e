/*
 * Keeps the armed test faults in one list under a mutex, with each fault counting how often its
 * step is reached. When a count hits its nth, that step fails with the fault's errno or the
 * process is killed, and the fault is removed. An atomic flag mirrors whether the list is
 * non-empty, so steps skip the lock when nothing is armed. ParseFault turns "point:nth:what" text
 * into a Fault.
 */
#include "platform/files/fault.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <vector>

namespace tarvex::files {

namespace {

// The faults set and not fired yet, each with the times its point was reached.
struct Armed {
  Fault fault;
  int reached = 0;
};

std::mutex faultMutex;
std::vector<Armed> armed;
// Read without the mutex on every step: no fault set is the usual case.
std::atomic<bool> anyFault{false};

}  // namespace

void InjectFault(const Fault& fault) {
  InjectFaults({fault});
}

void InjectFaults(const std::vector<Fault>& faults) {
  std::lock_guard lock(faultMutex);
  armed.clear();
  for (const Fault& fault : faults) armed.push_back({fault, 0});
  anyFault = !armed.empty();
}

void ClearFault() {
  std::lock_guard lock(faultMutex);
  armed.clear();
  anyFault = false;
}

std::optional<Fault> ParseFault(std::string_view text) {
  auto colon = text.find(':');
  // Both colons must be present; a missing first colon keeps npos and fails the check below.
  auto second = colon == std::string_view::npos ? colon : text.find(':', colon + 1);
  if (second == std::string_view::npos) return std::nullopt;
  Fault fault;
  std::string_view point = text.substr(0, colon);
  if (point == "write") {
    fault.point = FaultPoint::kWrite;
  } else if (point == "sync") {
    fault.point = FaultPoint::kSync;
  } else if (point == "rename") {
    fault.point = FaultPoint::kRename;
  } else {
    return std::nullopt;
  }
  std::string_view nth = text.substr(colon + 1, second - colon - 1);
  auto [end, ec] = std::from_chars(nth.data(), nth.data() + nth.size(), fault.nth);
  // The whole middle part must be a number of at least 1, so "write:0:EIO" and "write:3x:EIO" are
  // refused.
  if (ec != std::errc() || end != nth.data() + nth.size() || fault.nth < 1) return std::nullopt;
  std::string_view what = text.substr(second + 1);
  if (what == "ENOSPC") {
    fault.error = ENOSPC;
  } else if (what == "EIO") {
    fault.error = EIO;
  } else if (what == "kill") {
    fault.error = 0;
  } else {
    return std::nullopt;
  }
  return fault;
}

bool FaultPending() {
  return anyFault.load(std::memory_order_relaxed);
}

bool PassFaultPoint(FaultPoint point) {
  if (!anyFault.load(std::memory_order_relaxed)) return true;
  std::lock_guard lock(faultMutex);
  auto fires = armed.end();
  for (auto each = armed.begin(); each != armed.end(); ++each) {
    // Every armed fault at this point counts the step, so faults on the same point keep separate
    // counts; only the first in list order to reach its nth fires on this step.
    if (each->fault.point == point && ++each->reached == each->fault.nth && fires == armed.end()) fires = each;
  }
  if (fires == armed.end()) return true;
  const int error = fires->fault.error;
  armed.erase(fires);
  anyFault = !armed.empty();
  // Error 0 is the kill fault; SIGKILL cannot be caught, so the errno line after it is not
  // reached.
  if (error == 0) raise(SIGKILL);
  errno = error;
  return false;
}

}  // namespace tarvex::files
