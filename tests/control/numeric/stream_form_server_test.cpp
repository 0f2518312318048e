// The stream form of a box served by libqelt60.so with the real engine behind it, byte for byte:
// the fixtures below are written out item by item from the layout (docs/qelt60.md) and from the
// stream forms of the stock font and picture (docs/com.md) and of Caption, Spin and Key
// (docs/engine.md).
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "control/engine/sub_objects.h"
#include "control/numeric/ole_control.h"
#include "control/numeric/tovel.h"
#include "platform/com/class_factory.h"
#include "platform/com/font.h"
#include "platform/com/persist.h"
#include "platform/com/picture.h"
#include "platform/com/storage.h"
#include "platform/com/stream.h"
#include "tests/control/numeric/server_fixture.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using Bytes = std::vector<std::uint8_t>;

// Hexadecimal bytes, blanks between them ignored.
Bytes Hex(std::initializer_list<const char*> items) {
  Bytes out;
  for (const char* item : items) {
    std::istringstream in(item);
    std::string pair;
    while (in >> pair) out.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  return out;
}

// Class identifiers in their 16-byte stream form.
const char* const kCaptionClass = "21 4C 1E 6B 5D 3A 0B 4F 9C 7E 2D 8A 41 F0 C7 01";
const char* const kSpinClass = "22 4C 1E 6B 5D 3A 0B 4F 9C 7E 2D 8A 41 F0 C7 01";
const char* const kKeyClass = "23 4C 1E 6B 5D 3A 0B 4F 9C 7E 2D 8A 41 F0 C7 01";
const char* const kFontClass = "03 52 E3 0B 91 8F CE 11 9D E3 00 AA 00 4B B8 51";
const char* const kPictureClass = "04 52 E3 0B 91 8F CE 11 9D E3 00 AA 00 4B B8 51";
const char* const kNoObject = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// A new box (no ambient font from the site).
const Bytes kDefaults = Hex({
    "00 00 01 00",  // _Version 65536
    "45 08 00 00",  // _ExtentX 2117 (80 pixels)
    "69 03 00 00",  // _ExtentY 873 (33 pixels)
    kCaptionClass,
    "01 00 0B 00",  // Caption: version 1, 11 properties
    "00 00 02 00",  //   AlignHorizontal 0, AlignVertical 2
    "0F 00 00 80",
    kNoObject,            //   BackColor, Font none
    "00 00 12 00 00 80",  //   Font3D 0, ForeColor
    "00 00 3C 00 02 00",  //   Position 0, Size 60, Spacing 2
    "00 00 00 00 00 00",  //   Text "", WordWrap false
    kNoObject,            // Font: none
    kKeyClass,
    "01 00 08 00",  // Key: version 1, 8 lists, each ""
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
    kNoObject,  // MouseIcon: none
    kSpinClass,
    "01 00 07 00",              // Spin: version 1, 7 properties
    "64 00 00 00 FF FF 01 00",  //   Delay 100, Enabled, Increment 1
    "00 00 00 00 00 00 00 00",  //   Position, Visible, Wrap, SpinKeys
    "01 00 00 00 01 00",        // AlignHorizontal 1, AlignVertical 0, Appearance 1
    "05 00 00 80",              // BackColor: window background
    "01 00 00 00 00 00",        // BorderStyle 1, ClearAction 0, DecimalPlaces 0
    "04 00 00 00 2E 00 00 00",  // DecimalPoint "." and its terminator
    "00 00 FF FF 00 00",        // EditMode 0, Enabled, ErrorBeep 0
    "08 00 00 80",              // ForeColor: window text
    "00 00 00 00",              // HighlightText 0, IntegerPlaces 0
    "01 00 01 00 01 00 01 00",  // margins
    "F8 FF 33 26 F5 6B 0C 43",  // MaxValue 999999999999999
    "01 00",                    // MinusSign 1
    "F8 FF 33 26 F5 6B 0C C3",  // MinValue -999999999999999
    "00 00 00 00",              // MousePointer 0, MoveOnLRKey 0
    "FF 00 00 00",              // NegativeColor red
    "00 00 00 00 00 00 FF FF",  // OLEDragMode, OLEDropMode, ReadOnly, ShowContextMenu
    "05 00 00 00",              // ValueVT VT_R8
    "00 00 00 00 00 00 00 00",  // Value 0.0
    "05 00 00 00 05 00 00 00",  // MaxValueVT, MinValueVT
});

// A box with a value in every kind of item changed.
const Bytes kChanged = Hex({
    "00 00 00 00",  // _Version 0: read back without a test
    "88 13 00 00",  // _ExtentX 5000
    "E8 03 00 00",  // _ExtentY 1000
    kCaptionClass,
    "01 00 0B 00 00 00 02 00 0F 00 00 80",
    kNoObject,
    "00 00 12 00 00 80 00 00 3C 00 02 00",
    "04 00 00 00 58 53 A1 4F",  //   Text "単価"
    "00 00",
    kFontClass,
    "01 00 80 00 BC 02 00 09",  // font: version 1, Shift-JIS, weight 700, no flags, 9 characters
    "C0 D4 01 00 00 00 00 00",  //   12 points
    "49 00 50 00 41 00 47 00 6F 00 74 00 68 00 69 00 63 00",  // "IPAGothic"
    kKeyClass,
    "01 00 08 00 00 00 00 00",
    "0A 00 00 00 45 00 6E 00 74 00 65 00 72 00",  // NextCtrl "Enter"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
    kPictureClass,
    "01 00 03 00 4F 03 00 00 4F 03 00 00",  // picture: version 1, an icon of 847 x 847
    "06 00 00 00 00 00 01 00 01 00",        //   its 6-byte file
    kSpinClass,
    "01 00 07 00 64 00 00 00 FF FF 01 00 00 00",
    "01 00",  //   Visible always
    "00 00 00 00",
    "02 00 00 00 01 00 05 00 00 80 01 00 00 00 02 00",  // AlignHorizontal 2 ... DecimalPlaces 2
    "04 00 00 00 2C 00 00 00",                          // DecimalPoint ","
    "00 00 FF FF 00 00 08 00 00 80 00 00 00 00 01 00 01 00 01 00 01 00",
    "00 00 00 00 00 00 59 40",  // MaxValue 100
    "01 00",
    "FB FF 00 00 00 00 00 00",  // MinValue: a short -5 in the low bytes
    "00 00 00 00 FF 00 00 00 00 00 00 00 00 00 FF FF",
    "01 00 00 00",              // ValueVT VT_NULL
    "00 00 00 00 00 00 00 00",  // Value: no data
    "05 00 00 00",              // MaxValueVT VT_R8
    "02 00 00 00",              // MinValueVT VT_I2
});

class TovelStreamFormTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_EQ(RegisterServer(server_), S_OK);
  }
  ComPtr<ITovel> NewBox() {
    ComPtr<ITovel> box;
    EXPECT_EQ(CoCreateInstance(CLSID_kzTovel, nullptr, CLSCTX_INPROC_SERVER, ITovel::kIid, box.PutVoid()),
              S_OK);
    return box;
  }
  static Bytes Save(ITovel* box) {
    auto stream = CreateMemoryStream();
    EXPECT_EQ(ComPtr<ITovel>(box).As<IPersistStreamInit>()->Save(stream.Get(), true), S_OK);
    return stream->Bytes();
  }
  static HRESULT Load(ITovel* box, const Bytes& bytes) {
    auto stream = CreateMemoryStream(bytes);
    return ComPtr<ITovel>(box).As<IPersistStreamInit>()->Load(stream.Get());
  }
};

