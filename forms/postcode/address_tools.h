#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address tools of the address search dialog: they clean a typed address and split it
// into prefecture, city and town before a search. Texts are UTF-8; positions and lengths
// count characters.
namespace tarvex::postcode {

struct AddressLines {
  std::string line1;  // prefecture
  std::string line2;  // city
  std::string line3;  // town

  bool operator==(const AddressLines&) const = default;
};

// The text cut before its first single-byte character (ASCII, half-width katakana), the
// first character excepted: 本郷3丁目 gives 本郷, 1丁目 stays 1丁目.
std::string SingleByteCut(std::string_view text);

// Line 3 trimmed and cut, without its last `marker` and with at most 100 characters after
// it; nothing when the cut text holds no marker (line 3 is then left as it was).
std::optional<std::string> WithoutMarker(std::string_view line3, std::string_view marker);

// "字" and "大字": line 3 without the marker. "地名": 大字, then 字.
void RemoveAza(AddressLines& lines);
void RemoveOaza(AddressLines& lines);
void CleanTown(AddressLines& lines);
// "都道府県": the three lines trimmed, run together and cut; line 1 the prefecture (up to the
// first 県, else 東京都, 大阪府, 京都府, 北海道), line 2 the rest, line 3 empty.
void SplitPrefecture(AddressLines& lines);
// "郡/区市町村": line 2 up to its first 区, 市, 町 or 村; what follows goes to line 3 when it
// is not blank. A marker in first place, or none, changes nothing.
void SplitCity(AddressLines& lines);
// "分解": prefecture, city, then town.
void SplitAll(AddressLines& lines);
// "ｾｯﾄ住所1" / "ｾｯﾄ住所2": the last character of line 1 (longer than 3) / line 2 (longer than
// 2) moves to the front of the next line. "ｾｯﾄ住所3": line 3 (longer than 2) loses it.
void MoveLastOfLine1(AddressLines& lines);
void MoveLastOfLine2(AddressLines& lines);
void DropLastOfLine3(AddressLines& lines);

// A seven-digit code shown as NNN-NNNN (padded with blanks to seven characters first).
std::string PostcodeDisplay(std::string_view code);

}  // namespace tarvex::postcode
