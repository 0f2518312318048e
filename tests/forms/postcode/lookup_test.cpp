#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "forms/postcode/vkru.h"
#include "platform/files/lookup_memory.h"
#include "tests/forms/postcode/postcode_fixture.h"
#include "tests/support/limited_child.h"

namespace tarvex::postcode::testing {
namespace {

using desktop::Answer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class LookupTest : public PostcodeTest {
 protected:
  // Ten places, one per code, 1000001 to 1000010 ("場所1" ...).
  void WriteTenPlaces() const {
    std::vector<std::pair<std::string, std::string>> records;
    for (int i = 1; i <= 10; ++i)
      records.emplace_back(std::to_string(1000000 + i), "東京都場所" + std::to_string(i));
    WriteDictionary(records);
  }

  std::string Lookup(std::string code) { return LookupPostcode(code); }
};

TEST_F(LookupTest, AcceptsSevenDigitsOrThreeDashFourAndRefusesTheRest) {
  WriteDictionary({{"0500000", "北海道室蘭市"},
                   {"0600000", "北海道札幌市中央区"},
                   {"0700000", "北海道旭川市"},
                   {"0800000", "北海道帯広市"}});
  struct Case {
    std::string code;
    std::string place;
  };
  for (const Case& c : std::vector<Case>{{"0600000", "北海道札幌市中央区"},
                                         {"060-0000", "北海道札幌市中央区"},
                                         {"060 0000", ""},  // eight characters without the dash
                                         {"600000", ""},    // six
                                         {"06000000", ""},  // eight digits
                                         {"000-1234", ""},  // value 0
                                         {"0000000", ""},
                                         {"06-00000", ""},  // dash out of place
                                         {"", ""},
                                         {"0900000", ""}}) {  // a code the dictionary lacks
    std::string code = c.code;
    EXPECT_EQ(LookupPostcode(code), c.place) << c.code;
    EXPECT_EQ(code, c.place) << "the code ends holding the result: " << c.code;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LookupTest, FindsEveryRecordFromFirstToLastAndNothingOutside) {
  WriteTenPlaces();
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Lookup(std::to_string(1000000 + i)), "東京都場所" + std::to_string(i)) << i;
  }
  EXPECT_EQ(Lookup("1000000"), "");
  EXPECT_EQ(Lookup("1000011"), "");
  EXPECT_EQ(Lookup("1000005"), "東京都場所5");
  EXPECT_TRUE(Boxes().empty());
}

// A dictionary of many records: every code found, none between them, and a code whose
// places run across the records where the index's search steps from one part to the next.
TEST_F(LookupTest, ALargeDictionaryFindsEveryCodeAndNothingBetween) {
  std::vector<std::pair<std::string, std::string>> records;
  for (int i = 0; i < 300; ++i) {
    const int at = i >= 62 && i <= 66 ? 62 : i;  // records 62 to 66 share one code
    records.emplace_back(std::to_string(1000000 + 2 * at), "東京都場所" + std::to_string(i));
  }
  WriteDictionary(records);
  for (int i = 0; i < 300; ++i) {
    if (i > 62 && i <= 66) continue;
    if (i == 62) desktop_.QueueAnswer(Answer::Yes);
    EXPECT_EQ(Lookup(std::to_string(1000000 + 2 * i)), "東京都場所" + std::to_string(i)) << i;
    EXPECT_EQ(Lookup(std::to_string(1000001 + 2 * i)), "") << i;
  }
  EXPECT_EQ(Lookup("0999999"), "");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_THAT(Boxes()[0], HasSubstr("は下記の 5 件"));
}

TEST_F(LookupTest, EmptyMissingAndUnreachableDictionaries) {
  EXPECT_EQ(Lookup("1000001"), "");
  EXPECT_TRUE(fs::exists(Ubin("vkrubin.dic"))) << "the open creates an empty dictionary";
  EXPECT_EQ(fs::file_size(Ubin("vkrubin.dic")), 0u);

  fs::remove_all(folder_ / "ubin");
  std::string code = "1000001";
  EXPECT_EQ(LookupPostcode(code), "");
  EXPECT_EQ(code, "");
  EXPECT_FALSE(fs::exists(folder_ / "ubin"));
}

// A FIFO or a device (through a link) in the dictionary's place finds nothing and is
// not waited on: in a child limited in time and memory.
TEST_F(LookupTest, ADictionaryThatIsNotARegularFileFindsNothing) {
  ASSERT_EQ(mkfifo(Ubin("vkrubin.dic").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", Ubin("zero.dic"));
  for (const fs::path& dictionary : {Ubin("vkrubin.dic"), Ubin("zero.dic")}) {
    const test_support::ChildEnd end = test_support::RunLimited(256, 10, [&] {
      std::string code = "1000001";
      std::string kept = "1000001";  // the lookups' own dictionary, the FIFO where it stands
      return LookupPostcodeIn(dictionary, code, Edition::Tarvex).empty() && code.empty() &&
             LookupPostcode(kept).empty();
    });
    EXPECT_TRUE(end.passed) << dictionary << ": " << end.how;
  }
  EXPECT_TRUE(fs::is_fifo(Ubin("vkrubin.dic")));
}

TEST_F(LookupTest, ADictionaryRewrittenInPlaceIsReadAfresh) {
  // Same file, same size, written again at once: the lookups follow the new records.
  for (int round = 0; round < 20; ++round) {
    const std::string code = std::to_string(1000000 + round % 2);
    WriteDictionary(
        {{"0500000", "北海道室蘭市"}, {code, "東京都" + std::to_string(round % 10)}, {"3000000", "茨城県"}});
    EXPECT_EQ(Lookup(code), "東京都" + std::to_string(round % 10)) << round;
    EXPECT_EQ(Lookup(std::to_string(1000000 + (round + 1) % 2)), "") << round;
  }
  // Records out of order: the first run of the code still answers.
  WriteDictionary(
      {{"3000000", "茨城県"}, {"1000001", "東京都甲"}, {"1000001", "東京都乙"}, {"0500000", "北海道"}});
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("1000001"), "東京都乙");
  EXPECT_EQ(Lookup("0500000"), "北海道");
}

// The dictionary stays open from one lookup to the next: one replaced by a new file (as
// the rebuild writes it) or removed is noticed at the next lookup, and it is let go of
// when closed.
TEST_F(LookupTest, ADictionaryReplacedOrRemovedIsNoticedAtTheNextLookup) {
  WriteDictionary({{"1000001", "東京都甲"}});
  EXPECT_EQ(Lookup("1000001"), "東京都甲");
  EXPECT_TRUE(test_support::HeldOpen(Ubin("vkrubin.dic")));

  Write(Ubin("new.dic"),
        PostcodeRecord{"1000001", "東京都乙"}.Encode(PostcodeRecord::AddressLength(Edition::Tarvex)));
  fs::rename(Ubin("new.dic"), Ubin("vkrubin.dic"));
  EXPECT_EQ(Lookup("1000001"), "東京都乙");

  fs::remove(Ubin("vkrubin.dic"));
  EXPECT_EQ(Lookup("1000001"), "");
  EXPECT_EQ(fs::file_size(Ubin("vkrubin.dic")), 0u) << "made empty, as a missing one is";

  CloseDictionary();
  EXPECT_FALSE(test_support::HeldOpen(Ubin("vkrubin.dic")));
  WriteDictionary({{"1000001", "東京都丙"}});
  EXPECT_EQ(Lookup("1000001"), "東京都丙");
}

// Within a run of work a dictionary found missing is not looked for at every lookup; it
// is after a question to the operator, who may have copied it in meanwhile, and by the
// next run.
TEST_F(LookupTest, AMissingDictionaryCopiedInIsFoundAfterAQuestionOrByTheNextRun) {
  fs::remove_all(folder_ / "ubin");
  auto copyIn = [&] {
    fs::create_directories(folder_ / "ubin");
    WriteDictionary({{"1000001", "東京都甲"}});
  };
  {
    const files::LookupRun run;
    EXPECT_EQ(Lookup("1000001"), "");
    copyIn();
    desktop::MsgBox("?");
    EXPECT_EQ(Lookup("1000001"), "東京都甲");
  }
  fs::remove_all(folder_ / "ubin");
  {
    const files::LookupRun run;
    EXPECT_EQ(Lookup("1000001"), "");
    copyIn();
  }
  const files::LookupRun next;
  EXPECT_EQ(Lookup("1000001"), "東京都甲");
}

TEST_F(LookupTest, TrailingPartialRecordIsIgnored) {
  WriteTenPlaces();
  std::ofstream(Ubin("vkrubin.dic"), std::ios::binary | std::ios::app) << "1000011";
  EXPECT_EQ(Lookup("1000011"), "");
  EXPECT_EQ(Lookup("1000010"), "東京都場所10");
}

class CandidateTest : public LookupTest {
 protected:
  // 1000001 to 1000003 single, then four places under 1000004, then 1000005 to 1000007.
  void WriteSharedCode() const {
    WriteDictionary({{"1000001", "東京都甲"},
                     {"1000002", "東京都乙"},
                     {"1000003", "東京都丙"},
                     {"1000004", "東京都一"},
                     {"1000004", "東京都二"},
                     {"1000004", "東京都三"},
                     {"1000004", "東京都四"},
                     {"1000005", "東京都丁"},
                     {"1000006", "東京都戊"},
                     {"1000007", "東京都己"}});
  }
};

TEST_F(CandidateTest, TheFirstBoxNamesThePlaceTheCodeAndTheWholeList) {
  WriteSharedCode();
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("100-0004"), "東京都一");
  const std::string pad(72 - 8, ' ');  // four full-width characters take 8 of the 72 bytes
  const std::string list =
      "\r1 = 東京都一" + pad + "\r2 = 東京都二" + pad + "\r3 = 東京都三" + pad + "\r4 = 東京都四" + pad;
  EXPECT_THAT(
      Boxes(),
      ElementsAre(
          "重要な警告 | 1 = 「東京都一」を採用しますか\r\r(「いいえ」は次をご案内)\r\r〒1000004 は下記の 4 "
          "件、地名が有りました\r" +
          list + " | yes-no-cancel | cancel | yes"));
}

TEST_F(CandidateTest, AnswersYesNoAndCancel) {
  WriteSharedCode();
  struct Case {
    std::vector<Answer> answers;
    std::string place;
  };
  for (const Case& c : std::vector<Case>{{{Answer::Yes}, "東京都一"},
                                         {{Answer::No, Answer::No, Answer::Yes}, "東京都三"},
                                         {{Answer::No, Answer::No, Answer::No, Answer::No}, ""},
                                         {{Answer::No, Answer::Cancel}, "キャンセル"},
                                         {{}, "キャンセル"}}) {  // the default button is Cancel
    for (Answer answer : c.answers) desktop_.QueueAnswer(answer);
    std::string code = "1000004";
    EXPECT_EQ(LookupPostcode(code), c.place);
    EXPECT_EQ(code, c.place);
    EXPECT_EQ(desktop_.UnusedAnswers(), 0u);
  }
}

TEST_F(CandidateTest, EachBoxOffersTheNextPlace) {
  WriteSharedCode();
  for (int i = 0; i < 4; ++i) desktop_.QueueAnswer(Answer::No);
  Lookup("1000004");
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_THAT(boxes[1], StartsWith("重要な警告 | 2 = 「東京都二」を採用しますか"));
  EXPECT_THAT(boxes[3], StartsWith("重要な警告 | 4 = 「東京都四」を採用しますか"));
}

TEST_F(CandidateTest, ACodeWithALeadingZeroIsShownWithoutIt) {
  WriteDictionary({{"0600000", "北海道一"}, {"0600000", "北海道二"}});
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("060-0000"), "北海道二");
  EXPECT_THAT(Boxes().at(0), HasSubstr("〒600000 は下記の 2 件"));
}

