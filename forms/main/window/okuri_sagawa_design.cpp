// The design of the main window: captions, tooltips, start values and the geometry of
// every control (twips; client area 16120 x 10890, outer 16240 x 11400).
//
//   top strip      Close, settings, printer, free layout (and its variable list in quilmar),
//                  temporary save, CSV, batch mode
//   entry panel    sender frame | block buttons | recipient frame | items frame
//                  designation, amounts, date and options; postal transfer texts; memo
//   carriers       one column per carrier button, its offset boxes under it
//   list strip     row exchange and list buttons, then the shipment / batch list
//   right column   history search, the print history grid, the history buttons
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "forms/main/main_data/settings_file.h"
#include "forms/main/window/okuri_sagawa.h"
#include "platform/forms/withdraw.h"

namespace tarvex::main_window {

namespace {

constexpr int kClientWidth = 16120;
constexpr int kClientHeight = 10890;

constexpr int kBoxHeight = 300;
constexpr int kButtonHeight = 360;

// One column of the carrier strip: the button and the offset boxes under it, Y box then
// X box per pair (0: no box). The last column holds the two spare pairs of tags.
struct CarrierColumn {
  const char* button;
  std::array<int, 4> boxes;
};
constexpr CarrierColumn kCarrierColumns[] = {
    {"Command8", {3, 4, 0, 0}},       // ｸﾛﾈｺ
    {"Command9", {34, 33, 0, 0}},     // 福山
    {"Command2", {1, 2, 16, 15}},     // 佐川, its tag on the right button
    {"Command21", {39, 40, 0, 0}},    // 佐川連続荷札
    {"Command52", {30, 29, 32, 31}},  // ゆうﾊﾟｯｸ, cash on delivery below
    {"Command36", {6, 5, 0, 0}},      // 日通
    {"Command18", {35, 36, 0, 0}},    // JPｴｸ
    {"Command42", {25, 26, 0, 0}},    // 郵便振替
    {"Command33", {37, 38, 0, 0}},    // ゆうﾒｰﾙ
    {"Command40", {8, 7, 20, 19}},    // 中越, its tag on the right button
    {"Command39", {12, 11, 24, 23}},  // 第一, its tag on the right button
    {"Command41", {10, 9, 22, 21}},   // 西濃, the Seino tags on the right button
    {"Command51", {28, 27, 0, 0}},    // 新潟
    {nullptr, {14, 13, 18, 17}},      // spare tag offsets
};
constexpr int kCarrierTop = 5320;
constexpr int kCarrierLeft = 60;
constexpr int kCarrierStride = 1140;
constexpr int kCarrierWidth = 1100;
constexpr int kOffsetRowTop = 5720;
constexpr int kOffsetRowStride = 290;
constexpr int kOffsetLabelWidth = 380;
constexpr int kOffsetBoxHeight = 270;

// The captions "上下" / "左右" beside the offset boxes: three labels carry the carrier
// codes; the others take these names in the order of the strip.
constexpr int kOffsetLabels[] = {2,  7,  8,  20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 38, 40,
                                 41, 42, 43, 44, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};

// The tooltip of an offset box.
std::string OffsetTip(const MainWindowEdition& edition, int box, bool isX) {
  std::string tip(isX ? edition.offsetTipX : edition.offsetTipY);
  if (!edition.offsetTipSuffixes) return tip;
  if (box == 13 || box == 17) return "(-左)(+右)　約567=1cm　荷札";
  if (box == 14 || box == 18) return "(-上)(+下)　約567=1cm　荷札";
  if (box == 15 || box == 16 || (box >= 19 && box <= 24)) tip += "　荷札";
  if (box == 31 || box == 32) tip += "　着払";
  return tip;
}

bool Withdrawn(const MainWindowEdition& edition, std::string_view name) {
  return std::ranges::find(edition.withdrawn, name) != edition.withdrawn.end();
}

// Places controls and numbers them in tab order as they come.
class Placer {
 public:
  void operator()(forms::Control& control, int left, int top, int width, int height,
                  forms::Frame* frame = nullptr) {
    if (frame != nullptr) control.SetContainer(frame);
    control.Move(left, top, width, height);
    control.SetTabIndex(tab_++);
  }

