// Every put pattern of the number box against the recording engine: what the engine receives,
// what the container hears, in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/engine/engine_messages.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/com/picture.h"
#include "platform/com/property_bag.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::Engine;
using testing::TheLog;
using Lines = std::vector<std::string>;

// One put case: a lambda doing the put, the HRESULT it must return, the exact log lines in order,
// and the engine's answer per message, empty when the engine accepts everything.
struct PutCase {
  const char* name;
  std::function<HRESULT(ITovel*)> put;
  HRESULT result;
  Lines log;
  std::map<winmsg::UINT, winmsg::LRESULT> refusals = {};
};

// Wraps the UTF-8 text in a Bstr that owns it for the put and frees it on return. put is a member
// pointer, so one helper serves every string property.
HRESULT PutString(ITovel* c, HRESULT (ITovel::*put)(BSTR), const char* utf8) {
  Bstr text = Bstr::FromUtf8(utf8);
  return (c->*put)(text.Get());
}

class PutPatternTest : public ::testing::TestWithParam<PutCase> {
 protected:
  testing::RecordingEngine engine_;
};

TEST_P(PutPatternTest, SendsAndNotifiesInOrder) {
  const PutCase& c = GetParam();
  testing::SitedControl box = testing::MakeControl();
  // The engine answers are set after the box exists, so they shape only the messages the put
  // sends.
  Engine().answers = c.refusals;
  EXPECT_EQ(c.put(box.control.Get()), c.result);
  // The whole log is compared, so any extra message or notification fails the case. An empty list
  // means the put reached neither the engine nor the container.
  EXPECT_EQ(TheLog().Lines(), c.log);
}

// Short alias for kInvalidPropertyValue, keeping the rows below compact.
constexpr HRESULT k380 = kInvalidPropertyValue;

