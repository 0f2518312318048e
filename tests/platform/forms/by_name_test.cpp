/*
 * Tests reaching controls and the form by property names given as strings, on an EntryForm fixture
 * without operator input. Each case writes with SetProperty and reads back with Property, so the
 * string form of every value is checked both ways. Refused writes must leave the old value.
 * Accepted writes run Change or Click through the same event rule as program writes, and the
 * form's log records them. A Recorder observer shows which model changes a view hears across an
 * unload and a new show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/forms/test_forms.h"

namespace tarvex::forms::testing {
namespace {

using ::testing::ElementsAre;

using ByNameTest = EntryFormTest<false>;

// Read text can differ from written text where the property keeps a normal form. RGB(255,192,192)
// is stored as 255 + 192*256 + 192*65536 = 12632319, &HFF& reads as 255, False reads as false, and
// the date gains leading zeros.
TEST_F(ByNameTest, EveryPropertyReadsAndWritesByName) {
  struct Case {
    const char* control;
    const char* property;
    const char* written;
    const char* read;
  } cases[] = {
      {"kzText1", "Text", "abc", "abc"},
      {"kzText1", "BackColor", "RGB(255,192,192)", "12632319"},
      {"kzText1", "ForeColor", "&HFF&", "255"},
      {"kzText1", "Tag", "1", "1"},
      {"kzText1", "ToolTipText", "元〒", "元〒"},
      {"kzText1", "Visible", "False", "false"},
      {"kzText1", "Enabled", "0", "false"},
      {"kzText1", "Left", "30", "30"},
      {"kzText1", "Top", "570", "570"},
      {"kzText1", "Width", "11655", "11655"},
      {"kzText1", "Height", "6855", "6855"},
      {"kzText1", "FontBold", "true", "true"},
      {"kzText1", "FontSize", "10.5", "10.5"},
      {"kzText1", "TabIndex", "3", "3"},
      {"kzNumber1", "Value", "-12", "-12"},
      {"kzNumber1", "Text", "", ""},
      {"kzDate1", "Text", "2024年2月29日", "2024年02月29日"},
      {"Check1", "Value", "0", "0"},
      {"Check1", "Caption", "Ｏ", "Ｏ"},
      {"Option2", "Value", "true", "true"},
      {"Label1", "Caption", "指定", "指定"},
      {"Frame4", "Caption", "お届け通知", "お届け通知"},
      {"Command1", "Caption", "印字実行", "印字実行"},
  };
  // Cases run in order on one form, so the log check below depends on this order of writes.
  for (const Case& c : cases) {
    Control* control = form.FindControl(c.control);
    // ASSERT stops the test here because the next lines would dereference a null control.
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_TRUE(control->SetProperty(c.property, c.written).ok()) << c.control << "." << c.property;
    EXPECT_EQ(control->Property(c.property), c.read) << c.control << "." << c.property;
  }
  // Writes by name follow the event rule like any program write.
  EXPECT_THAT(form.log, ElementsAre("kzText1_Change abc", "kzNumber1_Change -12", "kzNumber1_Change ",
                                    "kzDate1_Change 2024年02月29日", "Check1_Click 0", "Option2_Click"));
  // The stored integer parses back to the same RGB text, which closes the round trip through the
  // integer form.
  EXPECT_EQ(RgbText(*ParseColor(*form.kzText1->Property("BackColor"))), "RGB(255,192,192)");
}

// Refused cases cover a property the control kind lacks, the read-only Name, unparsable text, and
// values out of range: 256 in a color part, a negative width, font size 0, check value 3, a number
// past the box's range, and 30 February.
TEST_F(ByNameTest, WrongNamesAndValuesAreRefusedAndChangeNothing) {
  struct Case {
    const char* control;
    const char* property;
    const char* written;
  } cases[] = {
      {"kzText1", "Caption", "x"},
      {"Label1", "Text", "x"},
      {"kzText1", "Name", "other"},
      {"kzText1", "Visible", "maybe"},
      {"kzText1", "BackColor", "RGB(256,0,0)"},
      {"kzText1", "Width", "-1"},
      {"kzText1", "FontSize", "0"},
      {"Check1", "Value", "3"},
      {"kzNumber1", "Value", "100000"},
      {"kzDate1", "Text", "2024年2月30日"},
      {"Option1", "Value", "yes"},
  };
  for (const Case& c : cases) {
    Control* control = form.FindControl(c.control);
    // before is nullopt for a property the control lacks, so the check after the write also proves
    // that no such property appeared.
    std::optional<std::string> before = control->Property(c.property);
    EXPECT_FALSE(control->SetProperty(c.property, c.written).ok()) << c.control << "." << c.property;
    EXPECT_EQ(control->Property(c.property), before) << c.control << "." << c.property;
  }
  EXPECT_TRUE(form.log.empty());
  // An unknown name gives nullptr rather than failing.
  EXPECT_EQ(form.FindControl("kzText99"), nullptr);
  EXPECT_EQ(form.kzText1->Property("Caption"), std::nullopt);
}

// ScaleWidth and ScaleHeight set the inner size. Width then reads as 11820 + kWindowFrameWidth,
// and Height likewise adds the frame height.
TEST_F(ByNameTest, FormPropertiesByName) {
  ASSERT_TRUE(form.SetProperty("Caption", "クロネコ/ヤマト運輸").ok());
  ASSERT_TRUE(form.SetProperty("ScaleWidth", "11820").ok());
  ASSERT_TRUE(form.SetProperty("ScaleHeight", "7620").ok());
  EXPECT_EQ(form.Property("Caption"), "クロネコ/ヤマト運輸");
  EXPECT_EQ(form.Property("Width"), std::to_string(11820 + kWindowFrameWidth));
  EXPECT_EQ(form.Property("Height"), std::to_string(7620 + kWindowFrameHeight));
  EXPECT_FALSE(form.SetProperty("Text", "x").ok());
}

// SetTabIndex keeps indexes unique by shifting the others. Command1 takes 0 and Label1 takes 1.
// Index 99 is past the end, so kzText1 lands on the last index, 11, and the rest close the gap it
// leaves.
TEST_F(ByNameTest, TabIndexesStayUniqueAsInTheOriginal) {
  form.Command1->SetTabIndex(0);
  form.Label1->SetTabIndex(1);
  form.kzText1->SetTabIndex(99);  // past the end: last
  std::vector<std::string> names;
  // Controls() does not yield controls in tab order, as the expected list shows.
  for (Control* control : form.Controls())
    names.push_back(control->Name() + "=" + std::to_string(control->TabIndex()));
  EXPECT_THAT(names,
              ElementsAre("kzText1=11", "kzNumber1=2", "kzDate1=3", "Check1=4", "Frame4=5", "Option1=6",
                          "Option2=7", "Option3=8", "Option4=9", "Option5=10", "Command1=0", "Label1=1"));
}

// A view of the model, as the Qt desktop keeps one.
class Recorder : public FormObserver {
 public:
  void ControlsCreated(Form& form) override {
    events.push_back("created " + std::to_string(form.Controls().size()));
  }
  void ControlsDestroying(Form& form) override {
    // This reads kzText1 while the controls still exist, so the event carries the text they held
    // just before they are destroyed.
    events.push_back("destroying " + *form.FindControl("kzText1")->Property("Text"));
  }
  void PropertyChanged(Control& control, std::string_view property) override {
    events.push_back(control.Name() + "." + std::string(property));
  }
  void FormPropertyChanged(Form&, std::string_view property) override {
    events.push_back("form." + std::string(property));
  }
  // This dereferences control, so the model must report a non-null focus.
  void FocusChanged(Form&, Control* control) override { events.push_back("focus " + control->Name()); }
  std::vector<std::string> events;
};

// The repeated equal SetText raises nothing. Choosing Option1 unchooses Option2, which gives a
// second Option2.Value event before Option1.Value.
TEST_F(ByNameTest, ObserversFollowTheModelAcrossUnloads) {
  Recorder recorder;
  form.AddObserver(recorder);
  form.kzText1->SetText("a");
  form.kzText1->SetText("a");
  form.Option2->SetValue(true);
  form.Option1->SetValue(true);
  form.Unload();
  form.Show();  // design values of the new controls reach the view as ControlsCreated only
  // After removal the write of "b" reaches no recorder event.
  form.RemoveObserver(recorder);
  form.kzText1->SetText("b");
  EXPECT_THAT(recorder.events, ElementsAre("kzText1.Text", "Option2.Value", "Option2.Value", "Option1.Value",
                                           "destroying a", "created 12", "form.Visible", "focus kzText1"));
}

}  // namespace
}  // namespace tarvex::forms::testing
