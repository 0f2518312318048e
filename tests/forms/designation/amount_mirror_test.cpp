#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/operator_input.h"
#include "tests/forms/designation/designation_fixture.h"

// The dialog's amount box kzTovel1 and the main window's hold the same value while the
// dialog is open.
// libqelt60.so carries its own copy of a few platform classes; only copies that differ in
// size would be a fault.
extern "C" const char* __asan_default_options() {
  return "detect_odr_violation=1";
}

namespace tarvex::designation::testing {
namespace {

using ::testing::ElementsAre;
namespace input = forms::input;

class AmountMirrorTest : public DesignationTest {
 protected:
  Tookurijyou& OpenWithAmount(const std::string& designation, double amount) {
    main().kzTovel1->SetValue(amount);
    main().amountChanges.clear();
    return Open(designation);
  }
};

TEST_F(AmountMirrorTest, OpeningTakesTheMainWindowsAmount) {
  Tookurijyou& d = OpenWithAmount("=帯12", 2000);
  ASSERT_TRUE(d.kzTovel1->IsCreated());
  EXPECT_EQ(d.kzTovel1->Value(), 2000);
  EXPECT_EQ(d.Check1->Value(), 1);
  // Written back unchanged: the main window's box raises nothing.
  EXPECT_TRUE(main().amountChanges.empty());
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "代引帯12数(1)");
}

TEST_F(AmountMirrorTest, AZeroAmountLeavesCheck1AsTheStringSays) {
  Tookurijyou& d = OpenWithAmount("=代引帯12", 0);
  ASSERT_TRUE(d.kzTovel1->IsCreated());
  EXPECT_EQ(d.Check1->Value(), 1);
  ASSERT_TRUE(input::Click(*d.Command2));

  Tookurijyou& plain = OpenWithAmount("=帯12", 0);
  EXPECT_EQ(plain.Check1->Value(), 0);
}

TEST_F(AmountMirrorTest, EveryChangeReachesTheMainWindowAndStaysAfterCancel) {
  Tookurijyou& d = OpenWithAmount("=代引帯12", 2000);
  ASSERT_TRUE(d.kzTovel1->IsCreated());
  ASSERT_TRUE(d.kzTovel1->SetValue(1500.0));
  EXPECT_EQ(main().kzTovel1->Value(), 1500);
  EXPECT_EQ(d.Check1->Value(), 1);
  ASSERT_TRUE(d.kzTovel1->TypeText("0"));
  EXPECT_EQ(main().kzTovel1->Value(), 0);
  EXPECT_EQ(d.Check1->Value(), 0);
  EXPECT_THAT(main().amountChanges, ElementsAre("1500", "0"));

  ASSERT_TRUE(input::Click(*d.Command2));
  EXPECT_EQ(Program::Mailbox().Designation, "=代引帯12");
  EXPECT_EQ(main().kzTovel1->Value(), 0);
}

TEST_F(AmountMirrorTest, AnAmountTypedInTheDialogSetsCashOnDelivery) {
  Tookurijyou& d = OpenWithAmount("=帯12", 0);
  ASSERT_TRUE(d.kzTovel1->IsCreated());
  ASSERT_TRUE(d.kzTovel1->TypeText("3000"));
  ASSERT_TRUE(input::Click(*d.Command1));
  EXPECT_EQ(Program::Mailbox().Designation, "代引帯12数(1)");
  EXPECT_EQ(main().kzTovel1->Value(), 3000);
}

}  // namespace
}  // namespace tarvex::designation::testing