// Refused rows with an empty log were stopped before any message; refused rows with one line were
// stopped by the engine's answer. Margins travel as pairs: the put reads the pair, then writes it
// back with one half changed. With both defaults at 1, MarginLeft 5 gives 0x10005 (left low, right
// high), and MarginBottom 7 gives 0x70001 (top low, bottom high). Appearance 0x10002 goes out as
// 2, its low bits, and DecimalPoint "," goes out as its character code 44.
const PutCase kCases[] = {
    // Guarded: an equal value does nothing at all.
    {"AlignHNew", [](ITovel* c) { return c->put_AlignHorizontal(2); }, S_OK, {"SETALIGNH 2", "changed 1"}},
    {"AlignHSame", [](ITovel* c) { return c->put_AlignHorizontal(1); }, S_OK, {}},
    {"AlignHRange", [](ITovel* c) { return c->put_AlignHorizontal(3); }, k380, {}},
    {"AlignVNegative", [](ITovel* c) { return c->put_AlignVertical(-1); }, k380, {}},
    {"HighlightNew",
     [](ITovel* c) { return c->put_HighlightText(VARIANT_TRUE); },
     S_OK,
     {"SETHIGHLIGHT -1", "changed 57"}},
    {"HighlightSame", [](ITovel* c) { return c->put_HighlightText(0); }, S_OK, {}},
    {"MarginLeft",
     [](ITovel* c) { return c->put_MarginLeft(5); },
     S_OK,
     {"GETMARGINSLR 0", "SETMARGINSLR 0x10005", "changed 9"}},
    {"MarginBottom",
     [](ITovel* c) { return c->put_MarginBottom(7); },
     S_OK,
     {"GETMARGINSTB 0", "SETMARGINSTB 0x70001", "changed 8"}},
    {"MarginSame", [](ITovel* c) { return c->put_MarginTop(1); }, S_OK, {}},
    {"MarginNegative", [](ITovel* c) { return c->put_MarginRight(-1); }, k380, {}},
    // Colour rule.
    {"BackSystem",
     [](ITovel* c) { return c->put_BackColor(0x80000006u); },
     S_OK,
     {"SETBACKCOLOR 0x80000006", "changed -501"}},
    {"BackSame", [](ITovel* c) { return c->put_BackColor(0x80000005u); }, S_OK, {}},
    {"BackSystem25", [](ITovel* c) { return c->put_BackColor(0x80000019u); }, k380, {}},
    {"BackTooBig", [](ITovel* c) { return c->put_BackColor(0x01000000u); }, k380, {}},
    {"ForeRgb",
     [](ITovel* c) { return c->put_ForeColor(0xFFu); },
     S_OK,
     {"SETFORECOLOR 0xFF", "changed -513"}},
    {"ForeTooBig", [](ITovel* c) { return c->put_ForeColor(0x01000000u); }, k380, {}},
    {"NegativeAnyRgb",
     [](ITovel* c) { return c->put_NegativeColor(0x01000000u); },
     S_OK,
     {"changed 63", "SETNEGCOLOR 0x1000000"}},
    {"NegativeSystem25", [](ITovel* c) { return c->put_NegativeColor(0x80000019u); }, k380, {}},
    // Plain: an equal value still goes to the engine and the container.
    {"AppearanceSame",
     [](ITovel* c) { return c->put_Appearance(1); },
     S_OK,
     {"SETAPPEARANCE 1", "changed -520"}},
    {"AppearanceLowBits",
     [](ITovel* c) { return c->put_Appearance(0x10002); },
     S_OK,
     {"SETAPPEARANCE 2", "changed -520"}},
    {"AppearanceRange", [](ITovel* c) { return c->put_Appearance(3); }, k380, {}},
    {"BorderRange", [](ITovel* c) { return c->put_BorderStyle(2); }, k380, {}},
    {"ClearAction",
     [](ITovel* c) { return c->put_ClearAction(1); },
     S_OK,
     {"SETCLEARACTION 1", "changed 52"}},
    {"ContextMenu",
     [](ITovel* c) { return c->put_ShowContextMenu(0); },
     S_OK,
     {"SETCONTEXTMENU 0", "changed 16"}},
    {"EditModeInsertFixed",
     [](ITovel* c) { return c->put_EditMode(2); },
     S_OK,
     {"SETMODETOGGLE 1", "SETINSERT 1", "SETMODETOGGLE 0", "changed 4"}},
    {"EditModeRange", [](ITovel* c) { return c->put_EditMode(4); }, k380, {}},
    {"MousePointer15",
     [](ITovel* c) { return c->put_MousePointer(15); },
     S_OK,
     {"SETMOUSEPOINTER 15", "changed -521"}},
    {"MousePointer99",
     [](ITovel* c) { return c->put_MousePointer(99); },
     S_OK,
     {"SETMOUSEPOINTER 99", "changed -521"}},
    {"MousePointer16", [](ITovel* c) { return c->put_MousePointer(16); }, k380, {}},
    {"MoveOnLRKey",
     [](ITovel* c) { return c->put_MoveOnLRKey(3); },
     S_OK,
     {"SETMOVEONLRKEY 3", "changed 12"}},
    {"MoveOnLRKeyRange", [](ITovel* c) { return c->put_MoveOnLRKey(4); }, k380, {}},
    // The change step sends the beep setting, the change reaction sends it again.
    {"ErrorBeep",
     [](ITovel* c) { return c->put_ErrorBeep(VARIANT_TRUE); },
     S_OK,
     {"SETERRORBEEP 1", "changed 6", "SETERRORBEEP 1"}},
    {"ReadOnlyIsPosted", [](ITovel* c) { return c->put_ReadOnly(VARIANT_TRUE); }, S_OK, {"changed 15"}},
    // Engine first.
    {"DecimalPlaces",
     [](ITovel* c) { return c->put_DecimalPlaces(2); },
     S_OK,
     {"SETDECPLACES 2", "changed 55"}},
    {"DecimalPlacesSame", [](ITovel* c) { return c->put_DecimalPlaces(0); }, S_OK, {"SETDECPLACES 0"}},
    {"DecimalPlacesRefused",
     [](ITovel* c) { return c->put_DecimalPlaces(2); },
     k380,
     {"SETDECPLACES 2"},
     {{engine::ENGM_SETDECPLACES, engine::ENGE_BADSETTING}}},
    {"IntegerPlacesEmptiesBox",
     [](ITovel* c) { return c->put_IntegerPlaces(5); },
     S_OK,
     {"SETINTPLACES 5", "SETVALUE Null", "changed 0", "changed 59"}},
    {"IntegerPlacesSame", [](ITovel* c) { return c->put_IntegerPlaces(0); }, S_OK, {"SETINTPLACES 0"}},
    {"DecimalPointComma",
     [](ITovel* c) { return PutString(c, &ITovel::put_DecimalPoint, ","); },
     S_OK,
     {"SETDECIMALPOINT 44", "changed 56"}},
    {"DecimalPointSame", [](ITovel* c) { return PutString(c, &ITovel::put_DecimalPoint, "."); }, S_OK, {}},
    {"DecimalPointEmpty", [](ITovel* c) { return PutString(c, &ITovel::put_DecimalPoint, ""); }, k380, {}},
    {"DecimalPointTwo", [](ITovel* c) { return PutString(c, &ITovel::put_DecimalPoint, ".."); }, k380, {}},
    {"DecimalPointDoubleByte",
     [](ITovel* c) { return PutString(c, &ITovel::put_DecimalPoint, "．"); },
     k380,
     {}},
    {"DecimalPointRefused",
     [](ITovel* c) { return PutString(c, &ITovel::put_DecimalPoint, ","); },
     k380,
     {"SETDECIMALPOINT 44"},
     {{engine::ENGM_SETDECIMALPOINT, engine::ENGE_BADSETTING}}},
    {"MinusSign", [](ITovel* c) { return c->put_MinusSign(2); }, S_OK, {"SETMINUSSIGN 2", "changed 61"}},
    {"MinusSignRange", [](ITovel* c) { return c->put_MinusSign(3); }, k380, {}},
    {"MinusSignRefused",
     [](ITovel* c) { return c->put_MinusSign(0); },
     k380,
     {"SETMINUSSIGN 0"},
     {{engine::ENGM_SETMINUSSIGN, engine::ENGE_BADSETTING}}},
    {"MinValue",
     [](ITovel* c) { return c->put_MinValue(Variant(5.0)); },
     S_OK,
     {"SETMIN R8:5", "GETMIN", "changed 62"}},
    {"MaxValueRefused",
     [](ITovel* c) { return c->put_MaxValue(Variant(5.0)); },
     k380,
     {"SETMAX R8:5"},
     {{engine::ENGM_SETMAX, engine::ENGE_OUTOFRANGE}}},
    {"ValueDouble",
     [](ITovel* c) { return c->put_Value(Variant(12.5)); },
     S_OK,
     {"SETVALUE R8:12.5", "changed 0"}},
    {"ValueShort",
     [](ITovel* c) { return c->put_Value(Variant(std::int16_t{7})); },
     S_OK,
     {"SETVALUE I2:7", "changed 0"}},
    {"ValueRefused",
     [](ITovel* c) { return c->put_Value(Variant(150.0)); },
     k380,
     {"SETVALUE R8:150"},
     {{engine::ENGM_SETVALUE, engine::ENGE_OUTOFRANGE}}},
    {"TextStoresNothing",
     [](ITovel* c) { return PutString(c, &ITovel::put_Text, "123"); },
     S_OK,
     {"SETTEXT \"123\""}},
    {"TextRefused",
     [](ITovel* c) { return PutString(c, &ITovel::put_Text, "x"); },
     k380,
     {"SETTEXT \"x\""},
     {{engine::ENGM_SETTEXT, engine::ENGE_NOTANUMBER}}},
    {"SelStart", [](ITovel* c) { return c->put_SelStart(3); }, S_OK, {"SETSELSTART 3"}},
    {"SelStartRange", [](ITovel* c) { return c->put_SelStart(65536); }, k380, {}},
    {"SelLengthRefused",
     [](ITovel* c) { return c->put_SelLength(2); },
     k380,
     {"SETSELLENGTH 2"},
     {{engine::ENGM_SETSELLENGTH, 1}}},
    {"VersionIsReadOnly",
     [](ITovel* c) { return PutString(c, &ITovel::put_Version, "1"); },
     kSetNotSupported,
     {}},
};

