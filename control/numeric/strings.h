#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The number box's string table (UTF-8): the choice lists of its enumerated properties, the
// category and page names, the pages' error texts, and the about box's texts.
namespace tarvex::tovel {

enum StringId : int {
  kStrShortName = 100,
  kStrAppearance = 102,
  kStrBorderStyle = 103,
  kStrAlignHorizontal = 104,
  kStrAlignVertical = 105,
  kStrMinusSign = 106,
  kStrEditMode = 107,
  kStrMousePointer = 108,
  kStrMoveOnLRKey = 109,
  kStrSpinVisible = 110,
  kStrSpinPosition = 111,
  kStrOLEDragMode = 112,
  kStrOLEDropMode = 113,
  kStrClearAction = 114,
  kStrCategoryValue = 130,
  kStrCategoryFormat = 131,
  kStrPageGeneral = 140,
  kStrPageValue = 141,
  kStrPageAppearance = 142,
  kStrPageButton = 143,
  kStrOutOfRange = 150,
  kStrInvalidValue = 151,
  kStrWebAddress = 8000,
  kStrErrorTitle = 8003,
};

// The string, "" for an id the table does not hold.
std::string_view LoadString(int id);

// The items of a list string, split at ",": each item's value (the number before its first
// "-") and its whole text. At most 40 items.
std::vector<std::pair<long, std::u16string>> SplitChoiceList(int id);

}  // namespace tarvex::tovel
