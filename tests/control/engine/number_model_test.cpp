/*
 * Drives NumberModel the way an operator and a program would, then checks what it shows, its plain
 * text and its value. Operate replays a script of typed characters and key tokens and counts the
 * refused edits. The typing table runs each case on a fresh model after its setup callback has
 * applied settings. Other tests cover program writes, which are checked and reported rather than
 * clamped, commit, spinning up to or around the range, setter validation, and selections that
 * count a bracketed sign.
 */
#include "control/engine/number_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace tarvex::engine {
namespace {

// Runs an operator script on the model: plain characters are typed; "<BS>", "<DEL>", "<HOME>",
// "<END>", "<L>", "<R>", "<SL>" (Shift+Left), "<ALL>" (select all) and "<OVR>" (overwrite on)
// stand for keys. Returns how many edits were refused.
int Operate(NumberModel& m, std::string_view script) {
  int refused = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    EditResult r = EditResult::kNone;
    // A '<' opens a key token, and i jumps to its '>' so that the loop's increment moves past it.
    if (script[i] == '<') {
      const std::size_t end = script.find('>', i);
      const std::string_view key = script.substr(i + 1, end - i - 1);
      i = end;
      // Only Backspace, Delete and Type report an EditResult. Caret moves and mode switches leave
      // r at kNone, so they never count as refused.
      if (key == "BS") r = m.Backspace();
      if (key == "DEL") r = m.Delete();
      if (key == "HOME") m.Home(false);
      if (key == "END") m.End(false);
      if (key == "L") m.Left(false);
      if (key == "R") m.Right(false);
      if (key == "SL") m.Left(true);
      if (key == "ALL") m.SelectAll();
      if (key == "OVR") m.SetOverwrite(true);
    } else {
      r = m.Type(script[i]);
    }
    if (r == EditResult::kRefused) ++refused;
  }
  return refused;
}

// One typing case: shown is compared with Display, text with the plain Text, value with Value
// (nullopt for an empty box), and refused with Operate's count.
struct TypingCase {
  const char* name;
  std::function<void(NumberModel&)> setup;
  const char* script;
  const char* shown;
  const char* text;
  std::optional<double> value;
  int refused;
};

// Setup for the cases that keep the default settings.
void Plain(NumberModel&) {}

