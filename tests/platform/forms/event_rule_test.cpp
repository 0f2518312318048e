#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/forms/test_forms.h"

namespace tarvex::forms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using EventRuleTest = EntryFormTest<false>;

TEST_F(EventRuleTest, DesignValuesRunNoHandler) {
  EntryForm fresh;
  fresh.Load();
  EXPECT_THAT(fresh.log, ElementsAre("Form_Load"));
  EXPECT_EQ(fresh.kzText1->Text(), "design");
  EXPECT_EQ(fresh.Check1->Value(), 1);
  EXPECT_TRUE(fresh.Option4->Value());
}

TEST_F(EventRuleTest, ProgramWriteRunsTheHandlerOnceAndAnEqualWriteNone) {
  form.kzText1->SetText("abc");
  form.kzText1->SetText("abc");
  form.kzNumber1->SetValue(12);
  form.kzNumber1->SetText("12");
  form.kzDate1->SetText("2025年02月03日");
  form.kzDate1->SetText("2025/2/3");  // the same date written another way
  form.Check1->SetValue(0);
  form.Check1->SetValue(0);
  form.Option2->SetValue(true);
  form.Option2->SetValue(true);
  EXPECT_THAT(form.log, ElementsAre("kzText1_Change abc", "kzNumber1_Change 12",
                                    "kzDate1_Change 2025年02月03日", "Check1_Click 0", "Option2_Click"));
}

TEST_F(EventRuleTest, HandlerWritingItsOwnBoxRunsAgainUntilTheValueHolds) {
  int changes = 0;
  form.kzText1->Change = [&] {
    ++changes;
    form.kzText1->SetText("X" + form.kzText1->Text().substr(0, 2));
  };
  form.kzText1->SetText("ab");  // "ab" -> "Xab" -> "XXa" -> "XXX" -> "XXX" holds
  EXPECT_EQ(form.kzText1->Text(), "XXX");
  EXPECT_EQ(changes, 4);
}

TEST_F(EventRuleTest, WritesToAnUnloadedFormsBoxesLoadItFirst) {
  form.Unload();
  form.log.clear();
  form.kzText1->SetText("after");
  EXPECT_THAT(form.log, ElementsAre("Form_Load", "kzText1_Change after"));
}

// A control kind made outside the runtime, as the grid is: its current row written by
// code raises nothing, while the operator's pick raises Click.
class RowList : public Control {
 public:
  RowList(Form& form, std::string name) : Control(form, std::move(name), "RowList") {}
  int Row() const { return row_; }
  void SetRow(int row) { Assign(row_, row, "Row"); }
  void Pick(int row) {
    SetRow(row);
    if (EventsOn()) Click();
  }

 private:
  int row_ = 0;
};

class ListForm : public Form {
 public:
  ListForm() : Form("ListForm") {}
  Slot<RowList> VSFlexGrid1{this, "VSFlexGrid1"};
  int clicks = 0;

 protected:
  void Design() override {
    VSFlexGrid1->Click = [this] { ++clicks; };
  }
};

TEST_F(EventRuleTest, GridCurrentRowSetByCodeRaisesNothing) {
  ListForm list;
  list.Load();
  list.VSFlexGrid1->SetRow(3);
  EXPECT_EQ(list.VSFlexGrid1->Row(), 3);
  EXPECT_EQ(list.clicks, 0);
  list.VSFlexGrid1->Pick(4);
  EXPECT_EQ(list.clicks, 1);
}

TEST_F(EventRuleTest, OneOptionChosenPerGroup) {
  form.Option1->SetValue(true);
  form.Option3->SetValue(true);
  form.Option5->SetValue(true);  // the form's own group: Option4 and Option5
  EXPECT_FALSE(form.Option1->Value());
  EXPECT_FALSE(form.Option2->Value());
  EXPECT_TRUE(form.Option3->Value());
  EXPECT_FALSE(form.Option4->Value());
  EXPECT_TRUE(form.Option5->Value());
  // The one unchosen runs nothing; unchoosing by code runs nothing either.
  form.Option3->SetValue(false);
  EXPECT_THAT(form.log, ElementsAre("Option1_Click", "Option3_Click", "Option5_Click"));
  EXPECT_FALSE(form.Option1->Value() || form.Option2->Value() || form.Option3->Value());
}

