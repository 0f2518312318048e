// Data transfer pieces of the COM stand-in: global blocks and their text, format enumerators,
// the advise holder, and drop-target registration.
#include "platform/com/data_object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/drag_drop.h"
#include "platform/com/safe_array.h"
#include "platform/winmsg/window.h"

namespace tarvex::com {
namespace {

TEST(ComDataObject, TextIsReadWithinItsBlockAndEndsAtItsTerminator) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {{std::string("ab\0cd", 5), "ab"}, {"abcde", "abcde"}, {"", ""}};
  for (const auto& c : cases) {
    // The block is exactly the byte count, with no room for a terminator, so the reader must stop
    // at the block's end.
    HGLOBAL block = GlobalAlloc(c.bytes.size());
    // The empty case has no bytes to copy.
    if (!c.bytes.empty()) std::memcpy(GlobalLock(block), c.bytes.data(), c.bytes.size());
    EXPECT_EQ(TextFromGlobal(block), c.text);
    GlobalFree(block);
  }
  HGLOBAL sized = GlobalFromText("\x82\xa0");  // あ in code page 932
  // Three bytes: the two text bytes plus the terminating zero that GlobalFromText adds.
  EXPECT_EQ(GlobalSize(sized), 3u);
  EXPECT_EQ(TextFromGlobal(sized), "\x82\xa0");
  GlobalFree(sized);
  // A request for 2^40 bytes fails with a null handle.
  EXPECT_EQ(GlobalAlloc(std::size_t{1} << 40), nullptr);
  EXPECT_EQ(TextFromGlobal(nullptr), "");
}

TEST(ComDataObject, TextDataObjectOffersTextInGlobalMemoryOnly) {
  ComPtr<IDataObject> data = CreateTextDataObject("123");
  FORMATETC request = FormatEtcFor(CF_TEXT);
  EXPECT_EQ(data->QueryGetData(&request), S_OK);
  std::string text;
  EXPECT_EQ(GetDataText(data.Get(), &text), S_OK);
  EXPECT_EQ(text, "123");
  // The same format asked for in a stream medium is refused.
  request.tymed = TYMED_ISTREAM;
  EXPECT_EQ(data->QueryGetData(&request), S_FALSE);
  request = FormatEtcFor(CF_DIB);
  // FormatEtcFor chooses the medium from the format: a bitmap format gets TYMED_GDI.
  EXPECT_EQ(request.tymed, TYMED_GDI);
  EXPECT_EQ(data->QueryGetData(&request), S_FALSE);
  ComPtr<IEnumFORMATETC> formats;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);
  ComPtr<IEnumFORMATETC> copy;
  ASSERT_EQ(formats->Clone(copy.Put()), S_OK);
  EXPECT_EQ(ListFormats(formats.Get()).size(), 1u);
  // Listing the original first still leaves the clone with its one format, so the two enumerators
  // keep separate positions.
  EXPECT_EQ(ListFormats(copy.Get()).size(), 1u);
  EXPECT_EQ(formats->Reset(), S_OK);
  // Skipping two entries when only one exists answers S_FALSE.
  EXPECT_EQ(formats->Skip(2), S_FALSE);
}

class CountingSink final : public Implements<IAdviseSink> {
 public:
  void OnDataChange(const FORMATETC*, STGMEDIUM* medium) override {
    ++calls;
    // Text is recorded only when the medium is global memory.
    if (medium->tymed == TYMED_HGLOBAL) last = TextFromGlobal(medium->hGlobal);
  }
  int calls = 0;
  std::string last;
};

