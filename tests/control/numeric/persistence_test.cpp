// The stream and storage forms against the recording engine (whose sub-objects store no data of
// their own): round trips, damaged and cut streams refused whole, the "Contents" sub-stream, and
// the property bag's names and types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/property_bag.h"
#include "platform/com/storage.h"
#include "platform/com/stream.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using Bytes = std::vector<std::uint8_t>;

// Offsets in the stream of a box whose sub-objects store nothing beyond their class (16 bytes
// each) and that has no font.
constexpr std::size_t kDecimalPointCount = 108;
// Offset of the value's 4-byte type field, which the damage cases overwrite with VT_BSTR and
// VT_DISPATCH.
constexpr std::size_t kValueVT = 172;
// Length of the stream that a default box saves, checked before any test relies on the offsets
// above.
constexpr std::size_t kStreamSize = 192;

class TovelStreamTest : public ::testing::Test {
 protected:
  // Saves with the clear-dirty flag set, which is why IsDirty reports S_FALSE after a save.
  static Bytes Save(const testing::SitedControl& box) {
    auto stream = CreateMemoryStream();
    EXPECT_EQ(box.control.As<IPersistStreamInit>()->Save(stream.Get(), true), S_OK);
    return stream->Bytes();
  }
  // Loads from a fresh memory stream over a copy of the bytes and returns Load's result unchanged,
  // so a failure can be checked.
  static HRESULT Load(const testing::SitedControl& box, const Bytes& bytes) {
    auto stream = CreateMemoryStream(bytes);
    return box.control.As<IPersistStreamInit>()->Load(stream.Get());
  }
  static std::string DecimalPoint(const testing::SitedControl& box) {
    BSTR point = nullptr;
    box.control->get_DecimalPoint(&point);
    std::string out = BstrToUtf8(point);
    SysFreeString(point);
    return out;
  }
  // A box with values apart from the defaults in every kind of item.
  static void Change(const testing::SitedControl& box) {
    // One setting of each stored kind: a 16-bit number, a string, a 32-bit colour, a flag, and a
    // Null value.
    box.control->put_AlignHorizontal(2);
    box.control->put_DecimalPlaces(2);
    box.control->put_DecimalPoint(Bstr(u",").Get());
    box.control->put_NegativeColor(0x123456);
    box.control->put_ReadOnly(VARIANT_TRUE);
    box.control->put_Value(Variant::Null());
  }

  testing::RecordingEngine engine_;
};

