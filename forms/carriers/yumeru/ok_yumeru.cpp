/*
 * Defines the spec of the ゆうメール batch waybill form and hands its page layout to LayoutYuMail. It
 * asks no questions, shows one picture on every page, clears the surface and records a fixed
 * history label.
 */
#include "forms/carriers/yumeru/ok_yumeru.h"

#include "forms/carriers/yumeru/yumeru_layout.h"

namespace tarvex::carriers {

// Built once in a function-local static and shared by every caller. Only one current picture is
// given and no earlier pictures, so this spec carries no fallback path.
const CarrierFormSpec& OKyumeruSpec() {
  static const CarrierFormSpec formRow{
      .formName = "OKyumeru",
      .caption = "ゆうメール",
      .family = CarrierFamily::BatchWaybill,
      .clientWidth = 10470,
      .clientHeight = 7440,
      .controls =
          {
              {"kzTovel1", 2190, 75, 945, 345, 0},
              {"prend", 30, 0, 852, 492, 1},
              {"prp", 1110, 0, 972, 492, 2},
              {"VSPrinter1", 0, 540, 9855, 6225, 3},
              {"Command1", 4020, 90, 1110, 390, 4},
              {"Command2", 5190, 90, 330, 390, 5},
              {"Command3", 5565, 90, 330, 390, 6},
              // The unit just right of the copies box.
              {"Label1", 3150, 195, 225, 315, 7, "枚"},
          },
      .printerFile = "\\vkryumerupr.vkr",
      .documentName = "ゆうﾒｰﾙ",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 85,
      .offsetXBox = "kzNumber38",
      .offsetYBox = "kzNumber37",
      // 8.4 × 4 2/3 inches.
      .stockWidth = 12096,
      .stockHeight = 6720,
      .pictures = {{PictureCondition::Always, "\\ゆうメールＣ.bmp", -200, -40, 11900, 6750}},
      .questions = {},
      .history = {HistoryLabelKind::Fixed, "ゆうﾒｰﾙ"},
      .clearsSurface = true,
  };
  return formRow;
}

// All field placement lives in LayoutYuMail.
void OKyumeru::Layout(CarrierPage& page) {
  LayoutYuMail(page);
}

}  // namespace tarvex::carriers
