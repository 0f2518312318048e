/*
 * Builds the form rows for the Pelican and JP Express batch waybills and routes each form's Layout
 * to its page layout. Both rows start from one shared row, then set their own form name, caption,
 * client size, controls, offset boxes and pictures. Each row is built once, on the first call,
 * into a function-local static and returned by reference, so every caller sees the same object.
 */
#include "forms/carriers/pelican/okuri_peri.h"

#include "forms/carriers/pelican/pelican_layout.h"

namespace tarvex::carriers {

namespace {

// What the two rows share: family, printer, document, font, zoom, stock and label.
CarrierFormSpec NipponExpressRow() {
  // The stock size is in twips: 11520 = 8 × 1440 and 5760 = 4 × 1440.
  return CarrierFormSpec{
      .family = CarrierFamily::BatchWaybill,
      .printerFile = "\\vkrperimepr.vkr",
      .documentName = "日通",
      .baseFace = "ＭＳ Ｐゴシック",
      .baseBold = BaseBold::Unchanged,
      .baseSize = 11,
      .zoom = 90,
      // 8 × 4 inches.
      .stockWidth = 11520,
      .stockHeight = 5760,
      .questions = {},
      .history = {HistoryLabelKind::Fixed, "日通", "", false, true},
      .clearsSurface = true,
  };
}

}  // namespace

const CarrierFormSpec& OKUriperiSpec() {
  // The lambda runs only on the first call, and the static then lives for the rest of the program,
  // so the returned reference stays valid.
  static const CarrierFormSpec formRow = [] {
    CarrierFormSpec row = NipponExpressRow();
    row.formName = "OKUriperi";
    row.caption = "ペリカン　日本通運";
    row.clientWidth = 11775;
    row.clientHeight = 7560;
    row.controls = {
        {"prp", 1110, 0, 972, 492, 0},         {"prend", 30, 0, 852, 492, 1},
        {"VSPrinter1", 0, 540, 11655, 6855, 2}, {"kzTovel1", 2160, 90, 945, 345, 3},
        {"Command1", 3990, 120, 1110, 390, 4}, {"Command2", 5160, 120, 330, 390, 5},
        {"Command3", 5535, 120, 330, 390, 6},  {"Label1", 3120, 195, 225, 315, 7, "枚"},
    };
    // The page offsets come from kzNumber5 and kzNumber6 here; the JP Express row reads kzNumber36
    // and kzNumber35 instead.
    row.offsetXBox = "kzNumber5";
    row.offsetYBox = "kzNumber6";
    row.pictures = {{PictureCondition::Always, "\\ペリカン.bmp", -280, -40, 12920, 5660}};
    // The same picture at the same place under another path; the JP Express row sets no such list.
    row.earlierPictures = {{PictureCondition::Always, "C:\\dvwinv5\\ペリカン.bmp", -280, -40, 12920, 5660}};
    return row;
  }();
  return formRow;
}

const CarrierFormSpec& OKUriperJPSpec() {
  static const CarrierFormSpec formRow = [] {
    CarrierFormSpec row = NipponExpressRow();
    row.formName = "OKUriperJP";
    row.caption = "ペリカン　JPｴｸｽﾌﾟﾚｽ";
    row.clientWidth = 11865;
    row.clientHeight = 7695;
    // The copies box takes the first focus.
    row.controls = {
        {"prp", 1110, 0, 972, 492, 2},         {"prend", 30, 0, 852, 492, 1},
        {"VSPrinter1", 0, 540, 11655, 6855, 3}, {"kzTovel1", 2160, 90, 945, 345, 0},
        {"Command1", 4050, 120, 1110, 390, 4}, {"Command2", 5220, 120, 330, 390, 5},
        {"Command3", 5595, 120, 330, 390, 6},  {"Label1", 3180, 195, 225, 315, 7, "枚"},
    };
    row.offsetXBox = "kzNumber36";
    row.offsetYBox = "kzNumber35";
    // Placed 80 units further left than the Pelican picture and with no vertical offset.
    row.pictures = {{PictureCondition::Always, "\\JPエクスプレス.bmp", -360, 0, 12920, 5660}};
    return row;
  }();
  return formRow;
}

// Both forms reach LayoutPelicanPage and differ only in the table it is given: kPelican here,
// kJpExpress below.
void OKUriperi::Layout(CarrierPage& page) {
  LayoutPelican(page);
}

void OKUriperJP::Layout(CarrierPage& page) {
  LayoutJpExpress(page);
}

}  // namespace tarvex::carriers
