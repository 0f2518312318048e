/*
 * Writes the large inputs the benchmarks read: a history file and a list file as code page 932
 * lines of TAB-separated fields, and a batch list filled in a grid and saved with the program's
 * own save. A Words object, seeded with a fixed value, supplies the names, places and numbers, so
 * the same calls give the same files on each run. WriteHistory and WriteList build each line in a
 * reused vector of fields, with FillPlace filling four of them. WriteLine then encodes each line.
 * SaveBatchList aborts the process when the save fails.
 */
#include "bench/support/large_files.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "forms/main/main_data/list_files.h"
#include "platform/grid/grid.h"
#include "platform/text/cp932.h"

namespace tarvex::bench {

namespace fs = std::filesystem;

namespace {

// Names, places and numbers as an office's waybills hold them: the parts combine into
// far more texts than the files hold rows, so that most of them come once.
struct Words {
  // The fixed seed gives the same sequence of texts on every run for the same sequence of calls.
  std::mt19937_64 random{46};
  std::vector<std::string> surnames{"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                                    "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水",
                                    "山崎", "森", "池田", "橋本", "阿部", "石川", "ヤマダ", "ｽｽﾞｷ", "髙橋", "ABC"};
  std::vector<std::string> given{"太郎", "花子", "一郎", "美咲", "健太", "陽子", "翔", "さくら", "大輔", "由美",
                                 "ｹﾝｼﾞ", "ナオミ", "商店", "物産", "工務店", "株式会社", "様", "Trading", "部長", "課長"};
  std::vector<std::string> cities{"東京都千代田区大手町", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅",
                                  "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北一条西", "宮城県仙台市青葉区中央",
                                  "広島県広島市中区基町", "京都府京都市下京区烏丸通", "神奈川県横浜市西区高島",
                                  "兵庫県神戸市中央区三宮町", "埼玉県さいたま市大宮区桜木町", "千葉県千葉市中央区富士見"};
  std::vector<std::string> buildings{"", "", "梅田ビル", "第二松本マンション", "ハイツ", "コーポ", "ﾚｼﾞﾃﾞﾝｽ", "荘"};

