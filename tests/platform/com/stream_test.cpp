/*
 * Tests the stream, storage and property bag types. One shared sequence of seek, read, write and
 * resize checks runs on both a memory stream and a file stream, and opening anything but a regular
 * file as a stream must be refused. Other tests cover named streams and sub-storages in a memory
 * storage, and a property bag that converts values on read, reports failures to an error log, and
 * saves to and loads from a stream. ExerciseStream leaves exactly "abX" in the stream it is given,
 * which its callers then check.
 */
#include "platform/com/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/com/font.h"
#include "platform/com/property_bag.h"
#include "platform/com/storage.h"
#include "tests/platform/com/com_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::com {
namespace {

// Copies the bytes as they are, without decoding, so results compare directly with literals.
std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The same checks on a memory stream and on a file stream.
void ExerciseStream(IStream* stream) {
  // Trace: writing "abcdef" leaves the position at 6, and seeking back 4 moves it to 2.
  // Overwriting two bytes gives "abXYef", which is then read from the start.
  ASSERT_EQ(WriteAll(stream, "abcdef", 6), S_OK);
  std::uint64_t position = 0;
  ASSERT_EQ(stream->Seek(-4, STREAM_SEEK_CUR, &position), S_OK);
  EXPECT_EQ(position, 2u);
  ASSERT_EQ(WriteAll(stream, "XY", 2), S_OK);
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  char buffer[10] = {};
  std::uint32_t read = 0;
  EXPECT_EQ(stream->Read(buffer, 10, &read), S_FALSE);  // fewer bytes than asked
  EXPECT_EQ(read, 6u);
  EXPECT_EQ(std::string(buffer, read), "abXYef");
  // At the end of the stream a read returns S_FALSE with zero bytes.
  EXPECT_EQ(stream->Read(buffer, 1, &read), S_FALSE);
  EXPECT_EQ(read, 0u);
  // Seeking 7 back from the end of a 6-byte stream would land before the start, so it is refused.
  EXPECT_EQ(stream->Seek(-7, STREAM_SEEK_END, nullptr), STG_E_INVALIDFUNCTION);
  // Writing past the end fills the gap with zeros.
  ASSERT_EQ(stream->Seek(2, STREAM_SEEK_END, nullptr), S_OK);
  // Seeking to 6 + 2 = 8 and writing one byte makes the size 9, with bytes 6 and 7 zero.
  ASSERT_EQ(WriteAll(stream, "!", 1), S_OK);
  StatStg stat;
  ASSERT_EQ(stream->Stat(&stat), S_OK);
  EXPECT_EQ(stat.size, 9u);
  // Truncating to 3 leaves "abX"; ReadExact then asks for 4 and fails with STG_E_READFAULT instead
  // of returning a short read.
  ASSERT_EQ(stream->SetSize(3), S_OK);
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  EXPECT_EQ(ReadExact(stream, buffer, 4), STG_E_READFAULT);
  ASSERT_EQ(stream->Commit(0), S_OK);
}

TEST(StreamTest, MemoryStreamAndItsClone) {
  ComPtr<MemoryStream> stream = CreateMemoryStream();
  ExerciseStream(stream.Get());
  EXPECT_EQ(Text(stream->Bytes()), "abX");
  ComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(clone.Put()), S_OK);
  clone->Seek(0, STREAM_SEEK_END, nullptr);
  WriteAll(clone.Get(), "Z", 1);
  EXPECT_EQ(Text(stream->Bytes()), "abXZ");  // shared bytes, own position
}

class FileStreamTest : public ComTest {};

TEST_F(FileStreamTest, FileStreamReadsAndWritesTheFile) {
  std::filesystem::path path = root_ / "data.bin";
  ComPtr<IStream> stream;
  // A read-only open of a missing file fails, while STGM_CREATE with read-write access creates the
  // file.
  EXPECT_EQ(OpenFileStream(path, STGM_READ, stream.Put()), STG_E_FILENOTFOUND);
  ASSERT_EQ(OpenFileStream(path, STGM_CREATE | STGM_READWRITE, stream.Put()), S_OK);
  ExerciseStream(stream.Get());
  // The stream is released before the file is read back through ifstream.
  stream = nullptr;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abX");

  ASSERT_EQ(OpenFileStream(path, STGM_READ, stream.Put()), S_OK);
  // A stream opened with STGM_READ refuses writes but still reads the three bytes ExerciseStream
  // left.
  EXPECT_EQ(WriteAll(stream.Get(), "x", 1), STG_E_ACCESSDENIED);
  char buffer[3];
  ASSERT_EQ(ReadExact(stream.Get(), buffer, 3), S_OK);
  EXPECT_EQ(std::string(buffer, 3), "abX");
}

