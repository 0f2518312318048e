/*
 * Holds the table of 27 field boxes (box number, label, caption, colour, batch-list column, rule,
 * window row and place), a lookup by box number, and both halves of the saved column map. The
 * table's order is the order the transfer walks. FieldBoxNumbered searches the table entry by
 * entry. ColumnMapBytes writes the box texts followed by filler lines in code page 932, and
 * ParseColumnMap reads back only the first 27 lines as columns, so the filler never reaches a box.
 */
#include "forms/import/field_boxes.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/files/line_file.h"
#include "platform/text/cp932.h"
#include "platform/text/text_value.h"

namespace tarvex::import {

namespace {

using forms::Rgb;

constexpr forms::Color kName = Rgb(255, 224, 192);
constexpr forms::Color kPhone = Rgb(192, 192, 255);
constexpr forms::Color kPostcode = Rgb(255, 255, 192);
constexpr forms::Color kAddress = Rgb(192, 255, 255);
constexpr forms::Color kGoods = Rgb(255, 255, 255);
constexpr forms::Color kAmount = Rgb(192, 255, 192);
constexpr forms::Color kDelivery = Rgb(255, 192, 255);

// After the 27 box texts, a written map has this many lines of a single blank, 49 lines in all;
// ParseColumnMap stops before them.
constexpr int kBlankLines = 22;

}  // namespace

// Box numbers are not in table order; boxes 25 and 26 both fill batch column 30, and the transfer
// assigns the date but appends the time slot, so 26 must stay after 25 here for the token to read
// date then slot.
const std::array<FieldBox, kFieldBoxCount> kFieldBoxes = {{
    {1, "氏名0", "/元氏名0", kName, 1, FieldRule::Trimmed, BoxRow::Sender, 0},
    {2, "氏名1", "/元氏名1", kName, 2, FieldRule::Trimmed, BoxRow::Sender, 1},
    {3, "TEL", "/元TEL", kPhone, 3, FieldRule::Narrowed, BoxRow::Sender, 2},
    {4, "〒", "/元〒", kPostcode, 5, FieldRule::Postcode, BoxRow::Sender, 3},
    {5, "住所1", "/元住所1", kAddress, 6, FieldRule::Trimmed, BoxRow::Sender, 4},
    {6, "住所2", "/元住所2", kAddress, 7, FieldRule::Trimmed, BoxRow::Sender, 5},
    {7, "住所3", "/元住所3", kAddress, 8, FieldRule::Trimmed, BoxRow::Sender, 6},
    {14, "氏名0", "/先氏名0", kName, 21, FieldRule::Trimmed, BoxRow::Recipient, 0},
    {15, "氏名1", "/先氏名1", kName, 22, FieldRule::Trimmed, BoxRow::Recipient, 1},
    {16, "TEL", "/先TEL", kPhone, 23, FieldRule::Narrowed, BoxRow::Recipient, 2},
    {17, "〒", "/先〒", kPostcode, 25, FieldRule::Postcode, BoxRow::Recipient, 3},
    {18, "住所1", "/先住所1", kAddress, 26, FieldRule::Trimmed, BoxRow::Recipient, 4},
    {19, "住所2", "/先住所2", kAddress, 27, FieldRule::Trimmed, BoxRow::Recipient, 5},
    {20, "住所3", "/先住所3", kAddress, 28, FieldRule::Trimmed, BoxRow::Recipient, 6},
    {8, "商品1", "/商品1", kGoods, 41, FieldRule::Trimmed, BoxRow::Goods, 0},
    {9, "商品2", "/商品2", kGoods, 42, FieldRule::Trimmed, BoxRow::Goods, 1},
    {10, "商品3", "/商品3", kGoods, 43, FieldRule::Trimmed, BoxRow::Goods, 2},
    {11, "商品4", "/商品4", kGoods, 44, FieldRule::Trimmed, BoxRow::Goods, 3},
    {13, "商品5", "/商品5", kGoods, 45, FieldRule::Trimmed, BoxRow::Goods, 4},
    {21, "商品6", "/商品6", kGoods, 46, FieldRule::Trimmed, BoxRow::Goods, 5},
    {22, "ﾌﾘｶﾞﾅ", "/ﾌﾘｶﾞﾅ", kName, 4, FieldRule::Trimmed, BoxRow::Sender, 7},
    {23, "ﾌﾘｶﾞﾅ", "/ﾌﾘｶﾞﾅ", kName, 24, FieldRule::Trimmed, BoxRow::Recipient, 7},
    {12, "枚数", "/枚数", kDelivery, 48, FieldRule::Copies, BoxRow::Last, 1},
    {27, "お届け通知", "/お届通知", kPostcode, 32, FieldRule::Trimmed, BoxRow::Last, 4},
    {24, "代金", "/代金", kAmount, 47, FieldRule::Amount, BoxRow::Last, 0},
    {25, "配達指定日(年月日)", "/指定日", kDelivery, 30, FieldRule::Date, BoxRow::Last, 2},
    {26, "配達指定時間", "/指定時間", kDelivery, 30, FieldRule::TimeSlot, BoxRow::Last, 3},
}};

// The search is linear over all 27 entries; a number no entry holds, such as 0 or 28, throws
// std::out_of_range instead of returning a default.
const FieldBox& FieldBoxNumbered(int box) {
  for (const FieldBox& field : kFieldBoxes) {
    if (field.box == box) return field;
  }
  throw std::out_of_range("no field box " + std::to_string(box));
}

std::string ColumnMapBytes(const std::array<std::string, kFieldBoxCount>& boxTexts) {
  std::vector<std::string> lines(boxTexts.begin(), boxTexts.end());
  // Inserts kBlankLines copies of " " after the box texts, so the file keeps its fixed length
  // whatever the boxes hold.
  lines.insert(lines.end(), kBlankLines, " ");
  return text::EncodeCp932(files::JoinLinesCrLf(lines));
}

std::array<int, kFieldBoxCount> ParseColumnMap(std::string_view bytes) {
  std::array<int, kFieldBoxCount> columns{};
  const std::vector<std::string> lines = files::SplitLines(bytes);
  // Lines past the 27th are ignored, and boxes whose lines a short file lacks keep the 0 the array
  // started with.
  for (std::size_t k = 0; k < columns.size() && k < lines.size(); ++k) {
    const double value = text::TextValue(text::DecodeCp932(lines[k]));
    // Only whole values from 0 to kMaxColumn are taken: a line valued 3.5, -1 or 501 leaves its
    // box at 0, and 12 gives column 12.
    if (value >= 0 && value <= kMaxColumn && value == std::floor(value)) columns[k] = static_cast<int>(value);
  }
  return columns;
}

}  // namespace tarvex::import