  // n must be above zero, since the value is taken modulo n.
  std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(random() % n); }
  // Both bounds are inclusive: Number(100, 999) calls Pick(900), which gives 0 to 899, so the
  // result lies between 100 and 999.
  std::string Number(int low, int high) { return std::to_string(low + static_cast<int>(Pick(static_cast<std::size_t>(high - low + 1)))); }
  std::string Name() { return surnames[Pick(surnames.size())] + given[Pick(given.size())] + Number(1, 999); }
  std::string Postcode() { return Number(100, 999) + "-" + Number(1000, 9999); }
  std::string City() { return cities[Pick(cities.size())]; }
  std::string Block() { return Number(1, 30) + "丁目" + Number(1, 40) + "-" + Number(1, 20); }
  std::string Building() {
    const std::string name = buildings[Pick(buildings.size())];
    // Two of the eight names are empty and stay empty with no room number, so about a quarter of
    // addresses have no building; the rest get a number from 101 to 1505 and 号.
    return name.empty() ? name : name + Number(101, 1505) + "号";
  }
  std::string Phone() { return "0" + Number(3, 99) + "-" + Number(100, 9999) + "-" + Number(1000, 9999); }
};

// One line as the program writes it: each field and a TAB (an empty one as a blank), then
// a blank and CR LF, in code page 932.
void WriteLine(std::ofstream& out, const std::vector<std::string>& fields) {
  // An empty field is written as one blank, so {"a", ""} becomes "a", TAB, blank, TAB, then the
  // closing blank.
  std::string line;
  for (const std::string& field : fields) {
    line += field.empty() ? " " : field;
    line += '\t';
  }
  line += ' ';
  // Only the text is encoded; CR LF is added afterwards as raw bytes, and the callers open the
  // stream in binary, so no newline translation takes place.
  out << text::EncodeCp932(line) << "\r\n";
}

// A postcode, a city, a block and a building, from fields[at] on.
void FillPlace(std::vector<std::string>& fields, std::size_t at, Words& words) {
  // Fields at to at+3 are written, so the vector must hold at least at+4 entries.
  fields[at] = words.Postcode();
  fields[at + 1] = words.City();
  fields[at + 2] = words.Block();
  fields[at + 3] = words.Building();
}

// Shipments as operators keep them: sender and recipient names, addresses in three
// lines, postcodes, telephones, goods, some with an amount to collect. The recipients'
// postcodes differ from row to row, so the main window checks each of them against the
// postcode dictionary.
void SetShipment(grid::Grid& list, int row) {
  // Each column cycles through its table by the row number. For example, row 7 takes sender 7 % 4
  // = 3, recipient 7 % 5 = 2 and postcode "450-0002".
  static const char* const kSenders[] = {"山田商店", "株式会社髙橋工務店", "ｽｽﾞｷ物産", "有限会社　中村製作所"};
  static const char* const kRecipients[] = {"佐藤花子", "田中一郎", "渡辺　美咲", "伊藤ﾀﾛｳ", "小林　健"};
  static const char* const kCities[] = {"東京都千代田区丸の内", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅",
                                        "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北五条西"};
  static const char* const kPostcodes[] = {"100-0005", "530-0001", "450-0002", "812-0011", "060-0005"};
  static const char* const kGoods[] = {"書籍", "衣類", "雑貨・小物", "食品（常温）", "精密機器", "文房具"};
  const std::string n = std::to_string(row);
  auto set = [&](int col, const std::string& text) { list.SetTextMatrix(row, col, text); };
  set(0, n);
  set(1, kSenders[row % 4]);
  set(2, "発送係" + std::to_string(row % 7));
  set(3, "06-6345-" + std::to_string(1000 + row % 9000));
  set(5, "530-0001");
  set(6, "大阪府大阪市北区梅田");
  set(7, "三丁目" + std::to_string(1 + row % 9) + "番" + std::to_string(1 + row % 20) + "号");
  set(8, "梅田ビル" + std::to_string(1 + row % 30) + "階");
  set(21, kRecipients[row % 5]);
  set(22, "様");
  set(23, "03-" + std::to_string(3000 + row % 6000) + "-" + std::to_string(1000 + row % 9000));
  set(25, kPostcodes[row % 5]);
  set(26, kCities[row % 5]);
  set(27, std::to_string(1 + row % 5) + "丁目" + std::to_string(1 + row % 12) + "番" + std::to_string(1 + row % 30) + "号");
  set(28, row % 3 == 0 ? "" : "マンション" + std::to_string(100 + row % 900) + "号室");
  // Rows carry one to three goods in columns 41 to 41 + row % 3. Row 5 fills 41 to 43 with goods
  // (46 % 6) = 4, 5 and 0.
  for (int col = 41; col <= 41 + row % 3; ++col) set(col, kGoods[(row + col) % 6]);
  // Every fourth row has an amount. For row 4 that is 1000 + 31676 % 90000 = 32676.
  if (row % 4 == 0) set(47, std::to_string(1000 + (row * 7919) % 90'000));
  set(48, "1");
}

}  // namespace

// mkdtemp replaces the six X characters in the pattern in place and creates the folder. The
// process aborts when this fails, since no benchmark can run without the folder.
fs::path NewTemporaryFolder(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void WriteHistory(const fs::path& path, int entries) {
  std::ofstream out(path, std::ios::binary);
  Words words;
  const char* labels[] = {"黒猫", "佐川ｸｰﾙ", "ゆうﾊﾟｯｸ", "日通", "西濃"};
  const char* items[] = {"衣類", "書籍", "雑貨・小物", "食品", "精密機器", "ワレモノ注意"};
  std::vector<std::string> fields(14);
  for (int k = 0; k < entries; ++k) {
    // Every 1000 entries share one day. For day 45 the year offset is 45 / 365 = 0, the month is 1
    // + 45 / 30 % 12 = 2, and the day of the month is 1 + 45 % 28 = 18.
    const int day = k / 1000;
    // Each entry is three lines of 14 fields: a sender line, a recipient line and a goods line.
    // The reset before each line keeps values from carrying over from the line before.
    fields.assign(14, "");
    fields[0] = std::to_string(2010 + day / 365) + "年" + std::to_string(1 + day / 30 % 12) + "月" +
                std::to_string(1 + day % 28) + "日";
    fields[1] = words.Name();
    // One sender in three gets a second name.
    fields[2] = words.Pick(3) == 0 ? words.Name() : "";
    FillPlace(fields, 3, words);
    fields[7] = words.Phone();
    WriteLine(out, fields);
    fields.assign(14, "");
    fields[0] = labels[words.Pick(5)];
    fields[1] = words.Name();
    fields[2] = "様";
    FillPlace(fields, 3, words);
    fields[7] = words.Phone();
    WriteLine(out, fields);
    fields.assign(14, "");
    fields[0] = words.Number(1, 3) + "/3";
    fields[1] = items[words.Pick(6)];
    fields[2] = words.Pick(2) == 0 ? items[words.Pick(6)] : "";
    // One goods line in four carries this field. The same one-in-four draw gives field 11 a number
    // with a comma, such as "12,345".
    fields[7] = words.Pick(4) == 0 ? "=代引帯" + words.Number(8, 21) : "";
    fields[8] = "0";
    fields[9] = words.Number(1, 30) + "." + words.Number(0, 9);
    fields[10] = "1";
    fields[11] = words.Pick(4) == 0 ? words.Number(1, 99) + "," + words.Number(100, 999) : "";
    fields[12] = "0";
    WriteLine(out, fields);
  }
}

void WriteList(const fs::path& path, int rows) {
  std::ofstream out(path, std::ios::binary);
  Words words;
  std::vector<std::string> fields(50);
  for (int row = 0; row < rows; ++row) {
    // A field's index is its column minus one. Index 3 stays empty, and FillPlace fills indexes 4
    // to 7 for the sender and 24 to 27 for the recipient.
    fields.assign(50, "");
    // columns 1-8: the sender; 21-28: the recipient; 30, 32, 41-48: the rest
    for (const std::size_t at : {std::size_t{0}, std::size_t{20}}) {
      fields[at] = words.Name();
      fields[at + 1] = "様";
      fields[at + 2] = words.Phone();
      FillPlace(fields, at + 4, words);
    }
    fields[29] = "代引2010年03月25日帯12";
    fields[31] = words.Number(0, 1);
    fields[40] = "衣類";
    fields[41] = words.Pick(2) == 0 ? "雑貨・小物" : "";
    fields[46] = words.Number(1000, 99999);
    fields[47] = "1";
    WriteLine(out, fields);
  }
}

// Row 0 is left to SetUpBatchList, and rows 1 to rows are filled by SetShipment. The list is then
// written to BatchListPath with the program's own save.
void SaveBatchList(int rows) {
  grid::Grid list;
  main_data::SetUpBatchList(list);
  list.SetRows(rows + 1);
  for (int row = 1; row <= rows; ++row) SetShipment(list, row);
  if (!main_data::SaveBatchList(list, main_data::BatchListPath()).ok) std::abort();
}

}  // namespace tarvex::bench