// The defaults step runs when the site is set; without ambient properties the box has no font.
class PlainSite final : public Implements<control::IOleClientSite> {
 public:
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(bool) override { return S_OK; }
};

TEST_F(TovelStreamFormTest, NewBoxSavesTheDefaultsByteForByte) {
  ComPtr<ITovel> box = NewBox();
  box.As<control::IOleObject>()->SetClientSite(MakeObject<PlainSite>().Get());
  EXPECT_EQ(Save(box.Get()), kDefaults);
}

Variant Get(IUnknown* object, DISPID id) {
  ComPtr<IDispatch> dispatch;
  object->QueryInterface(IDispatch::kIid, dispatch.PutVoid());
  Variant out;
  EXPECT_EQ(DispatchGet(dispatch.Get(), id, &out), S_OK) << id;
  return out;
}

TEST_F(TovelStreamFormTest, ChangedValuesLoadAndSaveByteForByte) {
  ComPtr<ITovel> box = NewBox();
  box.As<control::IOleObject>()->SetClientSite(MakeObject<PlainSite>().Get());
  ASSERT_EQ(Load(box.Get(), kChanged), S_OK);
  EXPECT_EQ(Save(box.Get()), kChanged);

  EXPECT_EQ(Get(box.Get(), kDispAlignHorizontal).AsInt(), 2);
  EXPECT_EQ(Get(box.Get(), kDispDecimalPoint).AsUtf8(), ",");
  Variant maximum = Get(box.Get(), kDispMaxValue);
  EXPECT_EQ(maximum.Type(), VT_R8);
  EXPECT_EQ(maximum.dblVal, 100.0);
  Variant minimum = Get(box.Get(), kDispMinValue);
  EXPECT_EQ(minimum.Type(), VT_I2);
  EXPECT_EQ(minimum.iVal, -5);
  EXPECT_EQ(Get(box.Get(), DISPID_VALUE).Type(), VT_NULL);
  EXPECT_EQ(Get(Get(box.Get(), kDispCaption).punkVal, 0).AsUtf8(), "単価");
  EXPECT_EQ(Get(Get(box.Get(), kDispSpin).punkVal, 0).AsInt(), 1);
  EXPECT_EQ(Get(Get(box.Get(), kDispKey).punkVal, 2).AsUtf8(), "Enter");
  ComPtr<IFontDisp> font;
  ASSERT_EQ(box->get_Font(font.Put()), S_OK);
  const FontDesc described = DescribeFont(font.As<IFont>().Get());
  EXPECT_EQ(described.name, u"IPAGothic");
  EXPECT_EQ(described.size.int64, 120000);
  EXPECT_EQ(described.weight, 700);
  ComPtr<IPictureDisp> icon;
  ASSERT_EQ(box->get_MouseIcon(icon.Put()), S_OK);
  EXPECT_EQ(Get(icon.Get(), DISPID_PICT_TYPE).AsInt(), PICTYPE_ICON);
}

