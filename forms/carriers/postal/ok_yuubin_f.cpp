/*
 * Describes the 郵便振替 batch form and hands its page layout to the shared postal transfer routine.
 * OKyuubinFSpec builds one spec on its first call and returns it by reference, so every OKyuubinF
 * shares that object. The spec's single opening question asks whether the recipient handles the
 * payment. Layout reads nothing itself: LayoutPostalTransfer takes the payer from the answer
 * stored on the page.
 */
#include "forms/carriers/postal/ok_yuubin_f.h"

#include "forms/carriers/postal/postal_transfer_layout.h"

namespace tarvex::carriers {

const CarrierFormSpec& OKyuubinFSpec() {
  using desktop::Buttons;
  // A function-local static is built once, on the first call, and the returned reference stays
  // valid for the rest of the program.
  static const CarrierFormSpec formRow{
      .formName = "OKyuubinF",
      .caption = "郵便振替",
      .family = CarrierFamily::BatchWaybill,
      .clientWidth = 11820,
      .clientHeight = 8145,
      .controls =
          {
              {"prend", 30, 0, 852, 492, 0},
              {"prp", 1110, 0, 972, 492, 1},
              {"VSPrinter1", 0, 540, 11655, 6855, 2},
              {"kzTovel1", 2160, 90, 945, 345, 3},
              {"Command1", 3990, 120, 1110, 390, 4},
              {"Command2", 5160, 120, 330, 390, 5},
              {"Command3", 5535, 120, 330, 390, 6},
              {"Label1", 3120, 195, 225, 315, 7, "枚"},
          },
      .printerFile = "\\vkrperyuubinF.vkr",
      .documentName = "郵便振替",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 110,
      .earlierZoom = 90,
      .offsetXBox = "kzNumber26",
      .offsetYBox = "kzNumber25",
      // 7.1 × 4.5 inches.
      .stockWidth = 10224,
      .stockHeight = 6480,
      .pictures = {{PictureCondition::Always, "\\郵便振替(2007).bmp", -20, -20, 10200, 6520}},
      .earlierPictures = {{PictureCondition::Always, "C:\\dvwinv5\\郵便振替(2007).bmp", -20, -20, 10200, 6520}},
      .questions =
          {
              {"荷受人で処理しますか　「いいえ」は荷送人", "確認　郵便振替", Buttons::YesNo, 1,
               QuestionCondition::Always, AnswerTarget::OpeningAnswer},
          },
      .history = {},
      .clearsSurface = true,
  };
  return formRow;
}

void OKyuubinF::Layout(CarrierPage& page) {
  // The page is passed on unchanged; its openingAnswer comes from the question in the spec above.
  LayoutPostalTransfer(page);
}

}  // namespace tarvex::carriers