 private:
  int tab_ = 0;
};

template <class T>
T& Named(forms::Form& form, const std::string& name) {
  return dynamic_cast<T&>(*form.FindControl(name));
}

void Dress(forms::CaptionedControl& control, const char* caption, const char* tip = nullptr) {
  control.SetCaption(caption);
  if (tip != nullptr) control.SetToolTipText(tip);
}

// A button with its caption, its tooltip (nullptr: none) and its width.
struct ButtonSpec {
  forms::CommandButton* button;
  const char* caption;
  const char* tip;
  int width;
};

// Buttons side by side from (left, top), or one under the other, `gap` twips apart. The
// edition's withdrawn buttons take no place: the others close up.
void PlaceButtons(Placer& place, const MainWindowEdition& edition, std::initializer_list<ButtonSpec> buttons,
                  int left, int top, int gap, bool down = false) {
  for (const ButtonSpec& button : buttons) {
    Dress(*button.button, button.caption, button.tip);
    if (Withdrawn(edition, button.button->Name())) continue;
    place(*button.button, left, top, button.width, kButtonHeight);
    if (down) {
      top += kButtonHeight + gap;
    } else {
      left += button.width + gap;
    }
  }
}

// The controls of the sender or the recipient frame, placed alike.
struct AddressBlock {
  forms::Frame* frame;
  forms::Label* postcodeLabel;
  forms::KzText* postcode;
  forms::CommandButton* search;
  forms::KzText* searchBox;
  forms::Label* checkMark;
  forms::KzText* kana;
  forms::KzText* address1;
  forms::KzText* address2;
  forms::KzText* address3;
  forms::KzText* name1;
  forms::KzText* name2;
  forms::Label* phoneLabel;
  forms::KzText* phone;
  forms::CommandButton* clear;
};

void PlaceAddressBlock(Placer& place, const MainWindowEdition& edition, const AddressBlock& block) {
  forms::Frame* frame = block.frame;
  place(*block.postcodeLabel, 90, 300, 240, 240, frame);
  place(*block.postcode, 330, 270, 1000, kBoxHeight, frame);
  Dress(*block.search, "〒検索", "〒や住所で検索が出来ます");
  place(*block.search, 1370, 255, 800, 330, frame);
  place(*block.searchBox, 2210, 270, 1300, kBoxHeight, frame);
  place(*block.checkMark, 3550, 270, 850, kBoxHeight, frame);
  int top = 600;
  for (forms::KzText* line :
       {block.kana, block.address1, block.address2, block.address3, block.name1, block.name2}) {
    if (Withdrawn(edition, line->Name())) continue;
    place(*line, 330, top, 4050, kBoxHeight, frame);
    top += 330;
  }
  // The telephone line follows the name lines.
  Dress(*block.phoneLabel, "℡");
  place(*block.phoneLabel, 90, top + 30, 240, 240, frame);
  place(*block.phone, 330, top, 2000, kBoxHeight, frame);
  Dress(*block.clear, "ｸﾘｱ");
  place(*block.clear, 3580, top - 15, 800, 330, frame);
}

}  // namespace

void OKURISagawa::Design() {
  edition_ = &MainWindowEditionOf(Program::Edition());
  SetCaption(std::string(edition_->caption));
  SetClientSize(kClientWidth, kClientHeight);
  Placer place;

  // --- Sender frame, block buttons, recipient frame ---------------------------------------
  Dress(*Frame1, "ご依頼主/荷送人");
  place(*Frame1, 60, 480, 4500, 3000);
  Dress(*Label3, "〒", "〒や住所で検索が出来ます");
  PlaceAddressBlock(place, *edition_,
                    {&*Frame1, &*Label3, &*kzText1, &*Command29, &*kzText22, &*Label13, &*kzText2, &*kzText3,
                     &*kzText4, &*kzText5, &*kzText6, &*kzText7, &*Label5, &*kzText8, &*Command37});
  // The address check marks start in the colours of their frames.
  Label13->SetBackColor(forms::Rgb(192, 255, 192));

  Dress(*Label1, "⇒");
  place(*Label1, 4620, 600, 720, 300);
  PlaceButtons(place, *edition_,
               {{&*Command24, "ｺﾋﾟｰ→", nullptr, 720},
                {&*Command25, "←ｺﾋﾟｰ", nullptr, 720},
                {&*Command26, "移動→", nullptr, 720},
                {&*Command27, "←移動", nullptr, 720},
                {&*Command28, "⇔", "左右入替", 720},
                {&*Command49, "全てｸﾘｱ", nullptr, 720}},
               4620, 960, 60, true);

  Dress(*Frame2, "お届け先/荷受人");
  place(*Frame2, 5400, 480, 4500, 3000);
  Dress(*Label4, "〒");
  PlaceAddressBlock(
      place, *edition_, {&*Frame2, &*Label4, &*kzText9, &*Command30, &*kzText23, &*Label14, &*kzText29, &*kzText10,
              &*kzText11, &*kzText12, &*kzText13, &*kzText14, &*Label6, &*kzText15, &*Command38});
  Label14->SetBackColor(forms::Rgb(192, 192, 255));

  // --- Items frame -------------------------------------------------------------------
  Dress(*Frame3, "品名・荷姿(ｸﾛﾈｺ通常は上4段)");
  place(*Frame3, 9960, 480, 2085, 3000);
  forms::Frame* items = &*Frame3;
  forms::KzText* const itemBoxes[] = {&*kzText16, &*kzText17, &*kzText18, &*kzText19, &*kzText20, &*kzText21};
  for (int i = 0; i < 6; ++i) place(*itemBoxes[i], 90, 270 + 330 * i, 1500, kBoxHeight, items);
  Dress(*Command31, "↑", "品名を上に移動します");
  place(*Command31, 1620, 255, 400, 330, items);
  Dress(*Command22, "↓", "品名を下に移動します");
  place(*Command22, 1620, 615, 400, 330, items);
  Dress(*Command35, "行分",
        "品名が１行の場合(上４行)、スペース(半角のみ)の箇所で分ける "
        "※読込時に「|」が先頭の場合自動で分解します");
  place(*Command35, 1620, 975, 400, 330, items);

  // --- Designation, amounts, date and options ------------------------------------------
  Dress(*Label19, "指定", "明細へ送り状条件をデータを戻す行");
  Label19->SetForeColor(forms::Rgb(255, 0, 0));
  place(*Label19, 60, 3590, 500, 270);
  place(*kzText24, 600, 3560, 3000, kBoxHeight);
  place(*Label11, 3660, 3560, 1500, kBoxHeight);
  place(*Label12, 5220, 3560, 1500, kBoxHeight);
  place(*Label15, 6780, 3560, 1500, kBoxHeight);
  place(*Label18, 8340, 3560, 1500, kBoxHeight);
  Dress(*Check1, "Ｏ", "ﾁｪｯｸを無しは●表現になります");
  Check1->SetValue(1);
  place(*Check1, 9960, 3560, 600, kBoxHeight);
  Dress(*Check3, "平成年号");
  Check3->SetValue(1);
  place(*Check3, 10620, 3560, 1300, kBoxHeight);

  // Each number box sits after its caption, in tab order too.
  Dress(*Label17, "代金計(税込)", "代引金額、コレクト");
  place(*Label17, 60, 3950, 1100, 270);
  kzTovel1->SetDesign({.minValue = -999999999999999.0, .maxValue = 999999999999999.0, .value = 0.0});
  kzTovel1->SetToolTipText("税込金額　代引金額、コレクト");
  place(*kzTovel1, 1200, 3920, 1600, 300);
  Dress(*Label16, "荷物数");
  place(*Label16, 2880, 3950, 700, 270);
  kzTovel2->SetDesign({.minValue = 0.0, .maxValue = 999.0, .value = 1.0});
  kzTovel2->SetToolTipText("個数は連動しません/０個は印字をしません");
  place(*kzTovel2, 3620, 3920, 700, 300);
  Dress(*Label28, "重量ｋｇ");
  place(*Label28, 4400, 3950, 800, 270);
  kzTovel3->SetDesign({.minValue = 0.0, .maxValue = 999.0, .value = std::nullopt});
  kzTovel3->SetToolTipText("重量kg/連動無し　最大999");
  place(*kzTovel3, 5240, 3920, 700, 300);
  Check2->SetToolTipText("送り状に作成日を付加する");
  Check2->SetValue(1);
  place(*Check2, 6060, 3920, 250, kBoxHeight);
  place(*kzDate1, 6330, 3920, 1600, kBoxHeight);
  Dress(*Check4, "氏名左寄", "氏名が１行の場合に左寄を処理");
  Check4->SetValue(1);
  place(*Check4, 8000, 3920, 1300, kBoxHeight);

  Dress(*Frame4, "お届け通知");
  place(*Frame4, 9960, 3900, 2085, 600);
  Dress(*Option1, "必要");
  place(*Option1, 60, 240, 720, kBoxHeight, &*Frame4);
  Dress(*Option2, "不用");
  place(*Option2, 790, 240, 720, kBoxHeight, &*Frame4);
  Dress(*Option3, "無");
  place(*Option3, 1520, 240, 540, kBoxHeight, &*Frame4);

  Dress(*Label35, "口座記号番号");
  place(*Label35, 60, 4610, 1100, 270);
  place(*kzText25, 1200, 4580, 2200, kBoxHeight);
  Dress(*Label36, "加入者名");
  place(*Label36, 3480, 4610, 800, 270);
  place(*kzText26, 4320, 4580, 3000, kBoxHeight);
  Dress(*Label37, "取引先コード");
  place(*Label37, 7400, 4610, 1000, 270);
  place(*kzText27, 8440, 4580, 1400, kBoxHeight);
  Label47->SetToolTipText("外字F040にレ点を作成してください。");
  place(*Label47, 9900, 4610, 280, 270);
  place(*VSFlexGrid2, 10240, 4560, 1805, 705);

  // Tooltips of the entry boxes.
  const std::pair<forms::KzText*, const char*> boxTips[] = {
      {&*kzText1, "元〒"},
      {&*kzText2, "ﾌﾘｶﾞﾅ"},
      {&*kzText3, "元住所前"},
      {&*kzText4, "元住所中"},
      {&*kzText5, "元住所後"},
      {&*kzText6, "元氏名前"},
      {&*kzText7, "元氏名後"},
      {&*kzText8, "元電話"},
      {&*kzText9, "〒"},
      {&*kzText10, "住所前"},
      {&*kzText11, "住所中"},
      {&*kzText12, "住所後"},
      {&*kzText13, "氏名前"},
      {&*kzText14, "氏名後"},
      {&*kzText15, "電話"},
      {&*kzText16, "品名1"},
      {&*kzText17, "品名2"},
      {&*kzText18, "品名3"},
      {&*kzText19, "品名4"},
      {&*kzText20, "品名5"},
      {&*kzText21, "品名6"},
      {&*kzText22, "7桁又は-入り8桁でEnterで検索"},
      {&*kzText23, "7桁又は-入り8桁でEnterで検索"},
      {&*kzText24, "明細からの送り状条件は明細のデータに連動します"},
      {&*kzText25, "口座記号番号"},
      {&*kzText26, "加入者名(15文字以内)"},
      {&*kzText27, "取引先コード"},
      {&*kzText28, "検索内容を入れます"},
      {&*kzText29, "ﾌﾘｶﾞﾅ"},
  };
  for (const auto& [box, tip] : boxTips) box->SetToolTipText(tip);
  kzDate1->SetToolTipText("送り状の作成日");

  // --- Carrier buttons with their offset boxes -------------------------------------------
  struct ButtonText {
    const char* name;
    const char* caption;
    const char* tip;
  };
  constexpr ButtonText kCarrierButtons[] = {
      {"Command8", nullptr, "ヤマト運輸(クロネコ)　幅８ｲﾝﾁ/高さ４．５ｲﾝﾁ"},  // the edition's caption
      {"Command9", "福山", "福山通運　幅11ｲﾝﾁ/高さ4ｲﾝﾁ"},
      {"Command2", "佐川", "佐川急便　幅8ｲﾝﾁ/高さ4ｲﾝﾁ 単票荷札/高さ5.5ｲﾝﾁ"},
      {"Command21", "佐川連続荷札", "佐川急便連続荷札　高さ4.5ｲﾝﾁ"},
      {"Command52", "ゆうﾊﾟｯｸ", "ゆうパック　幅8.1ｲﾝﾁ/高さ4.5ｲﾝﾁ　着払 幅8.2ｲﾝﾁ/高さ5ｲﾝﾁ"},
      {"Command36", "日通", "日本通運(ペリカン)幅８ｲﾝﾁ/高さ４ｲﾝﾁ"},
      {"Command18", "JPｴｸ", "日本通運(ペリカン)幅８ｲﾝﾁ/高さ４ｲﾝﾁ"},
      {"Command42", "郵便振替", "郵便振替　幅７．１ｲﾝﾁ/高さ４．５ｲﾝﾁ"},
      {"Command33", "ゆうﾒｰﾙ", "ゆうメール　幅8.4ｲﾝﾁ/高さ4 2/3ｲﾝﾁ "},
      {"Command40", "中越", "中越運送　幅11ｲﾝﾁ/高さ4ｲﾝﾁ 荷札/高さ3ｲﾝﾁ"},
      {"Command39", "第一", "第一貨物　幅11ｲﾝﾁ/高さ4ｲﾝﾁ 荷札/高さ2.5ｲﾝﾁ(3ｲﾝﾁの場合1枚単位)"},
      {"Command41", "西濃",
       "濃飛西濃運輸(カンガルー)幅11ｲﾝﾁ/高さ4ｲﾝﾁ  荷札/高さ2.5ｲﾝﾁ(3ｲﾝﾁの場合1枚単位)/手書高さ3.2ｲﾝﾁ幅"},
      {"Command51", "新潟", "新潟運輸　幅８ｲﾝﾁ/高さ４ｲﾝﾁ"},
  };
  // A withdrawn button's column goes with its boxes, and the columns after it close up.
  int nextLabel = 0;
  int column = 0;
  for (const CarrierColumn& carrier : kCarrierColumns) {
    const bool shown = carrier.button == nullptr || !Withdrawn(*edition_, carrier.button);
    const int left = kCarrierLeft + kCarrierStride * column;
    if (shown) ++column;
    if (carrier.button != nullptr) {
      auto& button = Named<forms::CommandButton>(*this, carrier.button);
      for (const ButtonText& text : kCarrierButtons) {
        if (button.Name() == text.name)
          Dress(button, text.caption != nullptr ? text.caption : edition_->yamatoCaption.data(), text.tip);
      }
      if (shown) place(button, left, kCarrierTop, kCarrierWidth, kButtonHeight);
    }
    for (int row = 0; row < 4; ++row) {
      const int box = carrier.boxes[row];
      if (box == 0) continue;
      const bool isX = row % 2 == 1;
      const int top = kOffsetRowTop + kOffsetRowStride * row;
      int labelNumber = 0;
      if (box == 3)
        labelNumber = 9;
      else if (box == 4)
        labelNumber = 10;
      else if (box == 34)
        labelNumber = 39;
      else
        labelNumber = kOffsetLabels[nextLabel++];
      auto& label = Named<forms::Label>(*this, "Label" + std::to_string(labelNumber));
      label.SetCaption(isX ? "左右" : "上下");
      // The origin branch codes' labels show their (not yet registered) code.
      if (labelNumber == 9 || labelNumber == 39) label.SetToolTipText(std::string(main_data::kOriginCodeTip));
      forms::KzNumber& offset = OffsetBox(box);
      offset.SetFormat("###0");
      offset.SetRange(-99999, 99999);
      offset.SetValue(0);
      offset.SetToolTipText(OffsetTip(*edition_, box, isX));
      // A box the edition lacks goes with its caption.
      if (Withdrawn(*edition_, offset.Name())) {
        label.SetVisible(false);
        continue;
      }
      place(label, left, top + 15, kOffsetLabelWidth, kOffsetBoxHeight - 15);
      place(offset, left + kOffsetLabelWidth + 20, top, kCarrierWidth - kOffsetLabelWidth - 20,
            kOffsetBoxHeight);
    }
  }

  // --- List strip and the two lists ----------------------------------------------------
  PlaceButtons(place, *edition_,
               {{&*Command13, "行ｾｯﾄ↓", "現在行に依頼主等をセットします", 800},
                {&*Command14, "行呼出↑", "現在行を依頼主等にセットします", 800},
                {&*Command12, "ご依頼主/荷送人 呼出↑", "下のﾃﾞｰﾀを　ご依頼主にセット出来ます", 1900},
                {&*Command11, "お届け先/荷受人 呼出↑", "下のﾃﾞｰﾀを　お届け先にセット出来ます", 1900},
                {&*Command10, "品名/荷造 呼出↑", nullptr, 1500},
                {&*Command15, "行追加", nullptr, 700},
                {&*Command16, "行挿入", nullptr, 700},
                {&*Command17, "行削除", nullptr, 700},
                {&*Command4, "貼付", nullptr, 600},
                {&*Command23, "コピー", nullptr, 700},
                {&*Command7, "白紙", nullptr, 600},
                {&*Command19, "解除", edition_->unfilterTip.data(), 600},
                {&*Command57, "保存", nullptr, 600},
                {&*Command58, "呼出", "通常リストの呼出", 600},
                {&*Command56, "総てｸﾘｱ", "CSV,TXT処理データを総て抹消", 900}},
               60, 6940, 40);
  Command56->SetVisible(false);  // shown in batch mode

  // The fixed parts of the resize rule: the list reaches to 250 twips short of the
  // window's right edge and 600 short of its bottom edge.
  const int listWidth = Width() - 250;
  const int listHeight = Height() - 7360 - 600;
  VSFlexGrid1->SetToolTipText(
      "右クリックでピックアップ(絞込)出来ます　ダブルクリックで先頭移動　(この表は通常リスト)");
  place(*VSFlexGrid1, 60, 7360, listWidth, listHeight);
  place(*VSFlexGrid9, 60, 7360, listWidth, listHeight);
  VSFlexGrid9->SetVisible(false);
  place(*VSFlexGrid11, 60, 7360, listWidth, listHeight);
  VSFlexGrid11->SetEditable(false);
  VSFlexGrid11->SetVisible(false);

  // --- Top strip ----------------------------------------------------------------------
  PlaceButtons(place, *edition_,
               {{&*Command1, "閉じる", "メニューに戻ります", 900},
                {&*Command5, "設定", nullptr, 700},
                {&*Command55, "ﾌﾟﾘﾝﾀ再設定", nullptr, 1200},
                {&*Command20, "自由ﾚｲｱｳﾄ", "Vista/Xp専用", 1100},
                {&*Command59, "変数", nullptr, 700},
                {&*Command3, "一時保存", "現状表示の保存が出来ます", 960},
                {&*Command6, "一時呼出", "保存されている場合、そのﾃﾞｰﾀを呼び出す事が出来ます", 960},
                {&*Command34, "新規CSV出力", "e飛脚用", 1140},
                {&*Command32, "追加CSV出力", "e飛脚用", 1140}},
               60, 60, 60);
  Dress(*Check5, "一括CSV,TXT処理");
  place(*Check5, 8700, 90, 1700, kBoxHeight);
  Dress(*Command53, "CSV,TXT処理");
  place(*Command53, 10440, 60, 1200, kButtonHeight);
  Command53->SetVisible(false);  // shown in batch mode

  // --- Print history -----------------------------------------------------------------
  place(*kzText28, 12105, 90, 1800, kBoxHeight);
  PlaceButtons(place, *edition_,
               {{&*Command44, "検索", "該当をピックアップします(３ライン対応)", 640},
                {&*Command47, "解除", "総て表示します", 640},
                {&*Command48, "拡大", nullptr, 625}},
               13965, 60, 60);
  place(*VSFlexGrid7, 12105, 480, 3885, 4380);
  PlaceButtons(
      place, *edition_,
      {{&*Command45, "コピ-", "表示のままエクセルにデータを貼り付け出来ます", 620},
       {&*Command46, "削除", "印字実績を指定し削除します(日付位置で)", 620},
       {&*Command50, "同", nullptr, 460},
       {&*Command43, "印字", "日付位置または範囲指定", 620},
       {&*Command54, "表コピー",
        "印字履歴表示を1列に変更、エクセルに貼り付け出来ます　エクセルに貼り付ける場合、文字列に設定後、"
        "貼り付けをしてください",
        1405}},
      12105, 4920, 40);

  // --- Grids the operator never sees -----------------------------------------------------
  grid::GridControl* const hidden[] = {&*VSFlexGrid3, &*VSFlexGrid4, &*VSFlexGrid5,
                                       &*VSFlexGrid6, &*VSFlexGrid8, &*VSFlexGrid10};
  int left = 60;
  for (grid::GridControl* table : hidden) {
    table->SetVisible(false);
    place(*table, left, 9600, 1000, 600);
    left += 1100;
  }

  BindHandlers();
  WithdrawControls();
}

void OKURISagawa::WithdrawControls() {
  for (const std::string_view name : edition_->withdrawn) forms::Withdraw(*FindControl(name));
}

}  // namespace tarvex::main_window