TEST_F(TovelStreamTest, SavedValuesLoadBackSilentlyAndClean) {
  testing::SitedControl first = testing::MakeControl(false);
  const Bytes defaults = Save(first);
  // Pins the default length, because the fixed offsets used below hold only for this layout.
  ASSERT_EQ(defaults.size(), kStreamSize);
  Change(first);
  EXPECT_EQ(first.control.As<IPersistStreamInit>()->IsDirty(), S_OK);
  const Bytes changed = Save(first);
  // Saving with the clear-dirty flag leaves the box clean.
  EXPECT_EQ(first.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
  EXPECT_NE(changed, defaults);

  testing::SitedControl second = testing::MakeControl(false);
  ASSERT_EQ(Load(second, changed), S_OK);
  EXPECT_TRUE(testing::TheLog().Lines().empty());  // no engine message, no change notification
  EXPECT_EQ(second.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
  // Saving the loaded box again gives the same bytes, so loading kept every item.
  EXPECT_EQ(Save(second), changed);
  Variant value;
  second.control->get_Value(&value);
  EXPECT_EQ(value.Type(), VT_NULL);
  EXPECT_EQ(DecimalPoint(second), ",");
}

// Every cut of a valid stream is refused and the box keeps its defaults: nothing is half taken.
TEST_F(TovelStreamTest, EveryTruncationIsRefusedWhole) {
  testing::SitedControl source = testing::MakeControl(false);
  Change(source);
  const Bytes whole = Save(source);
  testing::SitedControl box = testing::MakeControl(false);
  const Bytes defaults = Save(box);
  // Covers every length from 0 up to one byte short of the whole stream, and loads each one into
  // the same box.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_TRUE(Failed(Load(box, cut))) << size;
    // The box still saves exactly as a default box would, so a refused load changed nothing.
    EXPECT_EQ(Save(box), defaults) << size;
  }
  // The full stream loads into the same box afterwards, so the refused loads left the box able to
  // load.
  EXPECT_EQ(Load(box, whole), S_OK);
}

// Sizes and types from outside are never trusted.
TEST_F(TovelStreamTest, DamagedItemsAreRefusedWhole) {
  testing::SitedControl source = testing::MakeControl(false);
  const Bytes valid = Save(source);
  // Copies the first width bytes of value into the stream at offset, for example two bytes at
  // offset 92 for the alignment.
  auto with = [&](std::size_t offset, std::uint32_t value, std::size_t width) {
    Bytes bytes = valid;
    std::memcpy(&bytes[offset], &value, width);
    return bytes;
  };
  auto unregisteredClass = [&] {
    Bytes bytes = valid;
    // Flipping every bit of one byte of the identifier makes it name a class that is not
    // registered.
    bytes[12] ^= 0xFF;  // the Caption's class identifier
    return bytes;
  };
  auto unterminated = [&] {
    Bytes bytes = valid;
    // The default point takes 8 bytes from kDecimalPointCount, the 4-byte count and then the
    // string, as the zero-count case below shows. Offset +6 therefore lands in the string's last
    // two bytes, its terminator.
    bytes[kDecimalPointCount + 6] = 'x';
    return bytes;
  };
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"odd string count", with(kDecimalPointCount, 3, 4)},
      {"string count without room for a terminator", with(kDecimalPointCount, 1, 4)},
      {"string count past the data", with(kDecimalPointCount, 0x7FFFFFF0, 4)},
      {"string without its terminator", unterminated()},
      {"value of type string", with(kValueVT, VT_BSTR, 4)},
      {"value of type object", with(kValueVT, VT_DISPATCH, 4)},
      {"alignment out of range", with(92, 7, 2)},
      {"object of an unregistered class", unregisteredClass()},
  };
  for (const auto& c : cases) {
    testing::SitedControl box = testing::MakeControl(false);
    // The valid stream holds alignment 1. Setting 0 here means that a load which took the
    // alignment and then failed would show up in the save below.
    box.control->put_AlignHorizontal(0);
    const Bytes before = Save(box);
    EXPECT_TRUE(Failed(Load(box, c.bytes))) << c.name;
    EXPECT_EQ(Save(box), before) << c.name;
  }
  // A count of 0 keeps the string held; the rest loads.
  testing::SitedControl box = testing::MakeControl(false);
  box.control->put_DecimalPoint(Bstr(u",").Get());
  // Keeps everything before the count, then writes a count of 0 and skips the old 4-byte count and
  // its 4 string bytes.
  Bytes noPoint(valid.begin(), valid.begin() + kDecimalPointCount);
  noPoint.insert(noPoint.end(), {0, 0, 0, 0});
  noPoint.insert(noPoint.end(), valid.begin() + kDecimalPointCount + 8, valid.end());
  ASSERT_EQ(Load(box, noPoint), S_OK);
  // A zero count leaves the point that was already held, "," rather than the stream's ".".
  EXPECT_EQ(DecimalPoint(box), ",");
}

TEST_F(TovelStreamTest, StorageKeepsTheStreamFormInContents) {
  testing::SitedControl first = testing::MakeControl(false);
  Change(first);
  const Bytes stream = Save(first);
  ComPtr<IStorage> storage = CreateMemoryStorage();
  // The storage form must hold exactly one element, named "Contents", and its bytes must equal the
  // stream form.
  ASSERT_EQ(first.control.As<IPersistStorage>()->Save(storage.Get(), false), S_OK);
  std::vector<StatStg> elements;
  storage->Elements(&elements);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].name, u"Contents");
  ComPtr<IStream> contents;
  ASSERT_EQ(storage->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, contents.Put()), S_OK);
  StatStg stat;
  contents->Stat(&stat);
  Bytes held(stat.size);
  // Reads exactly as many bytes as Stat reports for the sub-stream, so a shorter or longer stream
  // fails this check.
  ASSERT_EQ(ReadExact(contents.Get(), held.data(), static_cast<std::uint32_t>(held.size())), S_OK);
  EXPECT_EQ(held, stream);

  testing::SitedControl second = testing::MakeControl(false);
  ASSERT_EQ(second.control.As<IPersistStorage>()->Load(storage.Get()), S_OK);
  EXPECT_EQ(Save(second), stream);
  // A storage without a "Contents" stream is refused with STG_E_FILENOTFOUND.
  EXPECT_EQ(second.control.As<IPersistStorage>()->Load(CreateMemoryStorage().Get()), STG_E_FILENOTFOUND);
}

