#include "platform/text/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.h"

namespace tarvex::text {
namespace {

using namespace std::string_view_literals;

struct Mapping {
  std::string_view utf8;
  std::string_view bytes;
};

TEST(Cp932Test, RoundTripsCharactersAndALine) {
  const Mapping cases[] = {
      {"～", "\x81\x60"},
      {"－", "\x81\x7C"},
      {"①", "\x87\x40"},
      {"Ⅰ", "\x87\x54"},
      {"\\", "\x5C"},
      {"~", "\x7E"},
      {"\uE000", "\xF0\x40"},  // user-defined area, the check mark
      {"\uE757", "\xF9\xFC"},
      {"ｱ", "\xB1"},
      {"　", "\x81\x40"},
      {"￥", "\x81\x8F"},
      {"東京都千代田区", "\x93\x8C\x8B\x9E\x93\x73\x90\xE7\x91\xE3\x93\x63\x8B\xE6"},
      {"〒100-0001 ｱｲｳ あア①Ⅰ～－\\",
       "\x81\xA7"
       "100-0001 \xB1\xB2\xB3 \x82\xA0\x83\x41\x87\x40\x87\x54\x81\x60\x81\x7C\x5C"},
      {"a\0b"sv, "a\0b"sv},
  };
  for (const auto& [utf8, bytes] : cases) {
    SCOPED_TRACE(std::string(utf8));
    EXPECT_EQ(DecodeCp932(bytes), utf8);
    bool lossless = false;
    EXPECT_EQ(EncodeCp932(utf8, &lossless), bytes);
    EXPECT_TRUE(lossless);
    EXPECT_TRUE(CanEncodeCp932(utf8));
    EXPECT_EQ(Cp932Length(utf8), bytes.size());
  }
}

TEST(Cp932Test, DuplicatePairsDecodeAlikeAndEncodeAsIconvDoes) {
  // NEC-selected IBM extensions (0xED/0xEE) and IBM extensions (0xFA-0xFC), NEC
  // row 13 against row 2.
  EXPECT_EQ(DecodeCp932("\xED\x40"), "纊");
  EXPECT_EQ(DecodeCp932("\xFA\x5C"), "纊");
  EXPECT_EQ(EncodeCp932("纊"), "\xFA\x5C");
  EXPECT_EQ(DecodeCp932("\x87\x90"), "≒");
  EXPECT_EQ(EncodeCp932("≒"), "\x81\xE0");
  EXPECT_EQ(DecodeCp932("\xFA\x54"), "￢");
  EXPECT_EQ(EncodeCp932("￢"), "\x81\xCA");
  EXPECT_EQ(EncodeCp932("ⅰ"), "\xFA\x40");
}

// The bytes of `in` converted by glibc's iconv from `from` to `to`; empty when refused.
std::string Iconv(const char* to, const char* from, std::string in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
    return {};
  }
  char buffer[16];
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  return ok ? std::string(buffer, outPtr) : std::string();
}

// Where a character has several codes (JIS X 0208 against NEC row 13, NEC row 13 against
// the IBM extensions, the IBM extensions against NEC's copy of them in 0xED/0xEE), the
// encoder writes the code Windows writes, which is the code iconv's "CP932" writes.
TEST(Cp932Test, CharactersWithSeveralCodesEncodeAsWindowsWrites) {
  std::map<std::string, std::vector<std::string>> codesOf;  // from iconv, not the codec
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = Iconv("UTF-8", "CP932", bytes);
      if (!utf8.empty()) codesOf[utf8].push_back(bytes);
    }
  }
  int otherCodes = 0;
  for (const auto& [utf8, codes] : codesOf) {
    if (codes.size() < 2) continue;
    otherCodes += static_cast<int>(codes.size()) - 1;
    const std::string expected = Iconv("CP932", "UTF-8", utf8);
    EXPECT_EQ(EncodeCp932(utf8), expected) << utf8;
    const auto lead = static_cast<unsigned char>(expected[0]);
    EXPECT_TRUE(lead != 0xED && lead != 0xEE) << utf8;
  }
  EXPECT_EQ(otherCodes, 398);

  const Mapping windows[] = {{"髙", "\xFB\xFC"}, {"﨑", "\xFA\xB1"}, {"德", "\xFA\xBA"},
                             {"濵", "\xFB\x4D"}, {"ⅰ", "\xFA\x40"}, {"∵", "\x81\xE6"},
                             {"￢", "\x81\xCA"}, {"№", "\x87\x82"}, {"㈱", "\x87\x8A"}};
  for (const auto& [utf8, bytes] : windows) EXPECT_EQ(EncodeCp932(utf8), bytes) << utf8;
  EXPECT_EQ(EncodeCp932(DecodeCp932("\xEE\xE0")), "\xFB\xFC");
}