TEST(ComDataObject, AdviseHolderSendsChangesUntilUnadvised) {
  ComPtr<IDataAdviseHolder> holder;
  ASSERT_EQ(CreateDataAdviseHolder(holder.Put()), S_OK);
  ComPtr<IDataObject> data = CreateTextDataObject("7");
  auto sink = MakeObject<CountingSink>();
  const FORMATETC text = FormatEtcFor(CF_TEXT);
  std::uint32_t connection = 0;
  ASSERT_EQ(holder->Advise(data.Get(), &text, 0, sink.Get(), &connection), S_OK);
  // The sink receives the object's text in global memory and records "7".
  holder->SendOnDataChange(data.Get(), 0, 0);
  EXPECT_EQ(sink->calls, 1);
  EXPECT_EQ(sink->last, "7");
  EXPECT_EQ(holder->Unadvise(connection), S_OK);
  EXPECT_EQ(holder->Unadvise(connection), OLE_E_NOCONNECTION);
  holder->SendOnDataChange(data.Get(), 0, 0);
  // The count stays at 1, because nothing is delivered after unadvising.
  EXPECT_EQ(sink->calls, 1);
}

TEST(ComDataObject, ByteArraysLiveInVariants) {
  const std::uint8_t bytes[] = {1, 2, 3};
  Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayFromBytes(bytes);
  Variant copy(v);
  ASSERT_EQ(VariantBytes(copy).size(), 3u);
  EXPECT_EQ(VariantBytes(copy)[2], 3);
  // Copying the Variant copies the safe array, so the copy holds a different array with the same
  // bytes.
  EXPECT_NE(copy.parray, v.parray);
}

class NullTarget final : public Implements<IDropTarget> {
 public:
  HRESULT DragEnter(IDataObject*, std::uint32_t, POINTL, std::uint32_t*) override { return S_OK; }
  HRESULT DragOver(std::uint32_t, POINTL, std::uint32_t*) override { return S_OK; }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject*, std::uint32_t, POINTL, std::uint32_t*) override { return S_OK; }
};

TEST(ComDragDrop, RegistrationIsPerWindowAndFoundFromAChild) {
  winmsg::WindowClass plain;
  plain.name = "ComDropTestWindow";
  plain.wndProc = winmsg::DefWindowProc;
  ASSERT_TRUE(winmsg::RegisterClass(plain));
  const winmsg::Hwnd parent =
      winmsg::CreateWindowEx(0, plain.name, "", 0, 0, 0, 100, 100, winmsg::kNoWindow, 0, 0);
  const winmsg::Hwnd child =
      winmsg::CreateWindowEx(0, plain.name, "", winmsg::WS_CHILD, 0, 0, 10, 10, parent, 0, 0);
  auto target = MakeObject<NullTarget>();
  EXPECT_EQ(RegisterDragDrop(parent, target.Get()), S_OK);
  EXPECT_EQ(RegisterDragDrop(parent, target.Get()), DRAGDROP_E_ALREADYREGISTERED);
  // The child has no registration of its own, so the lookup climbs to its parent.
  EXPECT_EQ(DropTargetAt(child).Get(), static_cast<IDropTarget*>(target.Get()));
  EXPECT_EQ(RevokeDragDrop(parent), S_OK);
  EXPECT_EQ(RevokeDragDrop(parent), DRAGDROP_E_NOTREGISTERED);
  EXPECT_FALSE(DropTargetAt(child));
  // A destroyed window gives its registration up.
  EXPECT_EQ(RegisterDragDrop(child, target.Get()), S_OK);
  winmsg::DestroyWindow(parent);
  EXPECT_FALSE(DropTargetAt(child));
  // Two references: the test's own and the one still held by the registration of the destroyed
  // window.
  EXPECT_EQ(target->ReferenceCount(), 2u);  // until the next registration sweeps it
  winmsg::UnregisterClass(plain.name);
}

// Without input to wait for, the built-in loop ends the drag as cancelled.
TEST(ComDragDrop, LoopWithoutInputCancels) {
  class Source final : public Implements<IDropSource> {
   public:
    // It always says to continue; the drag still ends because no input arrives.
    HRESULT QueryContinueDrag(bool, std::uint32_t) override { return S_OK; }
    HRESULT GiveFeedback(std::uint32_t) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  };
  auto source = MakeObject<Source>();
  ComPtr<IDataObject> data = CreateTextDataObject("1");
  // Starts at a value other than none, so the test proves that the loop writes DROPEFFECT_NONE.
  std::uint32_t effect = 99;
  EXPECT_EQ(DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
}

}  // namespace
}  // namespace tarvex::com