// Within a storage the same bytes are the sub-stream "Contents".
TEST_F(TovelStreamFormTest, StorageHoldsTheFormAsContents) {
  ComPtr<ITovel> box = NewBox();
  box.As<control::IOleObject>()->SetClientSite(MakeObject<PlainSite>().Get());
  ASSERT_EQ(Load(box.Get(), kChanged), S_OK);
  ComPtr<IStorage> storage = CreateMemoryStorage();
  ASSERT_EQ(box.As<IPersistStorage>()->Save(storage.Get(), false), S_OK);
  ComPtr<IStream> contents;
  ASSERT_EQ(storage->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, contents.Put()), S_OK);
  StatStg stat;
  contents->Stat(&stat);
  EXPECT_EQ(stat.size, kChanged.size());
  Bytes held(kChanged.size());
  ASSERT_EQ(ReadExact(contents.Get(), held.data(), static_cast<std::uint32_t>(held.size())), S_OK);
  EXPECT_EQ(held, kChanged);

  ComPtr<ITovel> second = NewBox();
  second.As<control::IOleObject>()->SetClientSite(MakeObject<PlainSite>().Get());
  ASSERT_EQ(second.As<IPersistStorage>()->Load(storage.Get()), S_OK);
  EXPECT_EQ(Save(second.Get()), kChanged);
}

// Every cut of the changed form, also inside the sub-objects' own data, is refused and the box
// keeps its defaults.
TEST_F(TovelStreamFormTest, EveryTruncationLeavesTheDefaults) {
  ComPtr<ITovel> box = NewBox();
  box.As<control::IOleObject>()->SetClientSite(MakeObject<PlainSite>().Get());
  for (std::size_t size = 0; size < kChanged.size(); ++size) {
    EXPECT_TRUE(Failed(Load(box.Get(), Bytes(kChanged.begin(), kChanged.begin() + static_cast<long>(size)))))
        << size;
    ASSERT_EQ(Save(box.Get()), kDefaults) << size;
  }
}

}  // namespace
}  // namespace tarvex::tovel
