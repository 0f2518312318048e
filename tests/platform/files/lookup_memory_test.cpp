/*
 * Checks that a LookupStamp counts as fresh only while a LookupRun is open, and only until
 * ForgetLookups is called. A stamp taken before the run began, or in an earlier run, is stale. A
 * file read or an atomic write forgets the run's findings when it fails and keeps them when it
 * works.
 */
#include "platform/files/lookup_memory.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::files {
namespace {

TEST(LookupMemoryTest, AnAnswerHoldsWithinItsRunUntilForgotten) {
  LookupStamp found;
  found.Stamp();
  EXPECT_FALSE(found.Fresh()) << "outside a run nothing is kept";
  {
    const LookupRun run;
    EXPECT_FALSE(found.Fresh()) << "found before the run";
    found.Stamp();
    EXPECT_TRUE(found.Fresh());
    {
      const LookupRun inner;
      EXPECT_TRUE(found.Fresh()) << "a run within the run keeps what the run found";
    }
    EXPECT_TRUE(found.Fresh()) << "and leaves it kept when it ends";
    ForgetLookups();
    EXPECT_FALSE(found.Fresh());
    found.Stamp();
    EXPECT_TRUE(found.Fresh());
  }
  EXPECT_FALSE(found.Fresh()) << "the run has ended";
  // This stamp was made inside a run, yet a new run after that one ended still treats it as stale.
  const LookupRun next;
  EXPECT_FALSE(found.Fresh()) << "the next run looks again";
}

// A read or a write that fails may fail because of what the run found (a file gone, a
// folder moved): what was found is looked for again. One that works keeps it.
TEST_F(FilesTest, AFailedReadOrWriteForgetsWhatTheRunFound) {
  MakeFile(data_ / "there.txt", "x");
  struct Case {
    const char* what;
    std::function<bool()> operation;
    bool works;
  };
  const Case cases[] = {
      {"a file read", [&] { return ReadFile(data_ / "there.txt").has_value(); }, true},
      {"a file written", [&] { return WriteFileAtomic(data_ / "new.txt", "y"); }, true},
      {"a file that is not there read", [&] { return ReadFile(data_ / "gone.txt").has_value(); }, false},
      {"a folder read as a file", [&] { return ReadFile(data_).has_value(); }, false},
      {"a file written into a folder that is not there",
       [&] { return WriteFileAtomic(data_ / "no" / "a.txt", "y"); }, false},
  };
  // One run covers every case. Each case stamps afresh first, so a failure in an earlier case
  // cannot make a later case's stamp stale.
  const LookupRun run;
  for (const Case& c : cases) {
    LookupStamp found;
    found.Stamp();
    EXPECT_EQ(c.operation(), c.works) << c.what;
    EXPECT_EQ(found.Fresh(), c.works) << c.what;
  }
}

}  // namespace
}  // namespace tarvex::files
