/*
 * Describes the Sagawa batch waybill form and forwards its layout to LayoutSagawa. OKurijsSpec
 * builds the spec once in a function-local static and returns it by reference. Its single opening
 * question asks whether the slip is a cool one; LayoutSagawa treats any answer other than No as
 * cool. The picture lists give collect and cool stock their own backgrounds besides the plain one.
 * The history label picks between 佐川 and 佐川ｸｰﾙ.
 */
#include "forms/carriers/sagawa/okurijs.h"

#include "forms/carriers/sagawa/sagawa_layout.h"

namespace tarvex::carriers {

const CarrierFormSpec& OKurijsSpec() {
  using desktop::Buttons;
  // Unlike the postal form, this one centres on screen and prints its base font bold.
  static const CarrierFormSpec formRow{
      .formName = "OKurijs",
      .caption = "佐川急便",
      .family = CarrierFamily::BatchWaybill,
      .clientWidth = 11520,
      .clientHeight = 7155,
      .startUpPosition = forms::StartUpPosition::CenterScreen,
      .controls =
          {
              {"prp", 1140, 30, 972, 492, 0},
              {"prend", 30, 30, 852, 492, 1},
              {"VSPrinter1", 0, 600, 11270, 6555, 2},
              {"kzTovel1", 2220, 90, 945, 345, 3},
              {"Command3", 5595, 105, 330, 390, 4},
              {"Command2", 5220, 105, 330, 390, 5},
              {"Command1", 4050, 105, 1110, 390, 6},
              {"Label1", 3180, 195, 225, 315, 7, "枚"},
          },
      .printerFile = "\\vkrsagawapr.vkr",
      .documentName = "佐川急便",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::On,
      .baseSize = 11,
      .zoom = 95,
      .offsetXBox = "kzNumber2",
      .offsetYBox = "kzNumber1",
      // 8 × 4 inches.
      .stockWidth = 11520,
      .stockHeight = 5760,
      .pictures =
          {
              {PictureCondition::CashOnDelivery, "\\佐川コレクト.bmp", -160, -50, 10680, 5650},
              {PictureCondition::Cool, "\\佐川クール.bmp", -160, -50, 10680, 5650},
              {PictureCondition::Always, "\\佐川.bmp", -160, -50, 10680, 5650},
          },
      .earlierPictures =
          {
              {PictureCondition::CashOnDelivery, "C:\\dvwinv5\\佐川コレクト.bmp", -160, -50, 10680, 5650},
              {PictureCondition::Cool, "C:\\dvwinv5\\佐川クール.bmp", -160, -50, 10680, 5650},
              {PictureCondition::Always, "C:\\dvwinv5\\佐川.bmp", -160, -50, 10680, 5650},
          },
      .questions =
          {
              {"クール伝票ですか", "ご確認", Buttons::YesNo, 2, QuestionCondition::Always,
               AnswerTarget::OpeningAnswer},
          },
      .history = {HistoryLabelKind::CoolOrNormal, "佐川", "佐川ｸｰﾙ", false, true},
      .clearsSurface = true,
  };
  // The reference stays valid for the program's life, since every OKurijs is built on it.
  return formRow;
}

void OKurijs::Layout(CarrierPage& page) {
  // The page carries the opening answer, which decides the cool weight line and mark block.
  LayoutSagawa(page);
}

}  // namespace tarvex::carriers
