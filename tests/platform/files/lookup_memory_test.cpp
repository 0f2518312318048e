#include "platform/files/lookup_memory.h"

#include <gtest/gtest.h>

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
  const LookupRun next;
  EXPECT_FALSE(found.Fresh()) << "the next run looks again";
}

}  // namespace
}  // namespace tarvex::files
