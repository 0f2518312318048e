/*
 * Defines the spec of the Yamato batch waybill form and routes its page layout to LayoutYamato.
 * The spec is written out in full, with three pictures chosen by condition, three questions and a
 * history label that depends on whether the stock is cool or normal. The first question's answer
 * becomes the opening answer, which LayoutYamato reads as the cool-stock switch. The third
 * question's answer goes to the fee line answer, which decides whether goods lines holding the fee
 * are printed.
 */
#include "forms/carriers/yamato/okuri_yamato2.h"

#include "forms/carriers/yamato/yamato_layout.h"

namespace tarvex::carriers {

// Built once in a function-local static; the OKURIyamato2 constructor passes this reference to
// CarrierForm, so every instance shares it.
const CarrierFormSpec& OKURIyamato2Spec() {
  using desktop::Buttons;
  static const CarrierFormSpec formRow{
      .formName = "OKURIyamato2",
      .caption = "クロネコ/ヤマト運輸",
      .family = CarrierFamily::BatchWaybill,
      .clientWidth = 11820,
      .clientHeight = 7620,
      .startUpPosition = forms::StartUpPosition::CenterScreen,
      .controls =
          {
              {"prend", 30, 30, 852, 492, 0},
              {"prp", 1110, 30, 972, 492, 1},
              {"VSPrinter1", 0, 570, 11655, 6855, 2},
              {"kzTovel1", 2190, 90, 945, 345, 3},
              {"Command3", 5580, 90, 330, 390, 4},
              {"Command2", 5205, 90, 330, 390, 5},
              {"Command1", 4035, 90, 1110, 390, 6},
              {"Label1", 3165, 165, 225, 315, 7, "枚"},
          },
      .printerFile = "\\vkrkuromepr.vkr",
      .documentName = "ヤマト運輸",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 85,
      .offsetXBox = "kzNumber4",
      .offsetYBox = "kzNumber3",
      // 8 × 4.5 inches.
      .stockWidth = 11520,
      .stockHeight = 6480,
      .pictures =
          {
              {PictureCondition::Cool, "\\クロネコクール.bmp", -280, -200, 12920, 6380},
              {PictureCondition::CashOnDelivery, "\\クロネココレクト.bmp", -200, -140, 12920, 6380},
              {PictureCondition::Always, "\\クロネコ.bmp", -280, -200, 12920, 6380},
          },
      .earlierPictures =
          {
              {PictureCondition::Cool, "C:\\dvwinv5\\クロネコクール.bmp", -280, -200, 12920, 6380},
              {PictureCondition::CashOnDelivery, "C:\\dvwinv5\\クロネココレクト.bmp", -280, -200, 12920, 6380},
              {PictureCondition::Always, "C:\\dvwinv5\\クロネコ.bmp", -280, -200, 12920, 6380},
          },
      .questions =
          {
              {"クール伝票ですか", "ご確認", Buttons::YesNo, 1, QuestionCondition::Always,
               AnswerTarget::OpeningAnswer},
              {"商品の５行と６行目は印字出来ません", "ご案内", Buttons::YesNo, 1,
               QuestionCondition::NotCoolWithItemLines5And6, AnswerTarget::None},
              {"「送料」を印字しますか", "確認(送料を含む行)", Buttons::YesNo, 2,
               QuestionCondition::ItemLineHoldsFee, AnswerTarget::FeeLineAnswer},
          },
      .history = {HistoryLabelKind::CoolOrNormal, "黒猫", "黒猫ｸｰﾙ", false, true},
      .clearsSurface = false,
  };
  return formRow;
}

// All field placement lives in LayoutYamato, which reads the answers to this spec's questions from
// the page.
void OKURIyamato2::Layout(CarrierPage& page) {
  LayoutYamato(page);
}

}  // namespace tarvex::carriers