// Only a regular file is a stream: a FIFO (which would hold the open until a writer
// came) or a device, also through a link, is refused in every mode, in a child limited
// in time and memory so that a regression fails instead of holding the run.
TEST_F(FileStreamTest, AFifoOrADeviceIsNoStream) {
  const std::filesystem::path fifo = root_ / "control.bin";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The link makes the open go through a symlink, which must be followed to the device and still
  // refused.
  std::filesystem::create_symlink("/dev/zero", root_ / "zero.bin");
  for (const std::filesystem::path& path : {fifo, root_ / "zero.bin"}) {
    for (const std::uint32_t mode : {STGM_READ, STGM_READWRITE, STGM_CREATE | STGM_READWRITE}) {
      // The child reports success only if the open fails with STG_E_INVALIDFUNCTION and leaves the
      // out pointer null; otherwise end.how describes how the child ended.
      const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] {
        ComPtr<IStream> stream;
        return OpenFileStream(path, mode, stream.Put()) == STG_E_INVALIDFUNCTION && !stream;
      });
      EXPECT_TRUE(end.passed) << path << " " << mode << ": " << end.how;
    }
  }
  // Opening with STGM_CREATE must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(StorageTest, NamedSubStreamsRoundTrip) {
  // Element names match without regard to case: "contents" collides with "Contents", and
  // "CONTENTS" opens it.
  ComPtr<IStorage> storage = CreateMemoryStorage();
  ComPtr<IStream> contents;
  ASSERT_EQ(
      storage->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, contents.Put()),
      S_OK);
  WriteAll(contents.Get(), "\x00\x00\x01\x00", 4);
  contents = nullptr;
  EXPECT_EQ(storage->CreateStream(u"contents", STGM_READWRITE, contents.Put()), STG_E_FILEALREADYEXISTS);

  ComPtr<IStream> reopened;
  ASSERT_EQ(storage->OpenStream(u"CONTENTS", STGM_READ | STGM_SHARE_EXCLUSIVE, reopened.Put()), S_OK);
  char bytes[4];
  ASSERT_EQ(ReadExact(reopened.Get(), bytes, 4), S_OK);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(WriteAll(reopened.Get(), "x", 1), STG_E_ACCESSDENIED);

  ComPtr<IStorage> inner;
  ASSERT_EQ(storage->CreateStorage(u"Pages", STGM_READWRITE, inner.Put()), S_OK);
  ASSERT_EQ(inner->CreateStream(u"General", STGM_READWRITE, contents.Put()), S_OK);
  std::vector<StatStg> elements;
  // Elements lists the stream and the sub-storage; the stream's size is the 4 bytes written above.
  storage->Elements(&elements);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].name, u"Contents");
  EXPECT_EQ(elements[0].size, 4u);
  EXPECT_EQ(elements[1].type, STGTY_STORAGE);

  EXPECT_EQ(storage->OpenStream(u"Missing", STGM_READ, reopened.Put()), STG_E_FILENOTFOUND);
  // OpenStream finds only streams, so a sub-storage name is reported as not found.
  EXPECT_EQ(storage->OpenStream(u"Pages", STGM_READ, reopened.Put()), STG_E_FILENOTFOUND);
  // A name containing '/' and an empty name are both invalid.
  EXPECT_EQ(storage->CreateStream(u"a/b", STGM_READWRITE, reopened.Put()), STG_E_INVALIDNAME);
  EXPECT_EQ(storage->CreateStream(u"", STGM_READWRITE, reopened.Put()), STG_E_INVALIDNAME);
  // DestroyElement also matches names without case, and a second destroy of the same name finds
  // nothing.
  EXPECT_EQ(storage->DestroyElement(u"contents"), S_OK);
  EXPECT_EQ(storage->DestroyElement(u"contents"), STG_E_FILENOTFOUND);
}

// An error log that records the names it was told about.
class Log final : public Implements<IErrorLog> {
 public:
  // Tags each name with "missing" when the error code is E_INVALIDARG and "bad" otherwise, so the
  // test can tell which failure was logged.
  HRESULT AddError(const OLECHAR* name, EXCEPINFO* error) override {
    entries_.push_back(Utf16ToUtf8(name) + (error->scode == E_INVALIDARG ? " missing" : " bad"));
    return S_OK;
  }
  std::vector<std::string> entries_;
};