// Names each instantiation after its row, so a failure reads as, for example,
// Puts/PutPatternTest.MarginLeft.
INSTANTIATE_TEST_SUITE_P(Puts, PutPatternTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

class TovelPropertyTest : public ::testing::Test {
 protected:
  testing::RecordingEngine engine_;
};

TEST_F(TovelPropertyTest, RefusedPutsLeaveTheStoredValue) {
  testing::SitedControl box = testing::MakeControl();
  Engine().answers = {{engine::ENGM_SETMINUSSIGN, engine::ENGE_BADSETTING}};
  // When the engine refuses a put, the call returns kInvalidPropertyValue, the stored minus sign
  // stays 1 and the box stays clean.
  EXPECT_EQ(box.control->put_MinusSign(0), kInvalidPropertyValue);
  std::int32_t sign = 0;
  box.control->get_MinusSign(&sign);
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);

  // A colour refused by the box's own check leaves the default back colour in place.
  EXPECT_EQ(box.control->put_BackColor(0x01000000u), kInvalidPropertyValue);
  OLE_COLOR back = 0;
  box.control->get_BackColor(&back);
  EXPECT_EQ(back, 0x80000005u);
}

TEST_F(TovelPropertyTest, DesignTimeRefusesRunTimeOnlyMembers) {
  // MakeControl(true, false) is the design-time form this test relies on. Run-time-only members,
  // put_SelLength included, are refused with kGetNotSupported, and the empty log shows that none
  // of them reached the engine.
  testing::SitedControl box = testing::MakeControl(true, false);
  std::int32_t start = 0;
  BSTR text = nullptr;
  EXPECT_EQ(box.control->get_SelStart(&start), kGetNotSupported);
  EXPECT_EQ(box.control->put_SelLength(1), kGetNotSupported);
  EXPECT_EQ(box.control->get_SelText(&text), kGetNotSupported);
  EXPECT_EQ(box.control->get_CurrentPosition(&start), kGetNotSupported);
  Variant bound;
  EXPECT_EQ(box.control->get_DataBind(&bound), kGetNotSupported);
  EXPECT_TRUE(TheLog().Lines().empty());
  // An empty box reads "(Null)" at design time.
  Engine().value = Variant::Null();
  Variant value;
  ASSERT_EQ(box.control->get_Value(&value), S_OK);
  EXPECT_EQ(value.AsUtf8(), "(Null)");
}

