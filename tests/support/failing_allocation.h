#pragma once

#include <cstddef>

namespace tarvex::test_support {

// Makes one allocation fail, as when memory runs out: while it stands, the `nth` call of
// operator new (any of its forms but the aligned ones) on this thread from its making on
// throws std::bad_alloc (the forms that take std::nothrow give nullptr); every other
// allocation, and every allocation of another thread or outside its life, goes through
// untouched. A program links it in through tarvex_test_failing_allocation, which replaces
// the global operator new and delete with ones that pass to malloc and free.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t nth);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether the allocation has failed yet.
  bool Failed() const;
};

// Counts the calls of operator new on this thread while it stands (a step that must
// allocate nothing, such as one that undoes what ran out of memory).
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  std::size_t Count() const;
};

}  // namespace tarvex::test_support
