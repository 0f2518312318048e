#include "forms/carriers/layout/party_block.h"

#include <string>

#include "platform/text/cp932.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace tarvex::carriers {

namespace {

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
  ApplyFit(page, block.line1Fit, text::CharCount(line1));
  PrintAt(page, column, block.line1Line, line1);

  // A sender's line 3 changes where line 2 goes and takes its indent away.
  bool thirdWithSecond = block.thirdLine != ThirdLine::kOwnLine && !line3.empty();
  std::size_t count2 = text::CharCount(line2);
  std::string text2 = line2;
  double column2 = column;
  double line2Line = block.line2Line;
  if (thirdWithSecond) {
    if (block.thirdLine == ThirdLine::kAppended) {
      text2 += line3;
    } else {
      line2Line = block.pairLine2;
    }
  } else if (count2 < block.indentBelow) {
    text2 = std::string(block.indentBlanks, ' ') + line2;
  } else {
    ApplyFit(page, block.line2Fit, count2);
    if (block.shiftAbove > 0 && count2 > block.shiftAbove) column2 = block.shiftColumn;
  }
  PrintAt(page, column2, line2Line, text2);

  if (block.thirdLine == ThirdLine::kAppended) return;
  if (block.thirdLine == ThirdLine::kBelowSecond && line3.empty()) return;
  if (block.line3Size > 0) page.printer.SetFontSize(block.line3Size);
  PrintAt(page, column, block.line3Line, line3);
}

void PrintNames(CarrierPage& page, const PartyBlock& block) {
  std::string name1 = TrimmedText(page, block.fields.name[0]);
  std::string name2 = TrimmedText(page, block.fields.name[1]);
  if (name1.empty()) {
    ApplyFit(page, block.oneLineFit, text::CharCount(name2));
    AlignedText aligned = AlignByBytes(block.oneLineAlignment, RawText(page, block.fields.name[1]), name2);
    PrintAt(page, aligned.column, block.oneLineLine, aligned.text);
    return;
  }
  if (block.twoLineSize > 0) page.printer.SetFontSize(block.twoLineSize);
  PrintAt(page, block.nameColumn, block.name1Line, name1);
  PrintAt(page, block.nameColumn, block.name2Line, name2);
}

}  // namespace

std::string JoinedAddress(const CarrierPage& page, const PartyFields& fields) {
  std::string joined;
  for (std::string_view line : fields.address) joined += text::TrimBlanks(TrimmedText(page, line));
  return joined;
}

void PrintPartyBlock(CarrierPage& page, const PartyBlock& block) {
  SetFont(page, block.postcodeFace, block.postcodeSize);
  PrintCharacterBoxes(page, {block.postcodeColumns, kPostcodeCharacters, block.postcodeLine},
                      RawText(page, block.fields.postcode));
  page.printer.SetFontSize(block.phoneSize);
  PrintAt(page, block.phoneColumn, block.phoneLine, TrimmedText(page, block.fields.phone));
  PrintAddress(page, block);
  PrintNames(page, block);
}

}  // namespace tarvex::carriers
