/*
 * Exercises the caption, spin and key sub-objects through their COM interfaces, inside an engine
 * session whose registry is redirected to a file in a fresh temporary directory. Objects are made
 * with CoCreateInstance and read or written through dispatch ids. Copy round-trips an object
 * through its persisted stream form to check that every property survives. The tests cover checked
 * puts and change notices, damaged stream forms, key lookup, caption layout, painting and
 * mnemonics, and the server's unload, register and unregister entries. The last test writes and
 * reads each property table's initial form without a session.
 */
#include "control/engine/sub_objects.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "control/engine/sub_object_forms.h"
#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/persist.h"
#include "platform/com/registry.h"
#include "platform/winmsg/paint.h"
#include "tests/control/engine/engine_library.h"

namespace tarvex::engine {
namespace {

using namespace com;

// Counts the property changes an object reports.
class ChangeCounter final : public Implements<IPropertyNotifySink> {
 public:
  // Records each reported DISPID in order, so a test can compare the whole sequence.
  HRESULT OnChanged(DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  // Allows every edit request.
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  std::vector<DISPID> changed;
};

class SubObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in the buffer in place, so pattern names the created directory
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "engine_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Registry reads and writes go to this file, which keeps register and unregister inside the
    // test's directory.
    SetRegistryPath(root_ / "registry.txt");
    ASSERT_TRUE(session_.Ok());
  }
  void TearDown() override {
    // The registry path is reset before its directory is removed. The error_code overload keeps a
    // failed removal from throwing.
    ResetRegistryPath();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  template <class I>
  ComPtr<I> Create(const CLSID& clsid) {
    ComPtr<I> object;
    // A failed creation is recorded as a test failure and returns an empty pointer, which callers
    // check where it matters.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, I::kIid, object.PutVoid()), S_OK);
    return object;
  }

  static Variant Get(IDispatch* object, DISPID id) {
    Variant v;
    EXPECT_EQ(DispatchGet(object, id, &v), S_OK);
    return v;
  }

  // The object saved with its class and loaded again as a new object.
  template <class I>
  static ComPtr<I> Copy(IUnknown* object) {
    // OleSaveToStream writes the class id ahead of the object's data, which lets OleLoadFromStream
    // create a new object of the same class.
    ComPtr<IPersistStream> persist;
    EXPECT_EQ(object->QueryInterface(IPersistStream::kIid, persist.PutVoid()), S_OK);
    auto stream = CreateMemoryStream();
    EXPECT_EQ(OleSaveToStream(persist.Get(), stream.Get()), S_OK);
    // Saving leaves the position at the end, so the stream is rewound before loading.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    ComPtr<I> copy;
    EXPECT_EQ(OleLoadFromStream(stream.Get(), I::kIid, copy.PutVoid()), S_OK);
    return copy;
  }

  std::filesystem::path root_;
  testing::EngineSession session_;
};

TEST_F(SubObjectTest, PutsAreCheckedAndReportedOnlyWhenTheValueChanges) {
  auto spin = Create<ISpin>(CLSID_Spin);
  ASSERT_TRUE(spin);
  EXPECT_EQ(Get(spin.Get(), DISPID_SPIN_INCREMENT).AsInt(), 1);
  EXPECT_EQ(Get(spin.Get(), DISPID_SPIN_ENABLED).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Get(spin.Get(), DISPID_SPIN_VISIBLE).AsInt(), 0);

  auto counter = MakeObject<ChangeCounter>();
  std::uint32_t cookie = 0;
  ASSERT_EQ(Advise(spin.Get(), counter.Get(), IPropertyNotifySink::kIid, &cookie), S_OK);
  // Putting the same increment twice reports one change. Refused puts report nothing and keep the
  // old value, so Visible still reads 0.
  EXPECT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_INCREMENT, Variant(std::int32_t{5})), S_OK);
  EXPECT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_INCREMENT, Variant(std::int32_t{5})), S_OK);  // same again
  EXPECT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_VISIBLE, Variant(std::int16_t{3})),
            CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_DELAY, Variant(std::int32_t{-1})),
            CTL_E_INVALIDPROPERTYVALUE);
  // Any nonzero value is taken as true and read back as VARIANT_TRUE.
  EXPECT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_WRAP, Variant(std::int16_t{7})), S_OK);
  EXPECT_EQ(Get(spin.Get(), DISPID_SPIN_WRAP).boolVal, VARIANT_TRUE);
  EXPECT_EQ(counter->changed, (std::vector<DISPID>{DISPID_SPIN_INCREMENT, DISPID_SPIN_WRAP}));
  EXPECT_EQ(Get(spin.Get(), DISPID_SPIN_VISIBLE).AsInt(), 0);

  auto caption = Create<ICaptionDisp>(CLSID_Caption);
  EXPECT_EQ(DispatchPut(caption.Get(), DISPID_CAPTION_BACKCOLOR, Variant(std::int32_t{0x01000000})),
            CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(
      DispatchPut(caption.Get(), DISPID_CAPTION_BACKCOLOR, Variant(static_cast<std::int32_t>(0x80000019))),
      CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(
      DispatchPut(caption.Get(), DISPID_CAPTION_BACKCOLOR, Variant(static_cast<std::int32_t>(0x80000005))),
      S_OK);
  EXPECT_EQ(Unadvise(spin.Get(), IPropertyNotifySink::kIid, cookie), S_OK);
}

TEST_F(SubObjectTest, StreamFormsCarryEveryProperty) {
  auto caption = Create<ICaptionDisp>(CLSID_Caption);
  // The '&' in the text must survive the round trip unchanged.
  ASSERT_EQ(DispatchPut(caption.Get(), DISPID_CAPTION_TEXT, Variant(u"数量(&Q)")), S_OK);
  ASSERT_EQ(DispatchPut(caption.Get(), DISPID_CAPTION_SIZE, Variant(std::int16_t{40})), S_OK);
  ASSERT_EQ(DispatchPut(caption.Get(), DISPID_CAPTION_POSITION, Variant(std::int16_t{3})), S_OK);
  FontDesc bold;
  bold.weight = FW_BOLD;
  ComPtr<IDispatch> font;
  ASSERT_EQ(OleCreateFontIndirect(bold, IFontDisp::kIid, font.PutVoid()), S_OK);
  // The font is put by reference, and the copy must return a font object whose weight is still
  // bold.
  ASSERT_EQ(DispatchPutRef(caption.Get(), DISPID_CAPTION_FONT, font.Get()), S_OK);
  auto captionCopy = Copy<ICaptionDisp>(caption.Get());
  ASSERT_TRUE(captionCopy);
  EXPECT_EQ(Get(captionCopy.Get(), DISPID_CAPTION_TEXT).AsUtf8(), "数量(&Q)");
  EXPECT_EQ(Get(captionCopy.Get(), DISPID_CAPTION_SIZE).AsInt(), 40);
  EXPECT_EQ(Get(captionCopy.Get(), DISPID_CAPTION_POSITION).AsInt(), 3);
  const Variant copiedFont = Get(captionCopy.Get(), DISPID_CAPTION_FONT);
  ASSERT_EQ(copiedFont.vt, VT_DISPATCH);
  ComPtr<IFont> copiedIFont;
  ASSERT_EQ(copiedFont.pdispVal->QueryInterface(IFont::kIid, copiedIFont.PutVoid()), S_OK);
  EXPECT_EQ(DescribeFont(copiedIFont.Get()).weight, FW_BOLD);

  auto spin = Create<ISpin>(CLSID_Spin);
  ASSERT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_DELAY, Variant(std::int32_t{250})), S_OK);
  ASSERT_EQ(DispatchPut(spin.Get(), DISPID_SPIN_SPINKEYS, Variant(true)), S_OK);
  auto spinCopy = Copy<ISpin>(spin.Get());
  EXPECT_EQ(Get(spinCopy.Get(), DISPID_SPIN_DELAY).AsInt(), 250);
  EXPECT_EQ(Get(spinCopy.Get(), DISPID_SPIN_SPINKEYS).boolVal, VARIANT_TRUE);

  auto key = Create<IKey>(CLSID_Key);
  ASSERT_EQ(DispatchPut(key.Get(), DISPID_KEY_NEXTCTRL, Variant(u"Enter, Ctrl+Right")), S_OK);
  // The copy is queried for the engine interface. Key code 0x27 with modifier 2 (Ctrl) matches the
  // Ctrl+Right entry, so it answers NextCtrl.
  auto keyCopy = Copy<IKeyEngine>(key.Get());
  std::int16_t action = 0;
  ASSERT_EQ(keyCopy->GetKeyAction(0x27, 2, &action), S_OK);
  EXPECT_EQ(action, kKeyActionNextCtrl);
}

