#include "tests/support/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the failing one, 0 when none is to fail; whether it failed.
thread_local constinit std::size_t allocationsLeft = 0;
thread_local constinit bool allocationFailed = false;

// The allocations counted while an AllocationCount stands.
thread_local constinit bool counting = false;
thread_local constinit std::size_t counted = 0;

// True when this allocation is the one to fail.
bool FailsNow() noexcept {
  if (counting) ++counted;
  if (allocationsLeft == 0 || --allocationsLeft != 0) return false;
  allocationFailed = true;
  return true;
}

void* Allocate(std::size_t size) noexcept {
  return FailsNow() ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* memory = Allocate(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

namespace tarvex::test_support {

FailingAllocation::FailingAllocation(std::size_t nth) {
  allocationsLeft = nth;
  allocationFailed = false;
}

FailingAllocation::~FailingAllocation() {
  allocationsLeft = 0;
}

bool FailingAllocation::Failed() const {
  return allocationFailed;
}

AllocationCount::AllocationCount() {
  counted = 0;
  counting = true;
}

AllocationCount::~AllocationCount() {
  counting = false;
}

std::size_t AllocationCount::Count() const {
  return counted;
}

}  // namespace tarvex::test_support

// Every form that allocates or frees through the heap's own calls, so that the sanitizer
// sees malloc and free on both sides of each block.
void* operator new(std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
