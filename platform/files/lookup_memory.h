#pragma once

#include <cstdint>

// What the file system answered about a file (where a name leads, whether a file is
// there, what it holds) may be kept for a run of work, such as a batch run, so that the
// run asks once and not at every sheet. Outside a run nothing is kept: every look-up
// asks again.
//
// A kept answer is forgotten in two places only, besides the end of the run: where the
// desktop hands control to the operator, who may change files meanwhile (the Desktop
// class's calls for every question, dialog, file dialog and modal form), and where a read
// or a write of this layer fails (ReadFile, WriteFileAtomic), which may fail for what was
// found: a file gone, a folder moved away.
namespace tarvex::files {

// A run of work that keeps answers for as long as it lives. Runs may nest; the outermost
// one starts and ends with nothing kept.
class LookupRun {
 public:
  LookupRun();
  ~LookupRun();
  LookupRun(const LookupRun&) = delete;
  LookupRun& operator=(const LookupRun&) = delete;
};

// Forgets every kept answer.
void ForgetLookups();

// When an answer was found, to tell whether it may be used again.
class LookupStamp {
 public:
  // The answer was found now.
  void Stamp();
  // True while the run in which it was found lasts and nothing has been forgotten since;
  // always false outside a run.
  bool Fresh() const;
  void Clear() { period_ = 0; }

 private:
  std::uint64_t period_ = 0;
};

}  // namespace tarvex::files