TEST_F(SubObjectTest, MalformedFormsAreRefusedWhole) {
  auto key = Create<IKey>(CLSID_Key);
  ASSERT_EQ(DispatchPut(key.Get(), DISPID_KEY_CLEAR, Variant(u"F2")), S_OK);
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(key->QueryInterface(IPersistStream::kIid, persist.PutVoid()), S_OK);
  auto stream = CreateMemoryStream();
  // Saving with true also clears the dirty flag. These bytes serve as the undamaged form that each
  // damage starts from.
  ASSERT_EQ(persist->Save(stream.Get(), true), S_OK);
  const std::vector<std::uint8_t> good = stream->Bytes();
  // version, count, then Clear: byte count 4, "F2".
  ASSERT_EQ(good.size(), 4u + 8 * 4 + 4);

  // Each damage alters the one field its name gives, and loading any of them must fail.
  struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
  } damages[] = {
      {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
      {"unknown version", [](auto& b) { b[0] = 2; }},
      {"wrong count", [](auto& b) { b[2] = 7; }},
      {"odd byte count", [](auto& b) { b[4] = 3; }},
      {"text longer than allowed",
       [](auto& b) {
         b[4] = 0;
         b[5] = 2;
       }},
      {"no key list",
       [](auto& b) {
         b[8] = 'Q';
         b[10] = 'Q';
       }},
  };
  // This key first holds ThreeZero = F3, so the loop can see that a failed load leaves it
  // untouched.
  auto other = Create<IKey>(CLSID_Key);
  ComPtr<IPersistStream> otherPersist;
  ASSERT_EQ(other->QueryInterface(IPersistStream::kIid, otherPersist.PutVoid()), S_OK);
  ASSERT_EQ(DispatchPut(other.Get(), DISPID_KEY_THREEZERO, Variant(u"F3")), S_OK);
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> bytes = good;
    d.apply(bytes);
    auto damaged = CreateMemoryStream(bytes);
    EXPECT_TRUE(Failed(otherPersist->Load(damaged.Get()))) << d.name;
    EXPECT_EQ(Get(other.Get(), DISPID_KEY_THREEZERO).AsUtf8(), "F3") << d.name;
  }
  // The intact form replaces every property: Clear becomes F2, and ThreeZero, empty in the saved
  // object, is emptied.
  auto intact = CreateMemoryStream(good);
  ASSERT_EQ(otherPersist->Load(intact.Get()), S_OK);
  EXPECT_EQ(Get(other.Get(), DISPID_KEY_CLEAR).AsUtf8(), "F2");
  EXPECT_EQ(Get(other.Get(), DISPID_KEY_THREEZERO).AsUtf8(), "");
}

