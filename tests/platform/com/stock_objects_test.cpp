/*
 * Tests the stock font and picture objects: their byte-exact stream forms, refusal of malformed
 * forms without changing the object, and round trips through OleSaveToStream and
 * OleLoadFromStream. It also covers property change notifications, cloning, access through the
 * dispatch interfaces, and creation by class identifier. Saved and LoadInto drive IPersistStream
 * over a memory stream, and Notified records which properties reported a change, in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/font.h"
#include "platform/com/persist.h"
#include "platform/com/picture.h"
#include "tests/platform/com/com_fixture.h"

namespace tarvex::com {
namespace {

// Saves through IPersistStream into a fresh memory stream with the clear-dirty flag set and
// returns every byte written; a missing IPersistStream is recorded as a test failure.
std::vector<std::uint8_t> Saved(IUnknown* object) {
  ComPtr<IPersistStream> persist;
  EXPECT_EQ(object->QueryInterface(IPersistStream::kIid, persist.PutVoid()), S_OK);
  auto stream = CreateMemoryStream();
  EXPECT_EQ(persist->Save(stream.Get(), true), S_OK);
  return stream->Bytes();
}

// Loads from a new memory stream holding the given bytes and returns the load result unchanged, so
// callers can check refusal codes.
HRESULT LoadInto(IUnknown* object, const std::vector<std::uint8_t>& bytes) {
  ComPtr<IPersistStream> persist;
  object->QueryInterface(IPersistStream::kIid, persist.PutVoid());
  auto stream = CreateMemoryStream(bytes);
  return persist->Load(stream.Get());
}

class Notified final : public Implements<IPropertyNotifySink> {
 public:
  // Appends each changed DISPID so tests can check which properties notified and in what order;
  // OnRequestEdit approves every edit.
  HRESULT OnChanged(DISPID id) override {
    ids_.push_back(id);
    return S_OK;
  }
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  std::vector<DISPID> ids_;
};

class StockObjectsTest : public ComTest {};

TEST_F(StockObjectsTest, FontStreamForm) {
  FontDesc desc;
  desc.name = u"ＭＳ ゴシック";
  desc.size = CY{105000};
  desc.weight = FW_BOLD;
  desc.underline = true;
  ComPtr<IFont> font = CreateFont(desc);
  std::vector<std::uint8_t> bytes = Saved(font.Get());
  const std::vector<std::uint8_t> expected = {1,    0,                                      // version
                                              128,  0,                                      // charset
                                              0xBC, 0x02,                                   // weight 700
                                              0x02,                                         // underline
                                              7,                                            // name length
                                              0x28, 0x9A, 0x01, 0,    0,    0,    0,    0,  // 10.5 points
                                              0x2D, 0xFF, 0x33, 0xFF, 0x20, 0x00, 0xB4, 0x30,
                                              0xB7, 0x30, 0xC3, 0x30, 0xAF, 0x30};
  EXPECT_EQ(bytes, expected);

  ComPtr<IUnknown> loaded;
  auto stream = CreateMemoryStream();
  ComPtr<IPersistStream> persist = font.As<IPersistStream>();
  ASSERT_EQ(OleSaveToStream(persist.Get(), stream.Get()), S_OK);
  // OleSaveToStream writes the class identifier ahead of the font's own form, and
  // OleLoadFromStream reads from the current position, so the stream must be rewound first.
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(OleLoadFromStream(stream.Get(), IUnknown::kIid, loaded.PutVoid()),
            S_OK);  // through CLSID_StdFont
  // The font recreated from its class identifier and saved form must match the original
  // description and compare equal to the source font.
  EXPECT_EQ(DescribeFont(loaded.As<IFont>().Get()), desc);
  EXPECT_EQ(font->IsEqual(loaded.As<IFont>().Get()), S_OK);
}

TEST_F(StockObjectsTest, FontRefusesMalformedStreamsAndStaysAsItWas) {
  ComPtr<IFont> font = CreateFont();
  const std::vector<std::uint8_t> good = Saved(CreateFont(FontDesc{u"IPAMincho", CY{80000}}).Get());
  // Each bad form is a copy of a valid one with a single byte changed, so each case exercises one
  // field.
  auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // The last two entries cut the valid form short: one drops its final byte, and the other keeps
  // only the first 15 bytes, which ends inside the size field.
  const std::vector<std::uint8_t> bad[] = {
      with(0, 2),     // version
      with(3, 1),     // charset 384
      with(5, 0x04),  // weight 1024
      with(6, 0x10),  // unknown flag
      with(7, 0),     // empty name
      with(7, 64),    // name too long
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 15),
  };
  // Zeroing bytes 8 to 15 clears the whole size field labelled in the expected form above, giving
  // a size of zero, which put_Size also refuses.
  std::vector<std::uint8_t> zeroSize = good;
  for (int i = 8; i < 16; ++i) zeroSize[i] = 0;
  for (const auto& bytes : bad) {
    EXPECT_TRUE(Failed(LoadInto(font.Get(), bytes)));
    // A refused load must leave the font at the defaults it was created with, not partly
    // overwritten.
    EXPECT_EQ(DescribeFont(font.Get()), FontDesc{});
  }
  EXPECT_TRUE(Failed(LoadInto(font.Get(), zeroSize)));
  // A valid form still loads after all the refusals, so no failure left the font unusable.
  EXPECT_EQ(LoadInto(font.Get(), good), S_OK);
  EXPECT_EQ(DescribeFont(font.Get()).name, u"IPAMincho");
}

TEST_F(StockObjectsTest, FontCloneNotificationAndDispatch) {
  ComPtr<IFont> font = CreateFont();
  auto sink = MakeObject<Notified>();
  std::uint32_t cookie = 0;
  ASSERT_EQ(Advise(font.Get(), sink->Identity(), IPropertyNotifySink::kIid, &cookie), S_OK);

  HFONT before = nullptr;
  font->get_hFont(&before);
  font->put_Bold(true);
  font->put_Bold(true);  // no change, no notification
  font->put_Size(CY{120000});
  // Rejected puts return an error and send no notification, so only the bold change and the first
  // size change are recorded.
  EXPECT_EQ(font->put_Size(CY{0}), CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(font->put_Name(nullptr), CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(sink->ids_, (std::vector<DISPID>{DISPID_FONT_BOLD, DISPID_FONT_SIZE}));
  // The accepted changes mark the font dirty for IPersistStream.
  EXPECT_EQ(font.As<IPersistStream>()->IsDirty(), S_OK);

  HFONT after = nullptr;
  font->get_hFont(&after);
  // After its properties change the font hands out a new handle, while the earlier handle still
  // describes the old weight.
  EXPECT_NE(after, before);
  EXPECT_EQ(before->weight, FW_NORMAL);  // an earlier handle stays readable
  EXPECT_EQ(after->weight, FW_BOLD);
  EXPECT_EQ(after->size.int64, 120000);

  // A clone is a separate font without the original's sinks.
  ComPtr<IFont> clone;
  ASSERT_EQ(font->Clone(clone.Put()), S_OK);
  // A clone starts equal, and its italic change makes the two differ without touching the
  // original. Because the clone has no sinks, the recorded list stays at two.
  EXPECT_EQ(clone->IsEqual(font.Get()), S_OK);
  clone->put_Italic(true);
  EXPECT_EQ(clone->IsEqual(font.Get()), S_FALSE);
  bool italic = true;
  font->get_Italic(&italic);
  EXPECT_FALSE(italic);
  EXPECT_EQ(sink->ids_.size(), 2u);

  // Through IFontDisp, with conversions; the notification follows the put.
  ComPtr<IFontDisp> disp = font.As<IFontDisp>();
  ASSERT_TRUE(disp);
  // The string is converted to the font size as a CY, which keeps four decimal places: 9.75 ×
  // 10000 = 97500.
  ASSERT_EQ(DispatchPut(disp.Get(), DISPID_FONT_SIZE, Variant(u"9.75")), S_OK);
  CY size;
  font->get_Size(&size);
  EXPECT_EQ(size.int64, 97500);
  DISPID id = 0;
  // The lowercase name still resolves. Reading the property gives the default font name, because
  // this font was created without a description and the put_Name above was refused.
  ASSERT_EQ(GetDispId(disp.Get(), u"name", &id), S_OK);
  Variant name;
  ASSERT_EQ(DispatchGet(disp.Get(), id, &name), S_OK);
  EXPECT_EQ(name.AsUtf8(), "ＭＳ Ｐゴシック");
  // A weight of 1200 is refused; the last recorded change is still the size put above, so the
  // refusal sent no notification.
  EXPECT_EQ(DispatchPut(disp.Get(), DISPID_FONT_WEIGHT, Variant(std::int32_t{1200})),
            CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(sink->ids_.back(), DISPID_FONT_SIZE);
  ASSERT_EQ(Unadvise(font.Get(), IPropertyNotifySink::kIid, cookie), S_OK);
}

// A 2x3 bitmap file and a 16x16 icon file, as far as their headers go.
std::vector<std::uint8_t> BitmapFile() {
  // Only the signature and, at the standard BMP offsets 18 and 22, the width and height are filled
  // in; every other byte stays zero.
  std::vector<std::uint8_t> bytes(30, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  bytes[18] = 2;
  bytes[22] = 3;
  return bytes;
}
std::vector<std::uint8_t> IconFile() {
  // Icon directory with type 1 at offset 2 and one image at offset 4; that image's 16 by 16 size
  // sits at offsets 6 and 7.
  std::vector<std::uint8_t> bytes(40, 0);
  bytes[2] = 1;
  bytes[4] = 1;
  bytes[6] = 16;
  bytes[7] = 16;
  return bytes;
}

TEST_F(StockObjectsTest, PictureLoadsImageFilesAndSavesThemBack) {
  struct Case {
    std::vector<std::uint8_t> file;
    std::int16_t type;
    std::int32_t width, height;
  };
  // The expected width and height are the values get_Width and get_Height report, which differ
  // from the files' pixel sizes.
  const Case cases[] = {{BitmapFile(), PICTYPE_BITMAP, 53, 79}, {IconFile(), PICTYPE_ICON, 423, 423}};
  for (const Case& c : cases) {
    auto file = CreateMemoryStream(c.file);
    ComPtr<IPicture> picture;
    ASSERT_EQ(OleLoadPicture(file.Get(), 0, IPicture::kIid, picture.PutVoid()), S_OK);
    std::int16_t type = 0;
    std::int32_t width = 0, height = 0;
    picture->get_Type(&type);
    picture->get_Width(&width);
    picture->get_Height(&height);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    auto out = CreateMemoryStream();
    std::int32_t size = 0;
    // SaveAsFile must reproduce the loaded file exactly and report its length in bytes.
    ASSERT_EQ(picture->SaveAsFile(out.Get(), true, &size), S_OK);
    EXPECT_EQ(out->Bytes(), c.file);
    EXPECT_EQ(size, static_cast<std::int32_t>(c.file.size()));

    Variant viaDispatch;
    ASSERT_EQ(DispatchGet(picture.As<IPictureDisp>().Get(), DISPID_PICT_TYPE, &viaDispatch), S_OK);
    EXPECT_EQ(viaDispatch.iVal, c.type);
  }
  // A header the loader does not accept is refused with CTL_E_INVALIDPICTURE.
  auto text = CreateMemoryStream(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'});
  ComPtr<IPicture> picture;
  EXPECT_EQ(OleLoadPicture(text.Get(), 0, IPicture::kIid, picture.PutVoid()), CTL_E_INVALIDPICTURE);
}

TEST_F(StockObjectsTest, PictureStreamFormAndCopy) {
  ComPtr<IPicture> icon;
  auto file = CreateMemoryStream(IconFile());
  ASSERT_EQ(OleLoadPicture(file.Get(), 0, IPicture::kIid, icon.PutVoid()), S_OK);
  std::vector<std::uint8_t> bytes = Saved(icon.Get());
  // The stream form is a 16-byte header followed by the original icon file unchanged.
  std::vector<std::uint8_t> expected = {1, 0, 3, 0, 0xA7, 0x01, 0, 0, 0xA7, 0x01, 0, 0, 40, 0, 0, 0};
  const std::vector<std::uint8_t> iconFile = IconFile();
  expected.insert(expected.end(), iconFile.begin(), iconFile.end());
  EXPECT_EQ(bytes, expected);

  // A copy through a memory stream, as a control stores its mouse icon.
  auto stream = CreateMemoryStream();
  // Saving and then loading through the memory stream yields a new picture object that describes
  // the same icon and keeps the transparent attribute.
  ASSERT_EQ(OleSaveToStream(icon.As<IPersistStream>().Get(), stream.Get()), S_OK);
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ComPtr<IPicture> copy;
  ASSERT_EQ(OleLoadFromStream(stream.Get(), IPicture::kIid, copy.PutVoid()), S_OK);
  EXPECT_NE(copy.Get(), icon.Get());
  EXPECT_EQ(DescribePicture(copy.Get()), DescribePicture(icon.Get()));
  std::uint32_t attributes = 0;
  copy->get_Attributes(&attributes);
  EXPECT_EQ(attributes, PICTURE_TRANSPARENT);

  // No picture: a type of its own and no bytes.
  ComPtr<IPicture> none = CreatePicture({});
  // For no picture the form is 16 bytes, all zero except the version.
  std::vector<std::uint8_t> noneForm(16, 0);
  noneForm[0] = 1;  // the version
  EXPECT_EQ(Saved(none.Get()), noneForm);
  // The handle starts non-null so the check proves that get_Handle wrote nullptr.
  PictureHandle handle = reinterpret_cast<PictureHandle>(1);
  none->get_Handle(&handle);
  EXPECT_EQ(handle, nullptr);

  // Malformed forms are refused and the picture stays.
  auto corrupt = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = expected;
    b[at] = value;
    return b;
  };
  // Each corrupted form changes one header byte of the icon form or drops its last byte; the copy
  // must still describe the icon afterwards.
  for (const auto& b : {corrupt(0, 9), corrupt(2, 7), corrupt(7, 0x80), corrupt(12, 41), corrupt(15, 0x10),
                        std::vector<std::uint8_t>(expected.begin(), expected.end() - 1)}) {
    EXPECT_TRUE(Failed(LoadInto(copy.Get(), b)));
    EXPECT_EQ(DescribePicture(copy.Get()), DescribePicture(icon.Get()));
  }
  std::vector<std::uint8_t> noneWithBytes = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7};
  // A no-picture form followed by a data byte is refused with E_FAIL.
  EXPECT_EQ(LoadInto(copy.Get(), noneWithBytes), E_FAIL);
}

TEST_F(StockObjectsTest, StockClassesAreCreatableByClassIdentifier) {
  ComPtr<IFont> font;
  ASSERT_EQ(CoCreateInstance(CLSID_StdFont, nullptr, CLSCTX_INPROC_SERVER, IFont::kIid, font.PutVoid()),
            S_OK);
  // Created by class identifier, the font has the default description.
  EXPECT_EQ(DescribeFont(font.Get()), FontDesc{});
  ComPtr<IPictureDisp> picture;
  // The picture class is also creatable from the string form of its class identifier.
  ASSERT_EQ(CoCreateInstance(StringFromCLSID(CLSID_StdPicture), nullptr, CLSCTX_ALL, IPictureDisp::kIid,
                             picture.PutVoid()),
            S_OK);
  ComPtr<IUnknown> outer = font.As<IUnknown>();
  ComPtr<IUnknown> aggregated;
  // Passing an outer object requests aggregation, which the stock font class refuses.
  EXPECT_EQ(CoCreateInstance(CLSID_StdFont, outer.Get(), CLSCTX_ALL, IUnknown::kIid, aggregated.PutVoid()),
            CLASS_E_NOAGGREGATION);
}

}  // namespace
}  // namespace tarvex::com