TEST_F(TovelPropertyTest, ReadOnlyMembersHaveNoPutThroughLateBinding) {
  testing::SitedControl box = testing::MakeControl();
  // Late-bound puts to members without a put answer DISP_E_MEMBERNOTFOUND. Version does have a
  // put, and that put answers kSetNotSupported instead.
  for (DISPID id : std::initializer_list<DISPID>{kDispEditModeStatus, DISPID_HWND, kDispCurrentPosition,
                                                 kDispDecimal, kDispInteger, kDispValueIsNull}) {
    EXPECT_EQ(DispatchPut(box.control.Get(), id, Variant(std::int32_t{1})), DISP_E_MEMBERNOTFOUND) << id;
  }
  Variant version;
  ASSERT_EQ(DispatchGet(box.control.Get(), kDispVersion, &version), S_OK);
  EXPECT_EQ(version.AsUtf8(), "7.0.0.11");
  EXPECT_EQ(DispatchPut(box.control.Get(), kDispVersion, Variant::Utf8("1")), kSetNotSupported);
}

TEST_F(TovelPropertyTest, LateBoundValueTextAndBackColor) {
  testing::SitedControl box = testing::MakeControl();
  // Value takes both a double and a 16-bit integer, each logged with its type. The empty Text put
  // sends SETTEXT but notifies nothing, and BackColor is accepted when given as a VT_I4.
  ASSERT_EQ(DispatchPut(box.control.Get(), DISPID_VALUE, Variant(1234.0)), S_OK);
  ASSERT_EQ(DispatchPut(box.control.Get(), DISPID_VALUE, Variant(std::int16_t{12})), S_OK);
  ASSERT_EQ(DispatchPut(box.control.Get(), kDispText, Variant::Utf8("")), S_OK);
  ASSERT_EQ(DispatchPut(box.control.Get(), DISPID_BACKCOLOR, Variant(std::int32_t{0xC0FFC0})), S_OK);
  EXPECT_EQ(TheLog().Lines(), (Lines{"SETVALUE R8:1234", "changed 0", "SETVALUE I2:12", "changed 0",
                                     "SETTEXT \"\"", "SETBACKCOLOR 0xC0FFC0", "changed -501"}));
  Variant value;
  ASSERT_EQ(DispatchGet(box.control.Get(), DISPID_VALUE, &value), S_OK);
  EXPECT_TRUE(value.IsNull());  // the engine emptied the box; run time reads Null
  // A 35-character text in the engine comes back as 29 characters through late binding.
  Engine().text = "12345678901234567890123456789012345";
  Variant text;
  ASSERT_EQ(DispatchGet(box.control.Get(), kDispText, &text), S_OK);
  EXPECT_EQ(text.AsUtf8().size(), 29u);
}