TEST(NumberModelTest, OperatorEditsTable) {
  // Plain cases rely on the defaults: a box showing 0, no decimal places, minus in front and clear
  // action 0. So "1.5" refuses the point and keeps 15, and any typed '-' toggles the sign wherever
  // the caret is, while '+' makes the number positive.
  const TypingCase cases[] = {
      {"digits", Plain, "123", "123", "123", 123, 0},
      {"backspace at the end", Plain, "123<BS>", "12", "12", 12, 0},
      {"backspace inside", Plain, "123<L><BS>", "13", "13", 13, 0},
      {"delete at the start", Plain, "123<HOME><DEL>", "23", "23", 23, 0},
      {"delete inside", Plain, "123<L><L><DEL>", "13", "13", 13, 0},
      {"delete at the end does nothing", Plain, "123<DEL>", "123", "123", 123, 0},
      {"select all then type replaces", Plain, "123<ALL>45", "45", "45", 45, 0},
      {"shift-left selection replaced", Plain, "123<SL><SL>9", "19", "19", 19, 0},
      {"a zero box takes the first digit", Plain, "7", "7", "7", 7, 0},
      {"leading zeros go", Plain, "<ALL>0007", "7", "7", 7, 0},
      {"letters are refused", Plain, "1a2", "12", "12", 12, 1},
      {"minus in front", [](NumberModel& m) { m.SetMinusStyle(1); }, "12-", "-12", "-12", -12, 0},
      {"minus in brackets", [](NumberModel& m) { m.SetMinusStyle(0); }, "12-", "(12)", "-12", -12, 0},
      {"minus behind", [](NumberModel& m) { m.SetMinusStyle(2); }, "12-", "12-", "-12", -12, 0},
      {"minus first then digits", Plain, "<ALL><DEL>-5", "-5", "-5", -5, 0},
      {"second minus turns it back", Plain, "12--", "12", "12", 12, 0},
      {"plus makes it positive", Plain, "12-+", "12", "12", 12, 0},
      {"backspace at the start drops the sign", Plain, "12-<HOME><BS>", "12", "12", 12, 0},
      {"integer places 3 refuse a fourth digit", [](NumberModel& m) { m.SetIntegerPlaces(3); }, "1234", "123",
       "123", 123, 1},
      {"decimal point refused without decimals", Plain, "1.5", "15", "15", 15, 1},
      {"decimals up to their places", [](NumberModel& m) { m.SetDecimalPlaces(2); }, "1.234", "1.23", "1.23",
       1.23, 1},
      {"a bare point gets its zero", [](NumberModel& m) { m.SetDecimalPlaces(2); }, "<ALL>.5", "0.5", "0.5",
       0.5, 0},
      {"a second point jumps behind the first", [](NumberModel& m) { m.SetDecimalPlaces(2); }, "1.2<HOME>.5",
       "1.52", "1.52", 1.52, 0},
      {"deleting the point must not overflow the integer places",
       [](NumberModel& m) {
         // Backspace behind the point would join 123 and 45 into five integer digits, more than
         // the three allowed. It is refused, and the text stays 123.45.
         m.SetIntegerPlaces(3);
         m.SetDecimalPlaces(2);
       },
       "123.45<L><L><BS>", "123.45", "123.45", 123.45, 1},
      {"comma as decimal point",
       [](NumberModel& m) {
         // With ',' as the point, Display and Text both use it, while Value still reads 1.5.
         m.SetDecimalPlaces(2);
         m.SetDecimalPoint(',');
       },
       "1,5", "1,5", "1,5", 1.5, 0},
      {"overwrite replaces the digit at the caret", Plain, "123<HOME><OVR>9", "923", "923", 923, 0},
      {"clear action zero: deleting everything leaves 0", Plain, "123<ALL><DEL>", "0", "0", 0, 0},
      {"clear action zero: typing after the 0", Plain, "123<ALL><DEL>4", "4", "4", 4, 0},
      {"clear action Null: deleting everything empties", [](NumberModel& m) { m.SetClearAction(1); },
       "123<ALL><DEL>", "", "", std::nullopt, 0},
      {"clear action Null: backspace to empty", [](NumberModel& m) { m.SetClearAction(1); },
       "<ALL>12<BS><BS>", "", "", std::nullopt, 0},
      {"typed value may stand outside the range", [](NumberModel& m) { m.SetMaximum(100); }, "<ALL>150",
       "150", "150", 150, 0},
  };
  // Each case gets a fresh model so that no settings or text carry over between rows.
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    NumberModel m;
    c.setup(m);
    EXPECT_EQ(Operate(m, c.script), c.refused);
    EXPECT_EQ(m.Display(), c.shown);
    EXPECT_EQ(m.Text(), c.text);
    EXPECT_EQ(m.Value(), c.value);
  }
}

