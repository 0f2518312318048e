/*
 * Exercises the COM basics the rest of the library builds on: GUID text and byte forms,
 * length-prefixed BSTR strings with their UTF-8, UTF-16 and ANSI conversions, and reference
 * counting through Implements and ComPtr. Two test interfaces with distinct IIDs are combined in
 * Both. Its destructor increments a counter the test owns, so each reference-count test can see
 * exactly which Release destroys the object.
 */
#include "platform/com/unknown.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/bstr.h"
#include "platform/com/connection_point.h"
#include "platform/com/guid.h"

namespace tarvex::com {
namespace {

class IFirst : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("11111111-0000-0000-0000-000000000001");
  virtual int First() = 0;

 protected:
  // The protected destructor stops anyone deleting through an IFirst pointer, so the object's
  // lifetime ends only through Release.
  ~IFirst() = default;
};

class ISecond : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("11111111-0000-0000-0000-000000000002");
  virtual int Second() = 0;

 protected:
  ~ISecond() = default;
};

// Counts its destructions.
class Both final : public Implements<IFirst, ISecond> {
 public:
  // The counter must outlive the object, because the destructor writes through the pointer.
  explicit Both(int* destroyed) : destroyed_(destroyed) {}
  ~Both() override { ++*destroyed_; }
  int First() override { return 1; }
  int Second() override { return 2; }

 private:
  int* destroyed_;
};

TEST(GuidTest, StringAndStreamForms) {
  constexpr GUID guid = MakeGuid("0BE35203-8F91-11CE-9DE3-00AA004BB851");
  EXPECT_EQ(GuidToString(guid), "{0BE35203-8F91-11CE-9DE3-00AA004BB851}");
  EXPECT_EQ(GuidFromString("{0be35203-8f91-11ce-9de3-00aa004bb851}"), guid);
  // Each of these must be refused: no braces, one hex digit short, a plus in place of a dash, and
  // a non-hex letter.
  for (const char* bad :
       {"0BE35203-8F91-11CE-9DE3-00AA004BB851", "{0BE35203-8F91-11CE-9DE3-00AA004BB85}",
        "{0BE35203-8F91-11CE-9DE3+00AA004BB851}", "{0BE35203-8F91-11CE-9DE3-00AA004BB85G}"}) {
    EXPECT_EQ(GuidFromString(bad), std::nullopt) << bad;
  }
  // GuidToBytes fills exactly 16 bytes in the layout compared below, and GuidFromBytes must read
  // that same layout back.
  std::uint8_t bytes[16];
  GuidToBytes(guid, bytes);
  const std::uint8_t expected[16] = {0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11,
                                     0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51};
  EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);
  EXPECT_EQ(GuidFromBytes(bytes), guid);
}

TEST(BstrTest, LengthPrefixAndConversions) {
  Bstr text = Bstr::FromUtf8("送り状A");
  ASSERT_NE(text.Get(), nullptr);
  EXPECT_EQ(text.Length(), 4u);
  // The 32-bit word just before the BSTR pointer holds the length in bytes, not characters: 4
  // UTF-16 units × 2 bytes = 8.
  std::uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(text.Get()) - 4, 4);
  EXPECT_EQ(prefix, 8u);
  EXPECT_EQ(text.Get()[4], u'\0');
  EXPECT_EQ(text.Utf8(), "送り状A");
  EXPECT_EQ(BstrToAnsi(text.Get()),
            "\x91\x97\x82\xE8\x8F\xF3"
            "A");
  EXPECT_EQ(Bstr::FromAnsi("\x91\x97\x82\xE8\x8F\xF3").Utf8(), "送り状");
  // Embedded NULs are part of the text; a null BSTR is the empty text.
  Bstr withNul(std::u16string_view(u"a\0b", 3));
  EXPECT_EQ(withNul.Length(), 3u);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(BstrToUtf8(nullptr), "");
  // Characters beyond the basic plane use surrogate pairs both ways.
  EXPECT_EQ(Utf8ToUtf16("𠮷"), u"\xD842\xDFB7");
  EXPECT_EQ(Utf16ToUtf8(u"\xD842\xDFB7"), "𠮷");
  // A lone high surrogate cannot be encoded, so it becomes U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(u"\xD842"), "\uFFFD");
}

TEST(UnknownTest, ReferenceCountsAcrossQueryInterfaceAndRelease) {
  int destroyed = 0;
  IFirst* first = new Both(&destroyed);  // one reference
  ISecond* second = nullptr;
  // Counts so far: new gives 1 and this query 2. The two IUnknown queries make 4, so AddRef
  // answers 5 and Release brings it back to 4.
  ASSERT_EQ(first->QueryInterface(ISecond::kIid, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_EQ(second->Second(), 2);
  IUnknown* fromFirst = nullptr;
  IUnknown* fromSecond = nullptr;
  first->QueryInterface(IUnknown::kIid, reinterpret_cast<void**>(&fromFirst));
  second->QueryInterface(IUnknown::kIid, reinterpret_cast<void**>(&fromSecond));
  EXPECT_EQ(fromFirst, fromSecond);  // one identity
  EXPECT_EQ(fromFirst->AddRef(), 5u);
  EXPECT_EQ(fromFirst->Release(), 4u);

  // Set to non-null first, so the test proves that a failed query writes nullptr into the
  // out-pointer.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(first->QueryInterface(IConnectionPoint::kIid, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(first->QueryInterface(IFirst::kIid, nullptr), E_POINTER);

  // The count falls 3, 2, 1 with nothing destroyed, and only the last Release, to 0, runs the
  // destructor.
  EXPECT_EQ(fromSecond->Release(), 3u);
  EXPECT_EQ(fromFirst->Release(), 2u);
  EXPECT_EQ(second->Release(), 1u);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(destroyed, 1);
}

TEST(UnknownTest, ComPtrHoldsOneReferencePerCopy) {
  int destroyed = 0;
  {
    // Adopt takes the reference from new without adding one (1). The copy makes 2 and As makes 3,
    // so AddRef answers 4. The move adds nothing and empties copy. Setting second to nullptr
    // releases its reference. CopyTo adds one, and raw's Release brings the count to 2. Leaving
    // the scope releases first and moved.
    ComPtr<IFirst> first = Adopt<IFirst>(new Both(&destroyed));
    ComPtr<IFirst> copy = first;
    ComPtr<ISecond> second = first.As<ISecond>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->AddRef(), 4u);
    second->Release();
    ComPtr<IFirst> moved = std::move(copy);
    EXPECT_FALSE(copy);
    second = nullptr;
    EXPECT_EQ(first->AddRef(), 3u);  // first, moved, and this one
    first->Release();
    IFirst* raw = nullptr;
    moved.CopyTo(&raw);
    EXPECT_EQ(raw->Release(), 2u);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace tarvex::com