TEST_F(SubObjectTest, KeyAnswersTheFirstAssignmentOfAKey) {
  auto key = Create<IKeyEngine>(CLSID_Key);
  ComPtr<IDispatch> keyDisp;
  ASSERT_EQ(key->QueryInterface(IKey::kIid, keyDisp.PutVoid()), S_OK);
  // Initialize runs once only; a second call returns E_UNEXPECTED.
  EXPECT_EQ(key->Initialize(64), S_OK);
  EXPECT_EQ(key->Initialize(64), E_UNEXPECTED);
  ASSERT_EQ(DispatchPut(keyDisp.Get(), DISPID_KEY_CLEAR, Variant(u"F2")), S_OK);
  ASSERT_EQ(DispatchPut(keyDisp.Get(), DISPID_KEY_NEXTCTRL, Variant(u"Enter,Shift+F2")), S_OK);
  ASSERT_EQ(DispatchPut(keyDisp.Get(), DISPID_KEY_THREEZERO, Variant(u"Ctrl+0")), S_OK);
  // A list ending in a bare modifier is refused and assigns nothing.
  EXPECT_EQ(DispatchPut(keyDisp.Get(), DISPID_KEY_PREVCTRL, Variant(u"Ctrl+")), CTL_E_INVALIDPROPERTYVALUE);
  // Modifiers here are 1 for Shift and 2 for Ctrl, and they must match exactly. F2 alone clears
  // and Shift+F2 moves on, while 0x30 without Ctrl or Enter with Ctrl finds no action.
  struct Case {
    std::int16_t key, modifiers, action;
  } cases[] = {{0x71, 0, kKeyActionClear},     {0x71, 1, kKeyActionNextCtrl}, {0x0D, 0, kKeyActionNextCtrl},
               {0x30, 2, kKeyActionThreeZero}, {0x30, 0, kKeyActionNone},     {0x0D, 2, kKeyActionNone}};
  for (const Case& c : cases) {
    // Seeded with 99 so that a call writing nothing would not pass for a match.
    std::int16_t action = 99;
    ASSERT_EQ(key->GetKeyAction(c.key, c.modifiers, &action), S_OK);
    EXPECT_EQ(action, c.action) << c.key << " " << c.modifiers;
  }
  // Reset drops every assignment, so F2 then finds none.
  ASSERT_EQ(key->Reset(), S_OK);
  std::int16_t action = 99;
  key->GetKeyAction(0x71, 0, &action);
  EXPECT_EQ(action, kKeyActionNone);
}

