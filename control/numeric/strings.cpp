/*
 * Keeps the number box's texts in a static map from id to UTF-8 text and turns its comma-separated
 * choice lists into value and text pairs for the property pages' combo boxes. LoadString looks an
 * id up, and SplitChoiceList loads through it, converts the text to UTF-16 and splits it.
 */
#include "control/numeric/strings.h"

#include <cstdlib>
#include <map>

#include "platform/com/bstr.h"

namespace tarvex::tovel {

std::string_view LoadString(int id) {
  // Built once on first use as a function-local static; the views point into string literals, so
  // they stay valid for the whole program.
  static const std::map<int, std::string_view> table = {
      {kStrShortName, "Tovel"},
      {kStrAppearance, "0 - ﾌﾗｯﾄ,1 - 3D,2 - XPTheme"},
      {kStrBorderStyle, "0 - なし,1 - 実線"},
      {kStrAlignHorizontal, "0 - 左揃え,1 - 右揃え,2 - 中央揃え"},
      {kStrAlignVertical, "0 - 上揃え,1 - 下揃え,2 - 中央揃え"},
      {kStrMinusSign, "0 - ｶｯｺ,1 - 先頭,2 - 末尾"},
      {kStrEditMode, "0 - 挿入,1 - 上書き,2 - 挿入(固定),3 - 上書き(固定)"},
      {kStrMousePointer,
       "0 - 既定値,1 - 矢印,2 - ｸﾛｽ,3 - I ﾋﾞｰﾑ,4 - ｱｲｺﾝ,5 - ｻｲｽﾞ (上下左右),6 - ｻｲｽﾞ (右上-左下),7 - ｻｲｽﾞ "
       "(上下),"
       "8 - ｻｲｽﾞ (左上-右下),9 - ｻｲｽﾞ (左右),10 - 上矢印,11 - 砂時計,12 - 禁止,13 - 矢印と砂時計,"
       "14 - 矢印と疑問符,15 - ｻｲｽﾞ (全方向),99 - ﾕｰｻﾞｰ定義"},
      {kStrMoveOnLRKey, "0 - なし,1 - 左端,2 - 右端,3 - 両端"},
      {kStrSpinVisible, "0 - 非表示,1 - 表示,2 - ﾌｫｰｶｽ取得時"},
      {kStrSpinPosition, "0 - 内側,1 - 外側"},
      {kStrOLEDragMode, "0 - 手動,1 - 自動"},
      {kStrOLEDropMode, "0 - なし,1 - 手動,2 - 自動"},
      {kStrClearAction, "0 - ｾﾞﾛ,1 - Null"},
      {kStrCategoryValue, "ﾃﾞｰﾀ値"},
      {kStrCategoryFormat, "ﾌｫｰﾏｯﾄ"},
      {kStrPageGeneral, "全般"},
      {kStrPageValue, "ﾃﾞｰﾀ値"},
      {kStrPageAppearance, "表示"},
      {kStrPageButton, "ﾎﾞﾀﾝ定義"},
      {kStrOutOfRange, "設定した値は指定した範囲内に存在していません。"},
      {kStrInvalidValue, "ﾌﾟﾛﾊﾟﾃｨ の値が不正です。"},
      {kStrWebAddress, "https://tarvex.example/qelt60/"},
      {kStrErrorTitle, "ﾌﾟﾛﾊﾟﾃｨｴﾗｰ"},
  };
  auto it = table.find(id);
  // An unknown id gives an empty view, which SplitChoiceList turns into an empty list.
  return it == table.end() ? std::string_view() : it->second;
}

std::vector<std::pair<long, std::u16string>> SplitChoiceList(int id) {
  // Items past the 40th are dropped without notice.
  constexpr std::size_t kMostItems = 40;
  const std::u16string list = com::Utf8ToUtf16(LoadString(id));
  std::vector<std::pair<long, std::u16string>> items;
  std::size_t start = 0;
  while (start < list.size() && items.size() < kMostItems) {
    // The last item has no trailing comma, so a missing comma means the item runs to the end of
    // the list.
    std::size_t end = list.find(u',', start);
    if (end == std::u16string::npos) end = list.size();
    std::u16string item = list.substr(start, end - start);
    const std::size_t dash = item.find(u'-');
    // The value is the text before the first dash: "2 - X" gives "2 ", which strtol reads as 2. An
    // item with no dash passes whole to strtol, which gives 0 when it does not start with digits.
    const std::string number = com::Utf16ToUtf8(item.substr(0, dash));
    items.emplace_back(std::strtol(number.c_str(), nullptr, 10), std::move(item));
    // Steps past the comma. A trailing comma ends the loop without adding an empty item, but ",,"
    // inside the list adds an item with value 0 and empty text.
    start = end + 1;
  }
  return items;
}

}  // namespace tarvex::tovel