TEST_F(TovelPropertyTest, WithoutAWindowPutsStoreAndEngineFirstPutsSucceed) {
  testing::SitedControl box = testing::MakeControl(false);
  // The puts succeed and notify the container, yet the log holds no engine message at all, only
  // the four changes.
  EXPECT_EQ(box.control->put_MinValue(Variant(5.0)), S_OK);
  Variant minimum;
  box.control->get_MinValue(&minimum);
  EXPECT_EQ(minimum.AsDouble(), -999999999999999.0);  // nothing answered the read-back
  EXPECT_EQ(box.control->put_DecimalPlaces(2), S_OK);
  EXPECT_EQ(box.control->put_Value(Variant(3.0)), S_OK);
  EXPECT_EQ(box.control->put_MinusSign(2), S_OK);
  EXPECT_EQ(TheLog().Lines(), (Lines{"changed 62", "changed 55", "changed 0", "changed 61"}));
  // Without a window, Text reads as an empty string and the edit mode status as 1.
  BSTR text = nullptr;
  ASSERT_EQ(box.control->get_Text(&text), S_OK);
  EXPECT_EQ(SysStringLen(text), 0u);
  SysFreeString(text);
  std::int32_t status = 0;
  box.control->get_EditModeStatus(&status);
  EXPECT_EQ(status, 1);
}