TEST_F(SubObjectTest, CaptionTakesItsSideAndPaintsItsText) {
  auto caption = Create<ICaptionEngine>(CLSID_Caption);
  ComPtr<IDispatch> disp;
  ASSERT_EQ(caption->QueryInterface(ICaptionDisp::kIid, disp.PutVoid()), S_OK);
  const winmsg::Rect window{10, 20, 130, 44};
  winmsg::Rect client;
  ASSERT_EQ(caption->Layout(&window, &client), S_OK);
  EXPECT_EQ(client, window);  // no text, no caption

  ASSERT_EQ(DispatchPut(disp.Get(), DISPID_CAPTION_TEXT, Variant(u"数量(&Q)")), S_OK);
  ASSERT_EQ(DispatchPut(disp.Get(), DISPID_CAPTION_SIZE, Variant(std::int16_t{40})), S_OK);
  // With no position set, the caption takes the left side of the window.
  ASSERT_EQ(caption->Layout(&window, &client), S_OK);
  EXPECT_EQ(client, (winmsg::Rect{52, 20, 130, 44}));  // 40 wide and 2 of spacing on the left
  ASSERT_EQ(DispatchPut(disp.Get(), DISPID_CAPTION_POSITION, Variant(std::int16_t{1})), S_OK);
  const winmsg::Rect tall{0, 0, 100, 100};
  // Position 1 takes the caption off the top instead: 0 + 40 + 2 gives a client top of 42.
  ASSERT_EQ(caption->Layout(&tall, &client), S_OK);
  EXPECT_EQ(client, (winmsg::Rect{0, 42, 100, 100}));

  ASSERT_EQ(DispatchPut(disp.Get(), DISPID_CAPTION_POSITION, Variant(std::int16_t{0})), S_OK);
  ASSERT_EQ(caption->Layout(&window, &client), S_OK);
  // Painting into a recording surface lets the test find the text operation among the drawn ones.
  winmsg::RecordingSurface surface({0, 0, 120, 24});
  const winmsg::Rect bounds{0, 0, 120, 24};
  // The text is drawn without its '&', in a box 40 wide at the left of the bounds.
  ASSERT_EQ(caption->Paint(&surface, &bounds), S_OK);
  const auto& ops = surface.List().ops;
  const auto text =
      std::find_if(ops.begin(), ops.end(), [](const auto& op) { return op.kind == winmsg::DrawKind::kText; });
  ASSERT_NE(text, ops.end());
  EXPECT_EQ(text->text, "数量(Q)");
  EXPECT_EQ(text->rect, (winmsg::Rect{0, 0, 40, 24}));

  std::int32_t mnemonic = 0;
  // The mnemonic is the character after '&', reported in lower case as 'q'.
  ASSERT_EQ(caption->GetMnemonic(&mnemonic), S_OK);
  EXPECT_EQ(mnemonic, 'q');
  // A doubled '&&' stands for a literal ampersand, leaving no mnemonic, so -1 is reported.
  ASSERT_EQ(DispatchPut(disp.Get(), DISPID_CAPTION_TEXT, Variant(u"A&&B")), S_OK);
  ASSERT_EQ(caption->GetMnemonic(&mnemonic), S_OK);
  EXPECT_EQ(mnemonic, -1);
}