TEST(Cp932Test, EveryDecodablePairEncodesBackToItsCharacter) {
  int decoded = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = DecodeCp932(bytes);
      if (utf8.find("\uFFFD") != std::string::npos) continue;
      ++decoded;
      ASSERT_EQ(CharCount(utf8), 1u) << std::hex << lead << trail;
      bool lossless = false;
      const std::string again = EncodeCp932(utf8, &lossless);
      ASSERT_TRUE(lossless) << std::hex << lead << trail;
      ASSERT_EQ(again.size(), 2u) << std::hex << lead << trail;
      ASSERT_EQ(DecodeCp932(again), utf8) << std::hex << lead << trail;
    }
  }
  // JIS X 0208 with the NEC and IBM extensions, and 1,880 user-defined characters.
  EXPECT_GT(decoded, 9000);
}

TEST(Cp932Test, BadBytesDecodeAsReplacementWithoutSwallowingText) {
  const Mapping cases[] = {
      {"\uFFFD", "\x80"},
      {"\uFFFD", "\xA0"},
      {"\uFFFD\uFFFD\uFFFD", "\xFD\xFE\xFF"},
      {"a\uFFFD", "a\x81"},        // lead byte at the end
      {"\uFFFD ", "\x81 "},        // trail out of range: the ASCII byte stays
      {"\uFFFD\x7F", "\x81\x7F"},  //
      {"\uFFFD@", "\x85\x40"},     // unmapped pair with an ASCII trail
      {"\uFFFDL", "\xFC\x4C"},     //
      {"\uFFFDx",
       "\x85\x9F"
       "x"},                         // unmapped pair with a non-ASCII trail: one character
      {"\uFFFD\uFFFD", "\x81\xFF"},  //
      {"\uFFFD\0"sv, "\x81\0"sv},    //
      {"\uFFFD@", "\x85\x81\x40"},   // a lead byte as trail of an unmapped pair goes with it
  };
  for (const auto& [utf8, bytes] : cases) {
    EXPECT_EQ(DecodeCp932(bytes), utf8) << testing::PrintToString(std::string(bytes));
    // Each is told apart without decoding, also after good text.
    EXPECT_FALSE(DecodesCp932(bytes)) << testing::PrintToString(std::string(bytes));
    EXPECT_FALSE(DecodesCp932("\x83\x84ok" + std::string(bytes))) << testing::PrintToString(std::string(bytes));
  }
  EXPECT_TRUE(DecodesCp932("\x83\x84\x83\x7D\x83\x67\t\xB1\xB2 \r\n"));
}

TEST(Cp932Test, LeadBytes) {
  const std::pair<unsigned char, bool> cases[] = {{0x00, false}, {0x40, false}, {0x80, false}, {0x81, true},
                                                  {0x9F, true},  {0xA0, false}, {0xDF, false}, {0xE0, true},
                                                  {0xFC, true},  {0xFD, false}, {0xFF, false}};
  for (const auto& [byte, lead] : cases) EXPECT_EQ(IsLeadByte(byte), lead) << int{byte};
}