// The bag holds every item under its name with its type; objects only when held.
TEST_F(TovelStreamTest, BagHoldsEveryNameWithItsType) {
  testing::SitedControl box = testing::MakeControl(false);
  auto bag = MakeObject<PropertyBag>();
  // Both flags are true. The saved bag is then checked for each name, its type, and the default
  // value in text form.
  ASSERT_EQ(box.control.As<IPersistPropertyBag>()->Save(bag.Get(), true, true), S_OK);
  const struct {
    const char16_t* name;
    VARTYPE type;
    std::string value;
  } expected[] = {
      {u"_Version", VT_I4, "65536"},
      {u"_ExtentX", VT_I4, "2117"},
      {u"_ExtentY", VT_I4, "873"},
      {u"Caption", VT_UNKNOWN, ""},
      {u"Keys", VT_UNKNOWN, ""},
      {u"Spin", VT_UNKNOWN, ""},
      {u"AlignHorizontal", VT_I2, "1"},
      {u"AlignVertical", VT_I2, "0"},
      {u"Appearance", VT_I2, "1"},
      {u"BackColor", VT_I4, "-2147483643"},
      {u"BorderStyle", VT_I2, "1"},
      {u"ClearAction", VT_I2, "0"},
      {u"DecimalPlaces", VT_I2, "0"},
      {u"DecimalPoint", VT_BSTR, "."},
      {u"EditMode", VT_I2, "0"},
      {u"Enabled", VT_I2, "-1"},
      {u"ErrorBeep", VT_I2, "0"},
      {u"ForeColor", VT_I4, "-2147483640"},
      {u"HighlightText", VT_I2, "0"},
      {u"IntegerPlaces", VT_I2, "0"},
      {u"MarginBottom", VT_I2, "1"},
      {u"MarginLeft", VT_I2, "1"},
      {u"MarginRight", VT_I2, "1"},
      {u"MarginTop", VT_I2, "1"},
      {u"MaxValue", VT_R8, "999999999999999"},
      {u"MinusSign", VT_I2, "1"},
      {u"MinValue", VT_R8, "-999999999999999"},
      {u"MousePointer", VT_I2, "0"},
      {u"MoveOnLRKey", VT_I2, "0"},
      {u"NegativeColor", VT_I4, "255"},
      {u"OLEDragMode", VT_I2, "0"},
      {u"OLEDropMode", VT_I2, "0"},
      {u"ReadOnly", VT_I2, "0"},
      {u"ShowContextMenu", VT_I2, "-1"},
      {u"ValueVT", VT_I4, "5"},
      {u"Value", VT_R8, "0"},
      {u"MaxValueVT", VT_I4, "5"},
      {u"MinValueVT", VT_I4, "5"},
  };
  // Names are collected in table order so the bag's own order can be compared with it at the end.
  std::vector<std::u16string> names;
  for (const auto& item : expected) {
    names.emplace_back(item.name);
    const VARIANT* held = bag->Find(item.name);
    ASSERT_NE(held, nullptr) << Utf16ToUtf8(item.name);
    EXPECT_EQ(held->vt, item.type) << Utf16ToUtf8(item.name);
    // Sub-objects are checked only for their VT_UNKNOWN type, since they have no text value to
    // compare.
    if (item.type != VT_UNKNOWN) {
      EXPECT_EQ(Variant(*held).AsUtf8(), item.value) << Utf16ToUtf8(item.name);
    }
  }
  EXPECT_EQ(bag->Names(), names);  // in exchange order; no Font and no MouseIcon without objects
}

}  // namespace
}  // namespace tarvex::tovel