TEST(NumberModelTest, ProgramWritesAreCheckedNotClamped) {
  NumberModel m;
  m.SetMinimum(1);
  m.SetMaximum(100);
  ASSERT_EQ(m.SetValue(50), WriteResult::kAccepted);
  // Refused writes report their reason and leave the value as it was, which is why it still reads
  // 50 after them.
  EXPECT_EQ(m.SetValue(150), WriteResult::kOutOfRange);
  EXPECT_EQ(m.SetValue(0), WriteResult::kOutOfRange);
  EXPECT_EQ(m.SetText("101"), WriteResult::kOutOfRange);
  EXPECT_EQ(m.SetText("abc"), WriteResult::kNotANumber);
  // A grouping comma is not accepted in written text.
  EXPECT_EQ(m.SetText("1,000"), WriteResult::kNotANumber);
  EXPECT_EQ(m.SetText("-"), WriteResult::kNotANumber);
  EXPECT_EQ(m.Value(), 50.0);
  EXPECT_EQ(m.SetText(" ７ "), WriteResult::kAccepted);  // full-width digits, blanks around
  EXPECT_EQ(m.Value(), 7.0);
  EXPECT_EQ(m.SetText(""), WriteResult::kAccepted);  // empties, whatever the range
  EXPECT_EQ(m.Value(), std::nullopt);
  // An empty box counts as in range.
  EXPECT_TRUE(m.InRange());

  NumberModel places;
  places.SetIntegerPlaces(3);
  places.SetDecimalPlaces(1);
  // 1000 needs four integer digits where three are allowed, so it is refused for its digits rather
  // than for its range.
  EXPECT_EQ(places.SetValue(1000), WriteResult::kTooManyDigits);
  EXPECT_EQ(places.SetValue(12.34), WriteResult::kAccepted);  // rounded to the decimal places
  EXPECT_EQ(places.Display(), "12.3");
  // -0.04 rounds to 0.0 at one decimal place, and the sign goes with it.
  EXPECT_EQ(places.SetValue(-0.04), WriteResult::kAccepted);
  EXPECT_EQ(places.Display(), "0.0");
  EXPECT_FALSE(places.Negative());
}

TEST(NumberModelTest, TextIsThePlainNumber) {
  struct Case {
    double value;
    int decimals;
    int minus;
    const char* text;
    const char* shown;
  } cases[] = {
      {12345, 0, 1, "12345", "12345"},
      {-12, 0, 0, "-12", "(12)"},
      {-12, 0, 2, "-12", "12-"},
      {0.5, 1, 1, "0.5", "0.5"},
      {0.5, 2, 1, "0.5", "0.50"},
      {-1234.5, 2, 1, "-1234.5", "-1234.50"},
      {999999999999999, 0, 1, "999999999999999", "999999999999999"},
  };
  // Text drops the minus style and the padding zeros that Display adds up to the decimal places:
  // 0.5 with two places shows 0.50 but reads 0.5.
  for (const Case& c : cases) {
    NumberModel m;
    m.SetDecimalPlaces(c.decimals);
    m.SetMinusStyle(c.minus);
    ASSERT_EQ(m.SetValue(c.value), WriteResult::kAccepted);
    EXPECT_EQ(m.Text(), c.text) << c.value;
    EXPECT_EQ(m.Display(), c.shown) << c.value;
  }
  NumberModel grouped;
  // Grouping shows only in RestingDisplay; Text keeps no separators.
  grouped.SetGrouping(true);
  grouped.SetValue(-1234567);
  EXPECT_EQ(grouped.RestingDisplay(), "-1,234,567");
  EXPECT_EQ(grouped.Text(), "-1234567");
}

TEST(NumberModelTest, CommitFillsDecimalsAndDropsALoneSign) {
  NumberModel m;
  m.SetDecimalPlaces(2);
  // Commit pads the typed 12 to the two decimal places in Display, while Text keeps 12.
  Operate(m, "<ALL>12");
  m.Commit();
  EXPECT_EQ(m.Display(), "12.00");
  EXPECT_EQ(m.Text(), "12");

  NumberModel nulls;
  nulls.SetClearAction(1);
  // A lone minus is shown but has no value. Commit clears it under clear action 1, and under the
  // default action it becomes 0, as the next model shows.
  Operate(nulls, "<ALL><DEL>-");
  EXPECT_EQ(nulls.Display(), "-");
  EXPECT_EQ(nulls.Value(), std::nullopt);
  nulls.Commit();
  EXPECT_EQ(nulls.Display(), "");

  NumberModel zero;
  Operate(zero, "-");
  zero.Commit();
  EXPECT_EQ(zero.Display(), "0");
}

