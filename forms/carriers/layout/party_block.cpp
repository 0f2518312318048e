#include "forms/carriers/layout/party_block.h"

#include <string>

#include "platform/text/cp932.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace tarvex::carriers {

namespace {

// A box's text as the block prints it.
std::string Shown(const CarrierPage& page, const PartyBlock& block, std::string_view box) {
  return block.asTyped ? RawText(page, box) : TrimmedText(page, box);
}

void PrintAddress(CarrierPage& page, const PartyBlock& block) {
  SetFont(page, block.addressFace, block.addressSize);
  const double column = block.addressColumn;
  std::string joined = JoinedAddress(page, block.fields);
  std::size_t length =
      block.joinedMeasure == Measure::kBytes ? text::Cp932Length(joined) : text::CharCount(joined);
  if (length < block.joinedBelow) {
    PrintAt(page, column, block.joinedLine, joined);
    return;
  }

  std::string line1 = TrimmedText(page, block.fields.address[0]);
  std::string line2 = TrimmedText(page, block.fields.address[1]);
  std::string line3 = TrimmedText(page, block.fields.address[2]);
  if (block.thirdLine == ThirdLine::kFirstTwoJoined) {
    PrintAt(page, column, line3.empty() ? block.line1Line : block.pairLine2,
            Shown(page, block, block.fields.address[0]) + text::TrimBlanks(line2));
    PrintAt(page, column, block.line3Line, Shown(page, block, block.fields.address[2]));
    return;
  }
  ApplyFit(page, block.line1Fit, text::CharCount(line1));
  PrintAt(page, column, block.line1Line, Shown(page, block, block.fields.address[0]));

  // A sender's line 3 changes where line 2 goes and takes its indent away.
  bool thirdWithSecond =
      (block.thirdLine == ThirdLine::kBelowSecond || block.thirdLine == ThirdLine::kAppended) && !line3.empty();
  std::size_t count2 = text::CharCount(line2);
  std::string text2 = Shown(page, block, block.fields.address[1]);
  const double lowerColumn = block.lowerColumn > 0 ? block.lowerColumn : column;
  double column2 = lowerColumn;
  double line2Line = block.line2Line;
  if (thirdWithSecond) {
    if (block.thirdLine == ThirdLine::kAppended) {
      text2 += line3;
    } else {
      line2Line = block.pairLine2;
      if (block.pairSize > 0) page.printer.SetFontSize(block.pairSize);
    }
  } else if (count2 < block.indentBelow) {
    text2 = std::string(block.indentBlanks, ' ') + text2;
  } else {
    // For the consignee, 24 characters give size 11 through Longer(23, 11), and 26 give 10 because
    // Longer(25, 10) comes later; anything above 21 also starts at column 13.
    ApplyFit(page, block.line2Fit, count2);
    if (block.shiftAbove > 0 && count2 > block.shiftAbove) column2 = block.shiftColumn;
  }
  PrintAt(page, column2, line2Line, text2);

  if (block.thirdLine == ThirdLine::kAppended || block.thirdLine == ThirdLine::kWithNames) return;
  if (block.thirdLine == ThirdLine::kBelowSecond && line3.empty()) return;
  if (block.line3Size > 0) page.printer.SetFontSize(block.line3Size);
  PrintAt(page, lowerColumn, block.line3Line, Shown(page, block, block.fields.address[2]));
}

// Names under address line 3 (ThirdLine::kWithNames).
void PrintNamesWithThirdLine(CarrierPage& page, const PartyBlock& block) {
  std::string name1 = TrimmedText(page, block.fields.name[0]);
  std::string name2 = TrimmedText(page, block.fields.name[1]);
  AlignedText aligned;
  if (TrimmedText(page, block.fields.address[2]).empty() && !name1.empty() && !name2.empty()) {
    PrintAt(page, block.nameColumn, block.name1Line, name1);
    aligned = AlignByBytes(block.oneLineAlignment,
                           block.name2WidthAsTyped ? RawText(page, block.fields.name[1]) : name2, name2);
  } else {
    PrintAt(page, block.nameColumn, block.name1Line, Shown(page, block, block.fields.address[2]));
    const std::string joined = name1 + name2;
    // The joined names are measured by their cleaned bytes, whatever name2WidthAsTyped says.
    aligned = AlignByBytes(block.oneLineAlignment, joined, joined);
  }
  PrintAt(page, aligned.column, block.name2Line, aligned.text);
}

void PrintNames(CarrierPage& page, const PartyBlock& block) {
  if (block.thirdLine == ThirdLine::kWithNames) {
    PrintNamesWithThirdLine(page, block);
    return;
  }
  std::string name1 = TrimmedText(page, block.fields.name[0]);
  std::string name2 = TrimmedText(page, block.fields.name[1]);
  if (name1.empty()) {
    const std::string measured = block.name2WidthAsTyped ? RawText(page, block.fields.name[1]) : name2;
    // With kBytes, the count follows the raw or cleaned text chosen above; with kCharacters it
    // always counts the cleaned name 2.
    const std::size_t count =
        block.oneLineMeasure == Measure::kBytes ? text::Cp932Length(measured) : text::CharCount(name2);
    // For example, a sender name 2 of 9 characters starts at 10, gets 12 and then 14 as
    // Shorter(12) and Shorter(10) hold, and stays at 14 because Shorter(8) fails.
    ApplyFit(page, block.oneLineFit, count);
    AlignedText aligned{name2, block.oneLineAlignment.plainColumn};
    // Only an onlyWithCheck4 rule with Check4 unticked skips alignment, leaving the cleaned name
    // at the plain column.
    if (!block.oneLineAlignment.onlyWithCheck4 || Ticked(page, "Check4")) {
      aligned = AlignByBytes(block.oneLineAlignment, measured, name2);
    }
    const double line = aligned.aligned && block.alignedLine > 0 ? block.alignedLine : block.oneLineLine;
    // The lift uses the same count as the size and is added as twips to the line.
    PrintAt(page, aligned.column, {line, FitLift(block.oneLineFit, count)}, aligned.text);
    return;
  }
  if (block.twoLineSize > 0) page.printer.SetFontSize(block.twoLineSize);
  PrintAt(page, block.nameColumn, block.name1Line, name1);
  // A name2Size stays in effect after the block for whatever prints next.
  if (block.name2Size > 0) page.printer.SetFontSize(block.name2Size);
  PrintAt(page, block.name2Column > 0 ? block.name2Column : block.nameColumn, block.name2Line, name2);
}

}  // namespace

