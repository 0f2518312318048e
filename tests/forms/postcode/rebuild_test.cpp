#include "forms/postcode/rebuild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/postcode/national_file.h"
#include "tests/forms/postcode/postcode_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::postcode::testing {
namespace {

using ::testing::ElementsAre;
using Records = std::vector<std::pair<std::string, std::string>>;

class RebuildTest : public PostcodeTest {
 protected:
  RebuildResult Rebuild(Edition edition = Edition::Tarvex) {
    return RebuildDictionary(Ubin("KEN_ALL.CSV"), Ubin("vkrubin.dic"), edition);
  }
  const Records kOld{{"9999999", "古い辞書"}};
};

TEST_F(RebuildTest, WritesOneRecordPerLineSortedStablyByCode) {
  Write(Ubin("KEN_ALL.CSV"), FixtureNationalFile());
  const RebuildResult result = Rebuild();
  ASSERT_EQ(result.status, RebuildStatus::Done);
  EXPECT_EQ(Dictionary(), (Records{{"0600000", "北海道札幌市中央区"},
                                   {"0660005", "北海道千歳市大通（１丁目、２丁目"},
                                   {"0660005", "北海道千歳市、３丁目）"},
                                   {"1000004", "東京都千代田区大手町（次のビルを除く）"},
                                   {"1130033", "東京都文京区本郷"},
                                   {"1980000", "東京都青梅市"},
                                   {"1980000", "東京都西多摩郡奥多摩町"}}));
  EXPECT_EQ(fs::file_size(Ubin("vkrubin.dic")), 7u * 79u);
  EXPECT_EQ(result.written, 7);
  EXPECT_EQ(result.duplicates, 2);
  EXPECT_EQ(result.longest, 19);  // 東京都千代田区大手町（次のビルを除く）
  EXPECT_EQ(RebuildReport(result, Edition::Tarvex),
            "7=〒件数  2=重複郵便番号　19=文字列最大値\r\r完了しました");
  EXPECT_EQ(RebuildReport(result, Edition::Quilmar), "7=〒件数  19=文字列最大値\r\r完了しました");
  ASSERT_EQ(result.rows.size(), 7u);
  EXPECT_EQ(result.rows[0].town, "以下に掲載がない場合") << "the work table keeps the town as read";
}

TEST_F(RebuildTest, AddressesAreCutToTheRecord) {
  const std::string longTown(80, 'A');
  Write(Ubin("KEN_ALL.CSV"), NationalLine("1000001", "東京都", "千代田区", "町" + longTown));
  ASSERT_EQ(Rebuild().status, RebuildStatus::Done);
  EXPECT_EQ(Dictionary()[0].second, "東京都千代田区町" + std::string(72 - 16, 'A'));
  ASSERT_EQ(Rebuild(Edition::Quilmar).status, RebuildStatus::Done);
  EXPECT_EQ(Dictionary(Edition::Quilmar)[0].second, "東京都千代田区町" + std::string(50 - 16, 'A'));
}

TEST_F(RebuildTest, ARowWithoutACodeStopsTheWriting) {
  // A line whose code field is blank: its row sorts first (value 0) and nothing is written
  // from it on.
  Write(Ubin("KEN_ALL.CSV"),
        NationalLine("1000001", "東京都", "甲", "町") + NationalLine("       ", "東京都", "乙", "町"));
  const RebuildResult result = Rebuild();
  EXPECT_EQ(result.status, RebuildStatus::NoRecords);
  EXPECT_EQ(result.rows.size(), 2u);
}

TEST_F(RebuildTest, FailuresLeaveTheOldDictionary) {
  WriteDictionary(kOld);
  EXPECT_EQ(Rebuild().status, RebuildStatus::Missing);
  EXPECT_EQ(Dictionary(), kOld);

  Write(Ubin("KEN_ALL.CSV"), "");
  EXPECT_EQ(Rebuild().status, RebuildStatus::NoRecords);
  Write(Ubin("KEN_ALL.CSV"), text::EncodeCp932("no postcode here at all\r\n\r\nab\r\n"));
  EXPECT_EQ(Rebuild().status, RebuildStatus::NoRecords);
  EXPECT_EQ(Dictionary(), kOld);

  fs::remove(Ubin("KEN_ALL.CSV"));
  fs::create_directory(Ubin("KEN_ALL.CSV"));  // there, but no file to read
  EXPECT_EQ(Rebuild().status, RebuildStatus::Unreadable);
  EXPECT_EQ(Dictionary(), kOld);
  fs::remove(Ubin("KEN_ALL.CSV"));

  Write(Ubin("KEN_ALL.CSV"), FixtureNationalFile());
  const RebuildResult failed =
      RebuildDictionary(Ubin("KEN_ALL.CSV"), folder_ / "gone" / "vkrubin.dic", Edition::Tarvex);
  EXPECT_EQ(failed.status, RebuildStatus::WriteFailed);
  EXPECT_FALSE(failed.error.empty());
  EXPECT_EQ(Dictionary(), kOld);
}

// The lines judged before a row is made: as many lines as the bound takes are built, one
// more is refused from their count; a line whose decoding, fields and row would pass the
// memory the bound gives is refused before it is decoded.
TEST_F(RebuildTest, LinesPastTheBoundAreRefusedBeforeTheTableIsMade) {
  const std::string fixture = FixtureNationalFile() + "\r\nab\r\n";  // 7 lines with a place
  const std::string longTown = NationalLine("1000001", "東京都", "千代田区", std::string(100'000, 'A'));
  const grid::ReadBudget oneMegabyte{std::size_t{1} << 20};
  struct Case {
    const char* name;
    std::string file;
    NationalBound bound;
    std::size_t records;  // 0: refused
  };
  const Case cases[] = {
      {"one line more than the bound", fixture, {6, {}}, 0},
      {"as many lines as the bound", fixture, {7, {}}, 7},
      {"a line of 100 KB in 1 MB", longTown, {7, oneMegabyte}, 1},
      {"a line of 200 KB in 1 MB", NationalLine("1000001", "東京都", "千代田区", std::string(200'000, 'A')),
       {7, oneMegabyte}, 0},
      {"a line of 100 KB repeated in 1 MB", longTown + BareLines(1), {7, oneMegabyte}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDictionary(kOld);
    Write(Ubin("KEN_ALL.CSV"), c.file);
    const RebuildResult result =
        RebuildDictionary(Ubin("KEN_ALL.CSV"), Ubin("vkrubin.dic"), Edition::Tarvex, {}, c.bound);
    EXPECT_EQ(result.status, c.records > 0 ? RebuildStatus::Done : RebuildStatus::Unreadable);
    EXPECT_EQ(result.rows.size(), c.records);
    EXPECT_EQ(Dictionary().size(), c.records > 0 ? c.records : 1u);
  }
}

// A national file whose table would be many times its size is refused before the memory
// runs out: bare lines past the row bound from their count, lines that repeat a long town
// from what their rows take. In a child whose address space is what it holds and 96 MB
// more; the old dictionary stays.
TEST_F(RebuildTest, AFileWhoseTableOutgrowsTheMemoryIsRefusedBeforeItRunsOut) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::pair<const char*, std::string> files[] = {
      {"16 MB of bare lines", BareLines((std::size_t{16} << 20) / 7)},
      {"a town of 4000 letters repeated 40000 times", LongTownRepeated(4000, 40000)},
  };
  WriteDictionary(kOld);
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    Write(Ubin("KEN_ALL.CSV"), bytes);
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(8192), 60, [&] {
      if (!test_support::LimitToHeldAnd(96)) return false;
      return Rebuild().status == RebuildStatus::Unreadable;
    });
    EXPECT_TRUE(end.passed) << end.how;
    EXPECT_EQ(Dictionary(), kOld);
  }
}

TEST(NationalLinesTest, PlaceLinesCountsTheLinesOfThreeCharactersOrMore) {
  struct Case {
    std::string bytes;
    std::size_t most;
    std::size_t count;
  };
  const Case cases[] = {
      {"", 10, 0},
      {text::EncodeCp932("ab\r\n本郷\r\n\r\nabc\n本郷町\rx"), 10, 2},
      {"0,0,0\r\n0,0,0\r\n0,0,0", 10, 3},
      {"0,0,0\r\n0,0,0\r\n0,0,0\r\n0,0,0", 2, 3},  // counting stops past the most
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceLines(c.bytes, c.most), c.count) << c.bytes;
}

TEST_F(RebuildTest, ShortAndEmptyLinesCarryNoPlace) {
  Write(Ubin("KEN_ALL.CSV"), NationalLine("1000001", "東京都", "甲", "町") + "\r\n" + "ab\r\n" +
                                 NationalLine("1000002", "東京都", "乙", "町"));
  const RebuildResult result = Rebuild();
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.duplicates, 0);
}

TEST_F(RebuildTest, LinesOfEveryEnding) {
  std::string lf = FixtureNationalFile();
  std::string bytes;
  for (char c : lf) {
    if (c != '\r') bytes += c;
  }
  Write(Ubin("KEN_ALL.CSV"), bytes);
  EXPECT_EQ(Rebuild().written, 7);
}

TEST(NationalFieldsTest, SplitsTheFirstNineFields) {
  NationalFields fields;
  fields.Split(
      R"(13101,"100  ","1000004","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｵｵﾃﾏﾁ","東京都","千代田区","大手町,北",0,0,1,0,0,0)");
  EXPECT_EQ(fields.Field(1), "13101");
  EXPECT_EQ(fields.Field(2), "100  ") << "nothing is trimmed";
  EXPECT_EQ(fields.Field(3), "1000004");
  EXPECT_EQ(fields.Field(7), "東京都");
  EXPECT_EQ(fields.Field(8), "千代田区");
  EXPECT_EQ(fields.Field(9), "大手")
      << "a comma inside quotes ends the field, which still loses two characters";
}

TEST(NationalFieldsTest, AFieldTooShortKeepsItAndEveryLaterFieldFromTheLineBefore) {
  NationalFields fields;
  fields.Split(R"(13101,"100  ","1000004","ｶﾅ","ｶﾅ","ｶﾅ","東京都","千代田区","大手町",0,0,0,0,0,0)");
  // An unquoted empty field 3, then a one-character field 2.
  fields.Split(R"(13102,"103  ",,"ｶﾅ","ｶﾅ","ｶﾅ","東京都","中央区","銀座",0,0,0,0,0,0)");
  EXPECT_EQ(fields.Field(1), "13102");
  EXPECT_EQ(fields.Field(2), "103  ");
  EXPECT_EQ(fields.Field(3), "1000004");
  EXPECT_EQ(fields.Field(8), "千代田区");
  fields.Split(R"(1,"104  ","1040061","ｶﾅ","ｶﾅ","ｶﾅ","東京都","中央区","銀座",0,0,0,0,0,0)");
  EXPECT_EQ(fields.Field(1), "13102");
  EXPECT_EQ(fields.Field(3), "1000004");
}

TEST(NationalFieldsTest, EdgesOfTheLine) {
  NationalFields fields;
  fields.Split("ab");  // too short to hold anything
  EXPECT_EQ(fields.Field(1), "");
  // An empty quoted field; the last three characters of the line are never read.
  fields.Split("\"\",\"x\",xyz,aa,bb,cc,dd,ee,ff,0");
  EXPECT_EQ(fields.Field(1), "");
  EXPECT_EQ(fields.Field(2), "x");
  EXPECT_EQ(fields.Field(3), "xyz");
  EXPECT_EQ(fields.Field(8), "ee");
  EXPECT_EQ(fields.Field(9), "") << "ff lost its comma with the dropped end";
  // The rest after each comma capped at 5 characters: no comma left in it.
  fields.Split("aa,bbbbbbbb,cc,dd,ee,ff,gg,hh,ii,jj,kk", 5);
  EXPECT_EQ(fields.Field(1), "aa");
  EXPECT_EQ(fields.Field(2), "x");
}

TEST(NationalFieldsTest, DecodesLinesOfEveryEnding) {
  std::vector<std::string> lines;
  ForEachDecodedLine(text::EncodeCp932("東京\r\nA\rB\n\nC"),
                     [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_THAT(lines, ElementsAre("東京", "A", "B", "", "C"));
}

}  // namespace
}  // namespace tarvex::postcode::testing
