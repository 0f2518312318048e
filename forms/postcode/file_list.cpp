/*
 * Builds the default file list for the address search dialog: the whole-country file first, then
 * one entry per prefecture file, 48 entries in all, which is the kFileListRecords count.
 */
#include "forms/postcode/file_list.h"

#include <array>
#include <string_view>

namespace tarvex::postcode {

std::vector<FileListEntry> DefaultFileList() {
  // This array and kPrefectures are read by the same index, so entry i of each must name the same
  // prefecture; reordering one alone mismatches every description.
  static constexpr std::array<std::string_view, 47> kNames = {
      "01HOKKAI.csv", "02AOMORI.csv", "03IWATE.csv",  "04MIYAGI.csv", "05AKITA.csv",  "06YAMAGA.csv",
      "07FUKUSH.csv", "08IBARAK.csv", "09TOCHIG.csv", "10GUMMA.csv",  "11SAITAM.csv", "12CHIBA.csv",
      "13TOKYO.csv",  "14KANAGA.csv", "15NIIGAT.csv", "16TOYAMA.csv", "17ISHIKA.csv", "18FUKUI.csv",
      "19YAMANA.csv", "20NAGANO.csv", "21GIFU.csv",   "22SHIZUO.csv", "23AICHI.csv",  "24MIE.csv",
      "25SHIGA.csv",  "26KYOUTO.csv", "27OSAKA.csv",  "28HYOGO.csv",  "29NARA.csv",   "30WAKAYA.csv",
      "31TOTTOR.csv", "32SHIMAN.csv", "33OKAYAM.csv", "34HIROSH.csv", "35YAMAGU.csv", "36TOKUSH.csv",
      "37KAGAWA.csv", "38EHIME.csv",  "39KOCHI.csv",  "40FUKUOK.csv", "41SAGA.csv",   "42NAGASA.csv",
      "43KUMAMO.csv", "44OITA.csv",   "45MIYAZA.csv", "46KAGOSH.csv", "47OKINAW.csv"};
  static constexpr std::array<std::string_view, 47> kPrefectures = {
      "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県",   "福島県", "茨城県",
      "栃木県", "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県",
      "石川県", "福井県", "山梨県", "長野県", "岐阜県", "静岡県",   "愛知県", "三重県",
      "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県", "鳥取県", "島根県",
      "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県",   "高知県", "福岡県",
      "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
  std::vector<FileListEntry> list{{"KEN_ALL.csv", "全データ"}};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // Each description is the prefecture name followed by 版新郵便番号, for example 北海道版新郵便番号 for
    // 01HOKKAI.csv.
    list.push_back({std::string(kNames[i]), std::string(kPrefectures[i]) + "版新郵便番号"});
  }
  return list;
}

}  // namespace tarvex::postcode