std::string JoinedAddress(const CarrierPage& page, const PartyFields& fields) {
  std::string joined;
  // Each line is cleaned and then stripped at both ends, so empty lines add nothing.
  for (std::string_view line : fields.address) joined += text::TrimBlanks(TrimmedText(page, line));
  return joined;
}

void PrintPartyBlock(CarrierPage& page, const PartyBlock& block) {
  SetFont(page, block.postcodeFace, block.postcodeSize);
  // The postcode is read raw; kBoxes skips character 4 whatever it holds.
  const std::string postcode = RawText(page, block.fields.postcode);
  if (block.postcodeStyle == PostcodeStyle::kOneText) {
    PrintAt(page, block.postcodeColumns[0], block.postcodeLine, postcode);
  } else if (block.postcodeStyle == PostcodeStyle::kTwoGroups) {
    PrintAt(page, block.postcodeColumns[0], block.postcodeLine, Characters(postcode, 1, 3));
    PrintAt(page, block.postcodeColumns[1], block.postcodeLine, Characters(postcode, 5, 4));
  } else {
    PrintCharacterBoxes(page, {block.postcodeColumns, kPostcodeCharacters, block.postcodeLine}, postcode);
  }
  // An empty face keeps the postcode face for the phone; only the size changes.
  SetFont(page, {}, block.phoneSize);
  const std::string phone = Shown(page, block, block.fields.phone);
  PrintAt(page, block.phoneColumn, block.phoneLine, block.narrowPhone ? text::Narrow(phone) : phone);
  PrintAddress(page, block);
  // A kana size of 0 skips the reading altogether.
  if (block.kanaSize > 0) {
    page.printer.SetFontSize(block.kanaSize);
    PrintAt(page, block.kanaColumn, block.kanaLine, TrimmedText(page, block.fields.kana));
  }
  PrintNames(page, block);
}

}  // namespace tarvex::carriers
