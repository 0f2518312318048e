// The property-bag form: design values loaded without any engine message, saved and loaded
// back, and bags that hold something unsound refused whole.
#include "platform/com/property_bag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/numeric/tovel_control.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::TheLog;
using Lines = std::vector<std::string>;

// Builds a PropertyBag from name and value pairs in list order. Each value goes in through a local
// copy, so Write gets a Variant it may change rather than the const list entry.
ComPtr<PropertyBag> Bag(std::initializer_list<std::pair<const char16_t*, Variant>> values) {
  auto bag = MakeObject<PropertyBag>();
  for (const auto& [name, value] : values) {
    Variant copy(value);
    bag->Write(name, &copy);
  }
  return bag;
}

class TovelBagTest : public ::testing::Test {
 protected:
  // Each test gets its own recording engine. As a fixture member it is built before the test body
  // runs, and so before MakeControl creates the box.
  testing::RecordingEngine engine_;
};

TEST_F(TovelBagTest, DesignValuesLoadSilentlyAndReachTheEngineAtCreation) {
  // The box is made with MakeControl(false), the same form the no-window tests below use. The
  // empty log after Load shows that no engine message was sent, and IsDirty shows that loading
  // does not count as a change.
  testing::SitedControl box = testing::MakeControl(false);
  auto bag = Bag({{u"MinValue", Variant(1.0)},
                  {u"MaxValue", Variant(100.0)},
                  {u"AlignHorizontal", Variant(std::int16_t{1})},
                  {u"DecimalPlaces", Variant(std::int16_t{0})},
                  {u"ValueVT", Variant(std::int32_t{VT_R8})},
                  {u"Value", Variant(1.0)}});
  ASSERT_EQ(box.control.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), S_OK);
  EXPECT_TRUE(TheLog().Lines().empty());
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
  Variant maximum;
  box.control->get_MaxValue(&maximum);
  EXPECT_EQ(maximum.Type(), VT_R8);  // no "MaxValueVT" in the bag: the default type stays
  EXPECT_EQ(maximum.dblVal, 100.0);

  auto ole = box.control.As<control::IOleObject>();
  // In-place activation hands the stored values to the engine. Only the last three log lines are
  // compared: minimum, maximum, value, in that order, each as a double. They are 1 and 100 as
  // loaded, then the value 1, which lies inside that range.
  ASSERT_EQ(ole->DoVerb(control::OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, winmsg::kNoWindow, nullptr),
            S_OK);
  const Lines& log = TheLog().Lines();
  // Guards the log.end() - 3 below, which needs at least three lines.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ((Lines{log.end() - 3, log.end()}), (Lines{"SETMIN R8:1", "SETMAX R8:100", "SETVALUE R8:1"}));
}

TEST_F(TovelBagTest, SaveAndLoadGiveTheSameValues) {
  testing::SitedControl first = testing::MakeControl(false);
  first.control->put_AlignHorizontal(2);
  first.control->put_MinusSign(2);
  first.control->put_Value(Variant(std::int16_t{7}));
  first.control->put_NegativeColor(0x123456);
  auto bag = MakeObject<PropertyBag>();
  // The two true arguments are the clear-dirty and save-all flags of IPersistPropertyBag::Save,
  // which is why IsDirty reports S_FALSE right after.
  ASSERT_EQ(first.control.As<IPersistPropertyBag>()->Save(bag.Get(), true, true), S_OK);
  EXPECT_EQ(first.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);

  testing::SitedControl second = testing::MakeControl(false);
  ASSERT_EQ(second.control.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), S_OK);
  std::int32_t align = 0, sign = 0;
  OLE_COLOR negative = 0;
  Variant value;
  second.control->get_AlignHorizontal(&align);
  second.control->get_MinusSign(&sign);
  second.control->get_NegativeColor(&negative);
  second.control->get_Value(&value);
  EXPECT_EQ(align, 2);
  EXPECT_EQ(sign, 2);
  EXPECT_EQ(negative, 0x123456u);
  // The value was put as the 16-bit integer 7 and comes back as VT_I2, so the round trip keeps the
  // value's type and not only its number.
  ASSERT_EQ(value.Type(), VT_I2);
  EXPECT_EQ(value.iVal, 7);
}

// One parameter row: name becomes the test's name suffix, item is the bag entry to add, and value
// is the unsound value stored under it.
struct BadBag {
  const char* name;
  const char16_t* item;
  Variant value;
};

class TovelBadBagTest : public ::testing::TestWithParam<BadBag> {
 protected:
  testing::RecordingEngine engine_;
};

TEST_P(TovelBadBagTest, IsRefusedAndLeavesTheDefaults) {
  testing::SitedControl box = testing::MakeControl(false);
  // The two sound entries go in before the bad one, and the checks below show that they were not
  // applied either. Align stays 1 where the bag said 2, and the maximum keeps its default instead
  // of 5.
  auto bag = Bag({{u"AlignHorizontal", Variant(std::int16_t{2})},
                  {u"MaxValue", Variant(5.0)},
                  {GetParam().item, GetParam().value}});
  EXPECT_EQ(box.control.As<IPersistPropertyBag>()->Load(bag.Get(), nullptr), E_FAIL);
  std::int32_t align = 0;
  Variant maximum;
  BSTR point = nullptr;
  box.control->get_AlignHorizontal(&align);
  box.control->get_MaxValue(&maximum);
  box.control->get_DecimalPoint(&point);
  EXPECT_EQ(align, 1);
  EXPECT_EQ(maximum.AsDouble(), 999999999999999.0);
  EXPECT_EQ(BstrToUtf8(point), ".");
  SysFreeString(point);
}

// Each row adds one unsound entry to an otherwise sound bag. The last row offers a PropertyBag
// object where the font is expected.
const BadBag kBadBags[] = {
    {"ValueOfStringType", u"ValueVT", Variant(std::int32_t{VT_BSTR})},
    {"LimitOfObjectType", u"MinValueVT", Variant(std::int32_t{VT_DISPATCH})},
    {"AlignmentOutOfRange", u"AlignVertical", Variant(std::int16_t{9})},
    {"MarginNegative", u"MarginTop", Variant(std::int16_t{-4})},
    {"SystemColourPastTheTable", u"BackColor", Variant(std::int32_t{static_cast<std::int32_t>(0x80000030u)})},
    {"ColourTooBig", u"ForeColor", Variant(std::int32_t{0x01000000})},
    {"PointerBetweenTables", u"MousePointer", Variant(std::int16_t{50})},
    {"TwoCharacterPoint", u"DecimalPoint", Variant(std::u16string_view(u".."))},
    {"DoubleBytePoint", u"DecimalPoint", Variant(std::u16string_view(u"．"))},
    {"NumberAsText", u"IntegerPlaces", Variant(std::u16string_view(u"many"))},
    {"TooManyPlaces", u"DecimalPlaces", Variant(std::int16_t{40})},
    {"NotAFont", u"Font", Variant(static_cast<IUnknown*>(MakeObject<PropertyBag>()->Identity()))},
};

// Names each instantiation after its row, so a failure is reported under the row name. The names
// keep to letters, as gtest parameter names must be alphanumeric.
INSTANTIATE_TEST_SUITE_P(Bags, TovelBadBagTest, ::testing::ValuesIn(kBadBags),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvex::tovel