TEST_F(EventRuleTest, DateWriteThatIsNoRealDateIsRefused) {
  for (const char* bad :
       {"2024年02月30日", "2023年2月29日", "2024年13月01日", "令和6年1月1日", "2024年01月01", "abc"}) {
    EXPECT_FALSE(form.kzDate1->SetText(bad)) << bad;
    EXPECT_EQ(form.kzDate1->Text(), "2024年01月31日") << bad;
  }
  EXPECT_FALSE(form.kzDate1->SetProperty("Text", "2024年02月30日").ok());
  EXPECT_THAT(form.log, IsEmpty());
  EXPECT_TRUE(form.kzDate1->SetText("2024年2月29日"));
  EXPECT_EQ(form.kzDate1->Text(), "2024年02月29日");
  EXPECT_TRUE(form.kzDate1->SetText(""));
  EXPECT_EQ(form.kzDate1->Text(), "");
  EXPECT_THAT(form.log, ElementsAre("kzDate1_Change 2024年02月29日", "kzDate1_Change "));
}

TEST_F(EventRuleTest, OffsetBoxKeepsItsRangeAndFormat) {
  form.kzNumber1->SetRange(-99999, 99999);
  EXPECT_FALSE(form.kzNumber1->SetValue(100000));
  EXPECT_FALSE(form.kzNumber1->SetText("-100000"));
  EXPECT_FALSE(form.kzNumber1->SetText("12a"));
  EXPECT_EQ(form.kzNumber1->Value(), 5);
  EXPECT_TRUE(form.kzNumber1->SetText("-1,234"));
  EXPECT_EQ(form.kzNumber1->Text(), "-1234");
  EXPECT_TRUE(form.kzNumber1->SetValue(2.6));
  EXPECT_EQ(form.kzNumber1->Text(), "3");
  EXPECT_TRUE(form.kzNumber1->SetText(""));
  EXPECT_TRUE(form.kzNumber1->IsEmpty());
  EXPECT_EQ(form.kzNumber1->Value(), 0);
  EXPECT_EQ(form.log.size(), 3u);
}

// Without decimals in its format the box holds the whole number it shows, however the
// fraction arrives; the range applies to that whole number.
TEST_F(EventRuleTest, OffsetBoxWithoutDecimalsHoldsTheNumberItShows) {
  form.kzNumber1->SetRange(-99999, 99999);
  struct Case {
    const char* written;
    bool taken;
    const char* value;  // as the property gives it, and as the box shows it
  } cases[] = {{"2.5", true, "3"},         {"-1.5", true, "-2"},         {"2.4", true, "2"},
               {"-0.4", true, "0"},        {"99999.4", true, "99999"},   {"99999.5", false, "99999"},
               {"-99999.5", false, "99999"}, {"1,234.5", true, "1235"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(form.kzNumber1->SetText(c.written), c.taken);
    EXPECT_EQ(form.kzNumber1->Property("Value"), c.value);
    EXPECT_EQ(form.kzNumber1->Text(), c.value);
  }
  EXPECT_TRUE(form.kzNumber1->SetValue(-2.5));
  EXPECT_EQ(form.kzNumber1->Value(), -3);

  // Typed: the fraction shows as typed until the box is left, the value is whole at once.
  form.log.clear();
  form.kzNumber1->OperatorEdit("7.5");
  EXPECT_EQ(form.kzNumber1->Text(), "7.5");
  EXPECT_EQ(form.kzNumber1->Value(), 8);
  form.kzNumber1->OperatorEdit("8.4");  // still 8: no Change
  form.kzNumber1->EndEdit();
  EXPECT_EQ(form.kzNumber1->Text(), "8");
  EXPECT_THAT(form.log, ElementsAre("kzNumber1_Change 8"));

  // A format with decimals keeps them; losing them makes the held value whole.
  form.kzNumber1->SetFormat("0.0");
  EXPECT_TRUE(form.kzNumber1->SetValue(1.5));
  EXPECT_EQ(form.kzNumber1->Text(), "1.5");
  form.kzNumber1->SetFormat("###0");
  EXPECT_EQ(form.kzNumber1->Value(), 2);
  EXPECT_EQ(form.kzNumber1->Text(), "2");
}

TEST(FormatNumberTest, DisplayFormats) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  } cases[] = {{0, "###0", "0"},
               {-7, "###0", "-7"},
               {123456, "###0", "123456"},
               {-0.4, "###0", "0"},
               {1234567, "#,##0", "1,234,567"},
               {3.14159, "0.00", "3.14"},
               {0.5, "###", "1"},
               {12, "0000", "0012"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
}

}  // namespace
}  // namespace tarvex::forms::testing