TEST(Cp932Test, UnencodableCharactersBecomeQuestionMarks) {
  bool lossless = true;
  EXPECT_EQ(EncodeCp932("a한b😀é", &lossless), "a?b??");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(EncodeCp932("a\xFF"
                        "b",
                        &lossless),
            "a?b");  // malformed UTF-8
  EXPECT_FALSE(lossless);
  EXPECT_EQ(ReplaceUnencodable("東한京😀"), "東?京?");
  EXPECT_EQ(ReplaceUnencodable("\uE000ｱ①"), "\uE000ｱ①");
  EXPECT_FALSE(CanEncodeCp932("東京한"));
  EXPECT_FALSE(IsCp932Char(U'한'));
  EXPECT_FALSE(IsCp932Char(U'\uFFFD'));
  EXPECT_TRUE(IsCp932Char(U'\uE000'));
  EXPECT_EQ(Cp932Length("東a한"), 4u);
  // Look-alikes that would come back as another character are not held either.
  EXPECT_EQ(ReplaceUnencodable("¥〜‾"), "???");
  EXPECT_TRUE(CanEncodeCp932("\\～~－"));
}

TEST(Cp932Test, WritersSeeWhereAndWhetherTextIsHeld) {
  struct Case {
    std::string_view utf8;
    std::optional<std::size_t> first;  // characters before the first one not held
  };
  const Case cases[] = {
      {"", std::nullopt},  {"東京～\\ｱ", std::nullopt}, {"😀", 0},
      {"ab𠮷c", 2},       {"東京\u301C", 2},             {"a\xFF", 1},  // malformed UTF-8 is not held
  };
  for (const auto& [utf8, first] : cases) {
    EXPECT_EQ(FirstUnencodable(utf8), first) << utf8;
    const std::optional<std::string> exact = EncodeCp932Exact(utf8);
    EXPECT_EQ(exact.has_value(), !first.has_value()) << utf8;
    if (exact) {
      EXPECT_EQ(*exact, EncodeCp932(utf8));
    }
  }
}

TEST(Cp932Test, EncodeFieldCutsAtCharacterBoundaryAndPads) {
  struct Case {
    std::string_view utf8;
    std::size_t width;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"ab", 4, "ab  "},        {"abcdef", 3, "abc"}, {"東京", 4, "\x93\x8C\x8B\x9E"},  // exact fit
      {"東京", 3, "\x93\x8C "},                                                         // no half character
      {"a東", 2, "a "},         {"東", 1, " "},  // narrower than one double-byte character
      {"ｱｲ東", 3, "\xB1\xB2 "}, {"한a", 2, "?a"},     {"", 3, "   "},
      {"abc", 0, ""},
  };
  for (const auto& [utf8, width, bytes] : cases) {
    bool lossless = true;
    EXPECT_EQ(EncodeField(utf8, width, &lossless), bytes) << utf8 << " in " << width;
    EXPECT_EQ(lossless, bytes.find('?') == std::string_view::npos) << utf8 << " in " << width;
  }
  // A character cut off beyond the field is not written, so nothing was lost to a "?".
  bool lossless = false;
  EXPECT_EQ(EncodeField("ab😀", 2, &lossless), "ab");
  EXPECT_TRUE(lossless);
}

TEST(Cp932Test, DecodeFieldDropsCutLeadAndKeepsNul) {
  const Mapping cases[] = {
      {"東", "\x93\x8C\x8B"},         {"", "\x81"},    {"ab\0\0"sv, "ab\0\0"sv},
      {"\uFFFD 東", "\x81 \x93\x8C"}, {"ｱ ", "\xB1 "},
  };
  for (const auto& [utf8, bytes] : cases) {
    EXPECT_EQ(DecodeField(bytes), utf8) << testing::PrintToString(std::string(bytes));
  }
}

}  // namespace
}  // namespace tarvex::text