TEST_F(CandidateTest, SharedCodesFoundInTheLastRecordsAskToo) {
  // Too few records for a probe: only the last pass finds the code.
  WriteDictionary({{"1000001", "東京都甲"}, {"1000002", "東京都乙"}, {"1000002", "東京都丙"}});
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("1000002"), "東京都丙");
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(CandidateTest, SharedCodesAtTheEndsOfALargeDictionary) {
  std::vector<std::pair<std::string, std::string>> records{{"1000000", "東京都最初一"},
                                                           {"1000000", "東京都最初二"}};
  for (int i = 1; i <= 40; ++i)
    records.emplace_back(std::to_string(1000000 + i), "東京都" + std::to_string(i));
  records.emplace_back("1000099", "東京都最後一");
  records.emplace_back("1000099", "東京都最後二");
  WriteDictionary(records);
  desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("1000000"), "東京都最初二");
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("1000099"), "東京都最後一");
  EXPECT_EQ(Lookup("1000041"), "");
  EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(CandidateTest, MoreThanAHundredPlacesOfferTheFirstHundred) {
  std::vector<std::pair<std::string, std::string>> records{{"1000001", "東京都前"}};
  for (int i = 1; i <= 150; ++i) records.emplace_back("1000002", "東京都所" + std::to_string(i));
  records.emplace_back("1000003", "東京都後");
  WriteDictionary(records);
  for (int i = 0; i < 99; ++i) desktop_.QueueAnswer(Answer::No);
  desktop_.QueueAnswer(Answer::Yes);
  EXPECT_EQ(Lookup("1000002"), "東京都所100");
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 100u);
  EXPECT_THAT(boxes[0], HasSubstr("は下記の 100 件"));
  EXPECT_THAT(boxes[0], Not(HasSubstr("東京都所101")));
}

