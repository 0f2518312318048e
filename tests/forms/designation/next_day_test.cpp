/*
 * Tests NextDayText, which steps a date text one day forward through a getter and a setter that
 * reports whether the text was taken, against a real date box and against a scripted setter that
 * refuses chosen years. The traces show its path: the day plus one is offered first; if refused,
 * day 01 of the same month, then the month plus one; if that too is refused, month 01, then the
 * year plus one, rising until a year is taken or 2100 has been tried. The box's Change log shows
 * only the texts it kept, so tests compare what was offered with what was accepted.
 */
#include "forms/designation/next_day.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/kz_date.h"

namespace tarvex::designation {
namespace {

using ::testing::ElementsAre;

// One date box whose Change handler logs the box's text, so a test sees each change the box kept.
class DateForm : public forms::Form {
 public:
  DateForm() : Form("DateForm") {}
  forms::Slot<forms::KzDate> kzDate1{this, "kzDate1"};
  std::vector<std::string> changes;

 protected:
  void Design() override {
    kzDate1->Change = [this] { changes.push_back(kzDate1->Text()); };
  }
};

// NextDayText on a real date box, which refuses dates that do not exist.
class NextDayTextTest : public ::testing::Test {
 protected:
  NextDayTextTest() { form_.Load(); }

  // Steps `start` once; `tried` gets every text offered to the box.
  std::string Step(const std::string& start, std::vector<std::string>* tried = nullptr) {
    // Setting the start text can itself fire Change, so the log is cleared after it and holds only
    // the step's own changes.
    form_.kzDate1->SetText(start);
    form_.changes.clear();
    // The getter reads the box; the setter logs each candidate and returns the box's own verdict,
    // so every refusal comes from the date box and not from NextDayText.
    NextDayText({[this] { return form_.kzDate1->Text(); },
                 [&](std::string_view text) {
                   if (tried != nullptr) tried->emplace_back(text);
                   return form_.kzDate1->SetText(text);
                 }});
    return form_.kzDate1->Text();
  }

  desktop::ScriptedDesktop desktop_;
  desktop::ScopedDesktop installed_{desktop_};
  DateForm form_;
};

TEST_F(NextDayTextTest, StepsAcrossMonthEndsLeapYearsAndTheYearEnd) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2010年03月05日", "2010年03月06日"}, {"2010年01月30日", "2010年01月31日"},
      {"2010年01月31日", "2010年02月01日"}, {"2010年04月30日", "2010年05月01日"},
      {"2010年11月30日", "2010年12月01日"}, {"2010年02月28日", "2010年03月01日"},
      {"2012年02月28日", "2012年02月29日"}, {"2012年02月29日", "2012年03月01日"},
      {"2000年02月28日", "2000年02月29日"}, {"1900年02月28日", "1900年03月01日"},
      {"2100年02月28日", "2100年03月01日"}, {"2010年12月30日", "2010年12月31日"},
      {"2010年12月31日", "2011年01月01日"}, {"2099年12月31日", "2100年01月01日"},
  };
  // 1900 and 2100 step to March and 2000 to the 29th only because the box refuses the day that
  // does not exist.
  for (const auto& [start, next] : cases) EXPECT_EQ(Step(start), next) << start;
}

TEST_F(NextDayTextTest, EveryTextOnTheWayReachesTheBox) {
  std::vector<std::string> tried;
  EXPECT_EQ(Step("2010年12月31日", &tried), "2011年01月01日");
  // From 12月31日: day 32 is refused, day 01 is kept, month 13 is never offered, month 01 is kept in
  // 2010, then the year rises to 2011; the refused text never reaches the Change log.
  EXPECT_THAT(tried, ElementsAre("2010年12月32日", "2010年12月01日", "2010年01月01日", "2011年01月01日"));
  EXPECT_THAT(form_.changes, ElementsAre("2010年12月01日", "2010年01月01日", "2011年01月01日"));

  tried.clear();
  EXPECT_EQ(Step("2010年02月28日", &tried), "2010年03月01日");
  EXPECT_THAT(tried, ElementsAre("2010年02月29日", "2010年02月01日", "2010年03月01日"));
  EXPECT_THAT(form_.changes, ElementsAre("2010年02月01日", "2010年03月01日"));
}

TEST_F(NextDayTextTest, AnEmptyBoxStaysEmpty) {
  EXPECT_EQ(Step(""), "");
  EXPECT_TRUE(form_.changes.empty());
}

// A box that refuses some years: the year keeps rising, and stops after 2100.
TEST(NextDayTextYearTest, ARefusedYearKeepsRisingUpTo2100) {
  // Every parseable date is taken except years after 2010 and before firstAccepted, so the 2010
  // texts on the way are kept and only the year step is refused.
  auto stepWithRefusedYears = [](int firstAccepted, std::vector<std::string>& tried) {
    std::string text = "2010年12月31日";
    NextDayText({[&] { return text; },
                 [&](std::string_view candidate) {
                   tried.emplace_back(candidate);
                   const std::optional<desktop::Date> date = forms::ParseDate(candidate);
                   if (!date || (date->year > 2010 && date->year < firstAccepted)) return false;
                   text = candidate;
                   return true;
                 }});
    return text;
  };
  std::vector<std::string> tried;
  EXPECT_EQ(stepWithRefusedYears(2013, tried), "2013年01月01日");
  EXPECT_THAT(tried, ElementsAre("2010年12月32日", "2010年12月01日", "2010年01月01日", "2011年01月01日",
                                 "2012年01月01日", "2013年01月01日"));

  tried.clear();
  // With 3000 no year from 2011 to 2100 is taken: the text stays at the last kept 2010年01月01日,
  // after 3 texts within 2010 plus 90 years tried, 93 in all.
  EXPECT_EQ(stepWithRefusedYears(3000, tried), "2010年01月01日");
  EXPECT_EQ(tried.back(), "2100年01月01日");
  EXPECT_EQ(tried.size(), 3u + (2100 - 2011 + 1));
}

}  // namespace
}  // namespace tarvex::designation
