#pragma once

#include <cstdint>

// What the file system answered about a file (where a name leads, whether a file is
// there, what it holds) may be kept for a run of work, such as a batch run, so that the
// run asks once and not at every sheet. Outside a run nothing is kept: every look-up
// asks again.
//
// A kept answer is forgotten when the operator is asked something (who may have changed
// the files meanwhile: the desktop forgets at every question, dialog and modal form),
// when a file operation fails, and when the run ends.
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
