#include "platform/files/lookup_memory.h"

#include <atomic>

namespace tarvex::files {

namespace {

std::atomic<int> runs{0};
// Counts the moments at which kept answers were forgotten.
std::atomic<std::uint64_t> forgotten{1};

// The period an answer found now belongs to: 0 outside a run.
std::uint64_t Period() {
  return runs.load(std::memory_order_acquire) > 0 ? forgotten.load(std::memory_order_acquire) : 0;
}

}  // namespace

LookupRun::LookupRun() {
  if (runs.fetch_add(1, std::memory_order_acq_rel) == 0) ForgetLookups();
}

LookupRun::~LookupRun() {
  if (runs.fetch_sub(1, std::memory_order_acq_rel) == 1) ForgetLookups();
}

void ForgetLookups() {
  forgotten.fetch_add(1, std::memory_order_acq_rel);
}

void LookupStamp::Stamp() {
  period_ = Period();
}

bool LookupStamp::Fresh() const {
  return period_ != 0 && period_ == Period();
}

}  // namespace tarvex::files