TEST_F(TovelPropertyTest, CreationPushHandsOverEveryValueAndLeavesTheBoxClean) {
  testing::SitedControl box = testing::MakeControl(false);
  // Spin settings come from the engine's spin property map. The delay 0x12345 shows in the push as
  // 9029, which is 0x2345, its low 16 bits.
  testing::SpinProperties()[engine::DISPID_SPIN_VISIBLE] = 2;
  testing::SpinProperties()[engine::DISPID_SPIN_ENABLED] = 1;
  testing::SpinProperties()[engine::DISPID_SPIN_DELAY] = 0x12345;
  box.control->put_DecimalPlaces(2);
  // DecimalPlaces 2 is put before activation and the log then cleared, so the push below must
  // carry the stored 2 on its own.
  TheLog().Clear();
  auto ole = box.control.As<control::IOleObject>();
  ASSERT_EQ(ole->DoVerb(control::OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, winmsg::kNoWindow, nullptr),
            S_OK);
  EXPECT_TRUE(Engine().hostedTag);
  // The full push in order: look and colours, each margin pair written twice, mode and pointer
  // settings, the spin, the number format, then the minimum, the maximum and, last, the value.
  EXPECT_EQ(TheLog().Lines(), (Lines{
                                  "SETAPPEARANCE 1",
                                  "SETBORDER 1",
                                  "SETALIGNH 1",
                                  "SETALIGNV 0",
                                  "SETFORECOLOR 0x80000008",
                                  "SETBACKCOLOR 0x80000005",
                                  "GETMARGINSLR 0",
                                  "SETMARGINSLR 0x10001",
                                  "GETMARGINSLR 0",
                                  "SETMARGINSLR 0x10001",
                                  "GETMARGINSTB 0",
                                  "SETMARGINSTB 0x10001",
                                  "GETMARGINSTB 0",
                                  "SETMARGINSTB 0x10001",
                                  "caption enabled -1",
                                  "SETUSERMODE -1",
                                  "SETMODETOGGLE 1",
                                  "SETINSERT 1",
                                  "SETMODETOGGLE 1",
                                  "SETMOUSEPOINTER 0",
                                  "EM_SETREADONLY 0",
                                  "SETCONTEXTMENU -1",
                                  "SETSPINENABLED 1",
                                  "SETSPINDELAY 9029",
                                  "SETSPININCREMENT 0",
                                  "SETSPINWRAP 0",
                                  "SETSPINKEYS 0",
                                  "SETSPINLAYOUT 1",
                                  "SETSPINSHOW 1",
                                  "SETCLEARACTION 0",
                                  "SETMINUSSIGN 1",
                                  "SETERRORBEEP 0",
                                  "SETOPTION 0",
                                  "SETMOVEONLRKEY 0",
                                  "SETNEGCOLOR 0xFF",
                                  "SETINTPLACES 0",
                                  "SETDECPLACES 2",
                                  "SETDECIMALPOINT 46",
                                  "SETHIGHLIGHT 0",
                                  "SETMIN R8:-999999999999999",
                                  "SETMAX R8:999999999999999",
                                  "SETVALUE R8:0",
                              }));
  // Handing the values over does not dirty the box.
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
}

TEST_F(TovelPropertyTest, EnabledOffDeactivatesThenRepaintsCaptionAndSpin) {
  testing::SitedControl box = testing::MakeControl();
  testing::SpinProperties()[engine::DISPID_SPIN_ENABLED] = 1;
  // Disabling the box disables its window, tells the container, drops UI activation, then repaints
  // the caption and non-client area and disables the spin, in that order.
  ASSERT_EQ(box.control->put_Enabled(0), S_OK);
  EXPECT_FALSE(winmsg::IsWindowEnabled(box.window));
  EXPECT_EQ(TheLog().Lines(), (Lines{"WM_ENABLE 0", "changed -514", "ui deactivate", "caption enabled 0",
                                     "WM_NCPAINT 1", "SETSPINENABLED 0"}));
}

TEST_F(TovelPropertyTest, SubObjectChangeReachesTheContainerWithoutDirtying) {
  testing::SitedControl box = testing::MakeControl();
  ComPtr<engine::ICaptionDisp> caption;
  ASSERT_EQ(box.control->get_Caption(caption.Put()), S_OK);
  auto container = caption.As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  // The control has attached a notify sink to its caption; the test finds it through the caption's
  // connection point and fires a change as the caption itself would.
  ASSERT_EQ(container->FindConnectionPoint(IPropertyNotifySink::kIid, point.Put()), S_OK);
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.Put()), S_OK);
  CONNECTDATA data;
  std::uint32_t fetched = 0;
  ASSERT_EQ(connections->Next(1, &data, &fetched), S_OK);
  ComPtr<IPropertyNotifySink> sink;
  data.pUnk->QueryInterface(IPropertyNotifySink::kIid, sink.PutVoid());
  // Next hands out an AddRef'd pointer, released here; sink keeps its own reference from
  // QueryInterface.
  data.pUnk->Release();
  sink->OnChanged(engine::DISPID_CAPTION_TEXT);
  // The control forwards the caption change to the container under DISPID 1000, repaints the
  // caption and reports that its control info changed, while the box stays clean.
  EXPECT_EQ(TheLog().Lines(), (Lines{"changed 1000", "caption enabled -1", "control info changed"}));
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
}