TEST_F(SubObjectTest, ServerEntriesRegisterAndCountLiveObjects) {
  // DllCanUnloadNow answers S_FALSE while the spin object lives, and S_OK once leaving the block
  // releases it.
  auto canUnload = testing::EngineExport<DllCanUnloadNowFunction>("DllCanUnloadNow");
  ASSERT_NE(canUnload, nullptr);
  {
    auto spin = Create<ISpin>(CLSID_Spin);
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  EXPECT_EQ(canUnload(), S_OK);

  auto registerServer = testing::EngineExport<DllRegisterServerFunction>("DllRegisterServer");
  auto unregisterServer = testing::EngineExport<DllUnregisterServerFunction>("DllUnregisterServer");
  // Registration writes the library's canonical path as the class's in-process server.
  // Unregistering removes the class's key but keeps the shared CLSID key.
  ASSERT_EQ(registerServer(), S_OK);
  Registry registry;
  const std::string key = "CLSID\\" + GuidToString(CLSID_Key) + "\\InprocServer32";
  EXPECT_EQ(registry.GetValue(key), std::filesystem::canonical(KZBASE7_PATH).string());
  ASSERT_EQ(unregisterServer(), S_OK);
  EXPECT_FALSE(registry.KeyExists("CLSID\\" + GuidToString(CLSID_Key)));
  EXPECT_TRUE(registry.KeyExists("CLSID"));
}

TEST(SubObjectFormTest, InitialValuesMakeAValidForm) {
  for (auto properties : {CaptionProperties(), SpinProperties(), KeyProperties()}) {
    // For each property table, the initial values must write as a form and read back with one
    // value per property.
    const auto values = InitialValues(properties);
    auto stream = CreateMemoryStream();
    ASSERT_EQ(WriteForm(stream.Get(), properties, values), S_OK);
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    std::vector<Variant> loaded;
    ASSERT_EQ(ReadForm(stream.Get(), properties, &loaded), S_OK);
    ASSERT_EQ(loaded.size(), properties.size());
  }
}

}  // namespace
}  // namespace tarvex::engine
