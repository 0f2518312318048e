// A test program whose cases end each way a test can end, run by ci_rules_test.py with
// filters and CI settings of its choice; never run as tests of their own.
#include <gtest/gtest.h>

#include "tests/support/under_ci.h"

TEST(Probe, Passes) {}

TEST(Probe, Fails) { FAIL() << "as it should"; }

TEST(Probe, Skips) { GTEST_SKIP() << "as it should"; }

TEST(Probe, SkipsOutsideCi) { TARVEX_SKIP_OUTSIDE_CI("nothing to run on"); }