TEST_F(TovelPropertyTest, MouseIconTakesIconsOnlyAndNotifiesWithoutDirtying) {
  testing::SitedControl box = testing::MakeControl();
  box.control->put_MousePointer(99);
  // Saving with clear-dirty makes the box clean, so the final IsDirty check shows that the icon
  // put itself does not dirty it.
  box.control.As<IPersistPropertyBag>()->Save(MakeObject<PropertyBag>().Get(), true, true);  // clean
  TheLog().Clear();
  PictDesc bitmap;
  bitmap.type = PICTYPE_BITMAP;
  auto picture = CreatePicture(bitmap).As<IPictureDisp>();
  // A bitmap is refused, and the error object carries the control's source and the invalid-value
  // text. The log shows the mouse pointer sent again and the change notified even so.
  EXPECT_EQ(box.control->putref_MouseIcon(picture.Get()), kInvalidPropertyValue);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  Bstr source, description;
  info->GetSource(source.Put());
  info->GetDescription(description.Put());
  EXPECT_EQ(source.Utf8(), "Kelm.Tovel7.7");
  EXPECT_EQ(description.Utf8(), "ﾌﾟﾛﾊﾟﾃｨの値が不正です。");
  EXPECT_EQ(TheLog().Lines(), (Lines{"SETMOUSEPOINTER 99", "changed -522"}));  // the old icon stays: none

  TheLog().Clear();
  PictDesc icon;
  icon.type = PICTYPE_ICON;
  auto iconPicture = CreatePicture(icon).As<IPictureDisp>();
  EXPECT_EQ(box.control->putref_MouseIcon(iconPicture.Get()), S_OK);
  ASSERT_EQ(TheLog().Lines().size(), 3u);
  // rfind with position 0 matches only at the start, so this checks that the second line begins
  // with SETMOUSEICON. The rest of that line and the first line are not compared.
  EXPECT_EQ(TheLog().Lines()[1].rfind("SETMOUSEICON", 0), 0u);
  EXPECT_EQ(TheLog().Lines()[2], "changed -522");
  ComPtr<IPictureDisp> held;
  box.control->get_MouseIcon(held.Put());
  EXPECT_EQ(held.Get(), iconPicture.Get());  // putref keeps the object itself
  EXPECT_EQ(box.control.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
}

TEST_F(TovelPropertyTest, ObjectSafety) {
  testing::SitedControl box = testing::MakeControl();
  auto safety = box.control.As<control::IObjectSafety>();
  // Preset to 9 so that each write by the calls below is visible.
  std::uint32_t supported = 9, enabled = 9;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IDispatch::kIid, nullptr, &enabled), E_POINTER);
  // For IDispatch, mask 1 with enabled 3 succeeds, and enabled then reads back 1, not 3, with 1 as
  // the only supported option.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IDispatch::kIid, 1, 3), S_OK);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IDispatch::kIid, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, 1u);
  EXPECT_EQ(enabled, 1u);
  // For IPersistPropertyBag, Get answers E_NOINTERFACE yet writes 0 to supported, and Set accepts
  // enabled 2 but refuses 3 with E_FAIL. IPersistStreamInit is refused outright.
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IPersistPropertyBag::kIid, &supported, &enabled),
            E_NOINTERFACE);
  EXPECT_EQ(supported, 0u);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IPersistPropertyBag::kIid, 3, 2), S_OK);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IPersistPropertyBag::kIid, 3, 3), E_FAIL);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IPersistStreamInit::kIid, 3, 2), E_NOINTERFACE);
}

}  // namespace
}  // namespace tarvex::tovel