TEST(NumberModelTest, SpinStopsAtTheLimitsOrWraps) {
  struct Case {
    double start;
    int direction;
    bool wrap;
    bool moved;
    double after;
  } cases[] = {
      {5, 1, false, true, 7},  {9, 1, false, true, 10},  {10, 1, false, false, 10}, {10, 1, true, true, 0},
      {2, -1, false, true, 0}, {0, -1, false, false, 0}, {0, -1, true, true, 10},   {50, -1, false, true, 8},
  };
  for (const Case& c : cases) {
    NumberModel m;
    // The maximum is raised to 100 first so that a start of 50 is accepted, then the range is
    // narrowed to 0..10. The 50 case shows the narrowing leaves the value outside the range, and a
    // step of 2 down starts from the nearest value in range, 10, giving 8.
    m.SetMaximum(100);
    m.SetValue(c.start);
    m.SetMinimum(0);
    m.SetMaximum(10);
    // A step that would pass a limit stops at it (9 + 2 gives 10). At the limit it reports no move
    // unless wrap is on, which jumps to the other end: 10 up gives 0, and 0 down gives 10.
    EXPECT_EQ(m.Spin(c.direction, 2, c.wrap), c.moved) << c.start << " " << c.direction;
    EXPECT_EQ(m.Value(), c.after) << c.start << " " << c.direction;
  }
  NumberModel empty;
  empty.SetValue(std::nullopt);
  empty.SetMinimum(3);
  EXPECT_TRUE(empty.Spin(1, 1, false));  // from the nearest value in range
  EXPECT_EQ(empty.Value(), 4.0);
}

TEST(NumberModelTest, SettingsRefuseImpossibleValues) {
  NumberModel m;
  // Integer and decimal places together may not exceed 15, checked against the other setting's
  // current value.
  EXPECT_FALSE(m.SetIntegerPlaces(16));
  EXPECT_FALSE(m.SetDecimalPlaces(15));
  EXPECT_TRUE(m.SetIntegerPlaces(10));
  EXPECT_FALSE(m.SetDecimalPlaces(6));  // 10 + 6 > 15
  EXPECT_TRUE(m.SetDecimalPlaces(5));
  // Unknown style and action codes are refused, as are decimal points that are digits, signs,
  // brackets, blanks or non-ASCII bytes.
  EXPECT_FALSE(m.SetMinusStyle(3));
  EXPECT_FALSE(m.SetClearAction(2));
  for (char c : {'5', '-', '+', '(', ')', ' ', '\x82'}) EXPECT_FALSE(m.SetDecimalPoint(c)) << c;
  EXPECT_TRUE(m.SetDecimalPoint(','));
  EXPECT_FALSE(m.SetMaximum(1e15));
  // Refused setters leave the earlier settings in place, so 10 and 5 remain.
  EXPECT_EQ(m.IntegerPlaces(), 10);
  EXPECT_EQ(m.DecimalPlaces(), 5);
}

TEST(NumberModelTest, SelectionCountsTheShownSign) {
  NumberModel m;
  m.SetMinusStyle(0);
  m.SetValue(-123);
  EXPECT_EQ(m.Display(), "(123)");
  // Positions count the bracket that Display shows, so start 1 with length 2 covers the digits 12.
  m.Select(1, 2);
  EXPECT_EQ(m.SelectionStart(), 1);
  EXPECT_EQ(m.SelectedText(), "12");
  EXPECT_EQ(m.TypeText("9"), EditResult::kDone);
  EXPECT_EQ(m.Display(), "(93)");
  EXPECT_EQ(m.TypeText("x"), EditResult::kRefused);  // all or nothing
  EXPECT_EQ(m.Display(), "(93)");
  // SelectAll covers only the two digits of "(93)", not the brackets.
  m.SelectAll();
  EXPECT_EQ(m.SelectionLength(), 2);
}

}  // namespace
}  // namespace tarvex::engine
