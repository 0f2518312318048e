/*
 * Describes the Fukuyama batch waybill form to the carrier frame and hands the page layout to
 * LayoutFukuyama. The spec row gives the frame the window size and controls, the printer file and
 * document name, the base font, the zoom, the offset boxes, the stock size and the stock picture.
 * The ok_fukuyama constructor passes that row to CarrierForm, and Layout is the only step the
 * class overrides.
 */
#include "forms/carriers/fukuyama/ok_fukuyama.h"

#include "forms/carriers/fukuyama/fukuyama_layout.h"

namespace tarvex::carriers {

const CarrierFormSpec& ok_fukuyamaSpec() {
  // A function-local static, built on the first call and returned by reference, so every
  // ok_fukuyama shares this one row.
  static const CarrierFormSpec formRow{
      .formName = "ok_fukuyama",
      .caption = "福山通運",
      .family = CarrierFamily::BatchWaybill,
      .clientWidth = 11715,
      .clientHeight = 7455,
      .controls =
          {
              {"prp", 1110, 0, 972, 492, 0},
              {"prend", 30, 0, 852, 492, 1},
              {"VSPrinter1", 0, 540, 11655, 6855, 2},
              {"kzTovel1", 2190, 60, 945, 345, 3},
              {"Command1", 4050, 120, 1110, 390, 4},
              {"Command2", 5220, 120, 330, 390, 5},
              {"Command3", 5595, 120, 330, 390, 6},
              {"Label1", 3180, 195, 225, 315, 7, "枚"},
          },
      .printerFile = "\\vkrfukuyapr.vkr",
      .documentName = "福山運輸",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 85,
      .offsetXBox = "kzNumber33",
      .offsetYBox = "kzNumber34",
      // 11 × 4 inches.
      .stockWidth = 15840,
      .stockHeight = 5760,
      .pictures = {{PictureCondition::Always, "\\福山通運.bmp", 0, -200, 11400, 6140}},
      .questions = {},
      .history = {HistoryLabelKind::Fixed, "福山通運", "", false, false},
      .clearsSurface = false,
  };
  return formRow;
}

void ok_fukuyama::Layout(CarrierPage& page) {
  LayoutFukuyama(page);
}

}  // namespace tarvex::carriers