TEST_F(LookupTest, ABlankAddressEndsTheSearch) {
  // The probe lands on a record of the wanted code whose address is blank.
  std::vector<std::pair<std::string, std::string>> records;
  for (int i = 1; i <= 9; ++i)
    records.emplace_back(std::to_string(1000000 + i), i == 5 ? "" : "東京都" + std::to_string(i));
  WriteDictionary(records);
  EXPECT_EQ(Lookup("1000005"), "");
  EXPECT_EQ(Lookup("1000004"), "東京都4");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LookupTest, EarlierEditionRecordsAndQuestions) {
  Program::SetEdition(Edition::Quilmar);
  WriteDictionary({{"1000001", "東京都甲"}, {"1000004", "東京都一"}, {"1000004", "東京都二"}},
                  Edition::Quilmar);
  EXPECT_EQ(Lookup("1000001"), "東京都甲");
  desktop_.QueueAnswer(Answer::Cancel);
  EXPECT_EQ(Lookup("1000004"), "") << "Cancel gives the empty text";
  const std::string pad(50 - 8, ' ');
  EXPECT_THAT(
      Boxes(),
      ElementsAre(
          "重要な警告 | "
          "「東京都一」を採用しますか(またはご案内)\r\r〒1000004は下記の地名が有りました\r\r★東京都一" +
          pad + "\r★東京都二" + pad + " | yes-no-cancel | cancel | cancel"));
}

TEST(WantedPostcodeTest, ValueOfTheSevenCharacters) {
  EXPECT_EQ(WantedPostcode("0600000"), 600000);
  EXPECT_EQ(WantedPostcode("060-0000"), 600000);
  EXPECT_EQ(WantedPostcode("１２３４５６７"), std::nullopt) << "full-width digits are no number";
  EXPECT_EQ(WantedPostcode("123-456７"), 123456);
}

}  // namespace
}  // namespace tarvex::postcode::testing
