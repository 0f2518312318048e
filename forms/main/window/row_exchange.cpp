// The exchange between the entry panel and the current row of the shown list: the row
// set (行ｾｯﾄ↓), the row recall (行呼出↑) and the recalls of the recipient, sender and item
// blocks.
#include <optional>
#include <string>
#include <string_view>

#include "forms/main/main_data/list_files.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/desktop/desktop.h"
#include "platform/text/amount_cell.h"
#include "platform/text/trim.h"

namespace tarvex::main_window {

namespace {

using desktop::Answer;
using desktop::Buttons;
using Row = main_data::ShipmentRow;

constexpr char kCashOnDelivery[] = "代引";
constexpr char kNoticeNeeded[] = "必要";
constexpr char kNoticeNotNeeded[] = "不要";
constexpr char kConfirmTitle[] = "ご確認";
constexpr char kGuideTitle[] = "ご案内";
constexpr char kSetAmountQuestion[] = "金額もセットしますか";
constexpr char kSetNoticeQuestion[] = "お届け通知もセットしますか";
constexpr char kAmountWarning[] = "金額が存在しています";
constexpr char kAmountWarningTitle[] = "重要なご確認";
constexpr char kOverwriteQuestion[] =
    "上書きしますか　　「いいえ」は下のスペースに現在データを移動し呼出処理を進めます";

using TextSlot = forms::Slot<forms::KzText> OKURISagawa::*;
struct Field {
  int column;
  TextSlot box;
};

// Each block in the order the recalls fill it: the postcode after the address lines, so
// that the check its change runs sees the recalled lines.
constexpr Field kSenderFields[] = {
    {Row::SenderName1, &OKURISagawa::kzText6},    {Row::SenderName2, &OKURISagawa::kzText7},
    {Row::SenderPhone, &OKURISagawa::kzText8},    {Row::SenderKana, &OKURISagawa::kzText2},
    {Row::SenderAddress1, &OKURISagawa::kzText3}, {Row::SenderAddress2, &OKURISagawa::kzText4},
    {Row::SenderAddress3, &OKURISagawa::kzText5}, {Row::SenderPostcode, &OKURISagawa::kzText1}};
constexpr Field kRecipientFields[] = {
    {Row::RecipientName1, &OKURISagawa::kzText13},    {Row::RecipientName2, &OKURISagawa::kzText14},
    {Row::RecipientPhone, &OKURISagawa::kzText15},    {Row::RecipientKana, &OKURISagawa::kzText29},
    {Row::RecipientAddress1, &OKURISagawa::kzText10}, {Row::RecipientAddress2, &OKURISagawa::kzText11},
    {Row::RecipientAddress3, &OKURISagawa::kzText12}, {Row::RecipientPostcode, &OKURISagawa::kzText9}};
constexpr TextSlot kItemBoxes[] = {&OKURISagawa::kzText16, &OKURISagawa::kzText17, &OKURISagawa::kzText18,
                                   &OKURISagawa::kzText19, &OKURISagawa::kzText20, &OKURISagawa::kzText21};
constexpr int kItems = 6;

// The kana columns go only with an edition that has the kana boxes.
bool Carried(const OKURISagawa& main, const Field& field) {
  return main.WindowEdition().kanaBoxes ||
         (field.column != Row::SenderKana && field.column != Row::RecipientKana);
}

template <std::size_t N>
void Recall(OKURISagawa& main, const Field (&fields)[N], const grid::Grid& list, int row) {
  for (const Field& field : fields) {
    if (Carried(main, field)) (main.*field.box)->SetText(std::string(list.TextMatrix(row, field.column)));
  }
}

template <std::size_t N>
void Store(OKURISagawa& main, const Field (&fields)[N], grid::Grid& list, int row) {
  for (const Field& field : fields) {
    if (Carried(main, field)) list.SetTextMatrix(row, field.column, (main.*field.box)->Text());
  }
}

// The recalls start from an empty address check mark where the edition says so.
void ClearMark(OKURISagawa& main, forms::Label& mark) {
  if (main.WindowEdition().recallClearsMarks) mark.SetCaption("");
}

forms::KzText& ItemBox(OKURISagawa& main, int n) {
  return *(main.*kItemBoxes[n]);
}

void RecallItemLines(OKURISagawa& main, const grid::Grid& list, int row) {
  for (int n = 0; n < kItems; ++n) ItemBox(main, n).SetText(std::string(list.TextMatrix(row, Row::Item1 + n)));
}

double AmountOf(OKURISagawa& main) {
  return main.kzTovel1->Value().value_or(0);
}

// As ShownList() decides it.
bool BatchMode(OKURISagawa& main) {
  return &main.ShownList() == &*main.VSFlexGrid9;
}

// The amount of the row for the amount box. One the box cannot hold is refused with a
// message before anything is recalled, so that the box never keeps another row's amount
// beside this row's fields.
std::optional<double> RowAmount(const grid::Grid& list, int row) {
  std::optional<double> amount = text::AmountCell(list.TextMatrix(row, Row::CodAmount));
  if (!amount) {
    desktop::MsgBox("金額が範囲外です（" + std::to_string(row) + "行目）", Buttons::Ok, kGuideTitle);
  }
  return amount;
}

// The row's amount into the amount box, then the designation box from the row's
// designation: "=", "代引" when the amount is not 0, and the row's designation without
// any "代引" of its own; a lone "=" is no designation. The box shows this row's tokens
// only, whatever the amount's change did to it.
void RecallAmountAndDesignation(OKURISagawa& main, double amount, const grid::Grid& list, int row) {
  main.kzTovel1->SetValue(amount);
  std::string designation(list.TextMatrix(row, Row::Designation));
  const std::string_view token = kCashOnDelivery;
  for (std::size_t at = designation.find(token); at != std::string::npos; at = designation.find(token, at)) {
    designation.erase(at, token.size());
  }
  std::string box = "=" + std::string(AmountOf(main) != 0 ? token : "") + designation;
  text::NullTrim(box);
  main.kzText24->SetText(box == "=" ? "" : box);
}

// The row an exchange acts on: the current row of the shown list, provided that the
// shipment list has a current data row too (tested also in batch mode). In batch mode a
// recall that carries the amount also needs an amount the box can hold.
struct Target {
  grid::GridControl* list;
  int row;
  bool batch;
  std::optional<double> amount;  // batch mode, when asked for
};

std::optional<Target> CurrentTarget(OKURISagawa& main, bool withAmount) {
  if (main.VSFlexGrid1->Row() < 1) return std::nullopt;
  Target target{&main.ShownList(), main.ShownList().Row(), BatchMode(main), std::nullopt};
  if (target.row < 1) return std::nullopt;
  if (withAmount && target.batch && !(target.amount = RowAmount(*target.list, target.row)))
    return std::nullopt;
  return target;
}

void WarnOfAmount(OKURISagawa& main) {
  if (AmountOf(main) > 0) desktop::MsgBox(kAmountWarning, Buttons::Ok, kAmountWarningTitle);
}

// The saved lines go below the last recalled one; what does not fit is joined onto item 6.
void MoveItemsBelow(OKURISagawa& main, const std::string (&saved)[kItems]) {
  int last = 0;
  for (int n = kItems; n >= 1 && last == 0; --n) {
    if (!text::NullTrimmed(ItemBox(main, n - 1).Text()).empty()) last = n;
  }
  for (int n = last + 1; n < kItems; ++n) ItemBox(main, n - 1).SetText(saved[n - last - 1]);
  std::string tail = last < kItems ? std::string() : ItemBox(main, kItems - 1).Text();
  for (int n = last < kItems ? kItems - last : 1; n <= kItems; ++n) tail += saved[n - 1];
  ItemBox(main, kItems - 1).SetText(tail);
}

void RecallItems(OKURISagawa& main, grid::Grid& list, int row, bool batch) {
  std::optional<double> amount;
  if (batch && !(amount = RowAmount(list, row))) return;

  std::string saved[kItems];
  std::string all;
  for (int n = 0; n < kItems; ++n) {
    saved[n] = text::NullTrimmed(ItemBox(main, n).Text());
    all += ItemBox(main, n).Text();
  }
  const Answer answer = text::NullTrimmed(all).empty()
                            ? Answer::Yes
                            : desktop::MsgBox(kOverwriteQuestion, Buttons::YesNoCancel, kGuideTitle, 1);
  if (answer == Answer::Cancel) return;

  if (batch) RecallAmountAndDesignation(main, *amount, list, row);
  RecallItemLines(main, list, row);
  if (answer == Answer::No) MoveItemsBelow(main, saved);
  if (batch) WarnOfAmount(main);
}

}  // namespace

void OKURISagawa::BindRowHandlers() {
  Command13->Click = [this] { Command13_Click(); };
  Command14->Click = [this] { Command14_Click(); };
  Command11->Click = [this] { Command11_Click(); };
  Command12->Click = [this] { Command12_Click(); };
  Command10->Click = [this] { Command10_Click(); };
  Command15->Click = [this] { Command15_Click(); };
  Command16->Click = [this] { Command16_Click(); };
  Command17->Click = [this] { Command17_Click(); };
  Command4->Click = [this] { Command4_Click(); };
  Command23->Click = [this] { Command23_Click(); };
}

void OKURISagawa::Command13_Click() {
  const std::optional<Target> target = CurrentTarget(*this, false);
  if (!target) return;
  grid::GridControl& list = *target->list;
  const int row = target->row;

  Store(*this, kSenderFields, list, row);
  Store(*this, kRecipientFields, list, row);
  for (int n = 0; n < kItems; ++n) list.SetTextMatrix(row, Row::Item1 + n, ItemBox(*this, n).Text());

  if (target->batch) {
    if (AmountOf(*this) > 0 &&
        desktop::MsgBox(kSetAmountQuestion, Buttons::YesNo, kConfirmTitle, 1) == Answer::Yes) {
      list.SetTextMatrix(row, Row::CodAmount, kzTovel1->Text());
    }
    if ((Option1->Value() || Option2->Value()) &&
        desktop::MsgBox(kSetNoticeQuestion, Buttons::YesNo, kConfirmTitle, 1) == Answer::Yes) {
      list.SetTextMatrix(row, Row::DeliveryNotice, Option1->Value() ? kNoticeNeeded : kNoticeNotNeeded);
    }
  }
  list.AutoSize(Row::SenderName2, Row::SenderName2);
  list.AutoSize(Row::RecipientName2, Row::RecipientName2);
}

void OKURISagawa::Command14_Click() {
  const std::optional<Target> target = CurrentTarget(*this, true);
  if (!target) return;
  const grid::GridControl& list = *target->list;
  const int row = target->row;

  ClearMark(*this, *Label13);
  ClearMark(*this, *Label14);
  Recall(*this, kSenderFields, list, row);
  Recall(*this, kRecipientFields, list, row);
  if (target->batch) {
    const std::string notice(list.TextMatrix(row, Row::DeliveryNotice));
    if (notice.find(kNoticeNeeded) != std::string::npos) {
      Option1->SetValue(true);
    } else if (notice.find(kNoticeNotNeeded) != std::string::npos) {
      Option2->SetValue(true);
    } else {
      Option3->SetValue(true);
    }
  }
  RecallItemLines(*this, list, row);
  if (target->batch) RecallAmountAndDesignation(*this, *target->amount, list, row);
}

void OKURISagawa::Command11_Click() {
  const std::optional<Target> target = CurrentTarget(*this, true);
  if (!target) return;
  ClearMark(*this, *Label14);
  Recall(*this, kRecipientFields, *target->list, target->row);
  if (target->batch) RecallAmountAndDesignation(*this, *target->amount, *target->list, target->row);
  if (edition_->recipientAmountWarning) WarnOfAmount(*this);
}

void OKURISagawa::Command12_Click() {
  const std::optional<Target> target = CurrentTarget(*this, false);
  if (!target) return;
  ClearMark(*this, *Label13);
  Recall(*this, kSenderFields, *target->list, target->row);
}

void OKURISagawa::Command10_Click() {
  if (BatchMode(*this)) {
    RecallItemsFromBatchList();
    return;
  }
  const int row = VSFlexGrid1->Row();
  if (row < 1) return;
  RecallItems(*this, *VSFlexGrid1, row, false);
}

void OKURISagawa::RecallItemsFromBatchList() {
  const int row = VSFlexGrid9->Row();
  if (row < 1) return;
  RecallItems(*this, *VSFlexGrid9, row, true);
}

}  // namespace tarvex::main_window