TEST(PropertyBagTest, ReadConvertsToTheTypeAskedFor) {
  auto bag = MakeObject<PropertyBag>();
  Variant maxValue(999999999999999.0);
  Variant align(std::int16_t{1});
  Variant point(u".");
  bag->Write(u"MaxValue", &maxValue);
  bag->Write(u"AlignHorizontal", &align);
  bag->Write(u"DecimalPoint", &point);

  Variant value;
  // Read takes the wanted type from the vt already set in the variant: VT_R8 converts the stored
  // 16-bit 1 to 1.0, while VT_EMPTY returns the value as stored. The lowercase lookup also shows
  // that names match without case.
  value.vt = VT_R8;  // asked as a double
  ASSERT_EQ(bag->Read(u"alignhorizontal", &value, nullptr), S_OK);
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_EQ(value.dblVal, 1.0);
  value.Put()->vt = VT_EMPTY;  // as stored
  ASSERT_EQ(bag->Read(u"DecimalPoint", &value, nullptr), S_OK);
  EXPECT_EQ(value.AsUtf8(), ".");

  auto log = MakeObject<Log>();
  // Asked for as VT_I2, a missing name fails with E_INVALIDARG and 999999999999999.0 fails with
  // DISP_E_OVERFLOW; both failures are logged in order.
  value.Put()->vt = VT_I2;
  EXPECT_EQ(bag->Read(u"MinValueVT", &value, log.Get()), E_INVALIDARG);
  EXPECT_EQ(bag->Read(u"MaxValue", &value, log.Get()), DISP_E_OVERFLOW);
  EXPECT_EQ(log->entries_, (std::vector<std::string>{"MinValueVT missing", "MaxValue bad"}));
  // Names keeps the write order and the case the names were written with.
  EXPECT_EQ(bag->Names(), (std::vector<std::u16string>{u"MaxValue", u"AlignHorizontal", u"DecimalPoint"}));
}

class PropertyBagStreamTest : public ComTest {};

TEST_F(PropertyBagStreamTest, StreamFormRoundTripWithObjects) {
  auto bag = MakeObject<PropertyBag>();
  FontDesc desc;
  desc.name = u"IPAGothic";
  desc.size = CY{120000};
  desc.italic = true;
  // Covers 16- and 32-bit integers, a double, a string, null, empty, currency, a boolean, a font
  // object and a null object, stored as item0 to item9.
  Variant values[] = {Variant(std::int16_t{-1}),
                      Variant(std::int32_t{65536}),
                      Variant(-0.5),
                      Variant(u"送り状"),
                      Variant::Null(),
                      Variant(),
                      Variant::Currency(12345),
                      Variant(true),
                      Variant(static_cast<IUnknown*>(CreateFont(desc).Get())),
                      Variant(static_cast<IUnknown*>(nullptr))};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    std::u16string name = u"item" + Utf8ToUtf16(std::to_string(i));
    ASSERT_EQ(bag->Write(name.c_str(), &values[i]), S_OK);
  }
  auto stream = CreateMemoryStream();
  ASSERT_EQ(bag->Save(stream.Get()), S_OK);
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ComPtr<PropertyBag> loaded;
  ASSERT_EQ(PropertyBag::Load(stream.Get(), &loaded), S_OK);
  ASSERT_EQ(loaded->Names(), bag->Names());
  // All entries but the last two, which hold objects, are compared by type and text; the objects
  // are checked separately below.
  for (std::size_t i = 0; i + 2 < std::size(values); ++i) {
    const VARIANT* got = loaded->Find(bag->Names()[i]);
    EXPECT_EQ(got->vt, values[i].vt) << i;
    EXPECT_EQ(Variant(*got).AsUtf8("x"), values[i].AsUtf8("x")) << i;
  }
  const VARIANT* font = loaded->Find(u"item8");
  ASSERT_EQ(font->vt, VT_UNKNOWN);
  // The loaded entry holds a font object whose description matches the one saved.
  ComPtr<IFont> loadedFont = ComPtr<IUnknown>(font->punkVal).As<IFont>();
  ASSERT_TRUE(loadedFont);
  EXPECT_EQ(DescribeFont(loadedFont.Get()), desc);
  EXPECT_EQ(loaded->Find(u"item9")->punkVal, nullptr);

  // A stream cut anywhere is refused whole.
  const std::vector<std::uint8_t>& bytes = stream->Bytes();
  // Every prefix of the saved stream, the empty one included, must fail and leave the output
  // pointer null.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    auto partial = CreateMemoryStream(std::span(bytes.data(), cut));
    ComPtr<PropertyBag> none;
    EXPECT_TRUE(Failed(PropertyBag::Load(partial.Get(), &none))) << cut;
    EXPECT_FALSE(none);
  }
}

TEST_F(PropertyBagStreamTest, UnknownObjectClassFailsTheLoad) {
  // One entry "o" holding an object of a class that is not registered.
  std::vector<std::uint8_t> bytes = {1, 0, 0, 0, 1, 0, 'o', 0, VT_UNKNOWN, 0};
  std::uint8_t clsid[16];
  GuidToBytes(MakeGuid("99999999-9999-9999-9999-999999999999"), clsid);
  bytes.insert(bytes.end(), clsid, clsid + 16);
  auto stream = CreateMemoryStream(bytes);
  ComPtr<PropertyBag> bag;
  // The object's class identifier is not registered, so the whole load fails with
  // REGDB_E_CLASSNOTREG.
  EXPECT_EQ(PropertyBag::Load(stream.Get(), &bag), REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace tarvex::com
