/*
 * Builds the specs of the four regional single-waybill forms and registers each one with its
 * placed-fields table. RegionalRow holds only what differs between the four. MakeRow expands a row
 * into a full CarrierFormSpec, adding the shared control set, bold base font, stock height and
 * picture frame. Each Spec function keeps its spec in a function-local static.
 * RegisterRegionalWaybills hands those references, paired with the matching table from
 * regional_layout_tables.h, to RegisterPlacedFieldsForm, whose factory captures the reference.
 */
#include "forms/carriers/regional/regional_waybills.h"

#include <span>

#include "forms/carriers/regional/placed_fields_form.h"
#include "forms/carriers/regional/regional_layout_tables.h"

namespace tarvex::carriers {

namespace {

// 11 × 4 inches; Niigata's stock is 8 inches wide.
constexpr double kStockHeight = 5760;

// What the four rows differ in; the rest is the family's.
struct RegionalRow {
  std::string_view formName;
  std::string_view caption;
  // Client size in twips; the preview control is sized from it in MakeRow.
  int clientWidth, clientHeight;
  int prendLeft, prpLeft, copiesLeft, previewTop;
  // Chooses which of prp and prend comes first in tab order.
  bool printButtonFirst;
  std::string_view printerFile;
  std::string_view documentName;
  double zoom;
  std::string_view offsetXBox, offsetYBox;
  double stockWidth;
  std::string_view picture, earlierPicture;
  double pictureLeft, pictureRight;
  std::string_view historyLabel;
};

CarrierFormSpec MakeRow(const RegionalRow& row) {
  // printButtonFirst true gives prp tab 0 and prend tab 1; false gives prp 1 and prend 0.
  const int prpTab = row.printButtonFirst ? 0 : 1;
  // VSPrinter1 fills the client area below previewTop with 60 twips spare on the right and bottom.
  // For OKcyuuetu that is 12705 − 60 = 12645 wide and 7170 − 570 − 60 = 6540 high.
  return CarrierFormSpec{
      .formName = row.formName,
      .caption = row.caption,
      .family = CarrierFamily::SingleWaybill,
      .clientWidth = row.clientWidth,
      .clientHeight = row.clientHeight,
      .controls = {{"prp", row.prpLeft, 0, 972, 492, prpTab},
                   {"prend", row.prendLeft, 0, 852, 492, 1 - prpTab},
                   {"VSPrinter1", 0, row.previewTop, row.clientWidth - 60, row.clientHeight - row.previewTop - 60, 2},
                   {"kzTovel1", row.copiesLeft, 90, 945, 345, 3}},
      .printerFile = row.printerFile,
      .documentName = row.documentName,
      .baseFace = kPGothic,
      .baseBold = BaseBold::On,
      .baseSize = 11,
      .zoom = row.zoom,
      .offsetXBox = row.offsetXBox,
      .offsetYBox = row.offsetYBox,
      .stockWidth = row.stockWidth,
      .stockHeight = kStockHeight,
      .pictures = {{PictureCondition::Always, row.picture, row.pictureLeft, -50, row.pictureRight, 5650}},
      .earlierPictures = {{PictureCondition::Always, row.earlierPicture, row.pictureLeft, -50, row.pictureRight,
                           5650}},
      .questions = {},
      .history = {HistoryLabelKind::Fixed, row.historyLabel, {}, false, false},
      .clearsSurface = true,
  };
}

}  // namespace

// Built once on the first call. The registered factory keeps this reference, so it depends on the
// static's lifetime.
const CarrierFormSpec& OKcyuuetuSpec() {
  static const CarrierFormSpec formRow = MakeRow(
      {"OKcyuuetu", "中越運送", 12705, 7170, 30, 1140, 2280, 570, true, "\\vkrcyuuetupr.vkr", "中越", 85, "kzNumber7",
       "kzNumber8", 15840, "\\中越.bmp", "C:\\dvwinv5\\中越.bmp", -280, 13780, "中越"});
  return formRow;
}

const CarrierFormSpec& OKdaiichiSpec() {
  static const CarrierFormSpec formRow = MakeRow({"OKdaiichi", "第一貨物", 12450, 7185, 30, 1140, 2190, 570, false,
                                                  "\\vkrdaiichiupr.vkr", "第一", 90, "kzNumber11", "kzNumber12",
                                                  15840, "\\第一貨物.bmp", "C:\\dvwinv5\\第一貨物.bmp", -280, 13980,
                                                  "第一"});
  return formRow;
}

const CarrierFormSpec& OKkanngaruSpec() {
  static const CarrierFormSpec formRow = MakeRow(
      {"OKkanngaru", "カンガルー　濃飛西飛運輸", 11730, 7035, 30, 1140, 2250, 570, false, "\\vkrkanngarupr.vkr",
       "カンガルー", 85, "kzNumber9", "kzNumber10", 15840, "\\濃飛.bmp", "C:\\dvwinv5\\濃飛.bmp", -280, 14280, "西濃"});
  return formRow;
}

// Niigata alone passes stockWidth 11520 instead of 15840, and uses narrower picture bounds (−200
// to 13400).
const CarrierFormSpec& OKniigataSpec() {
  static const CarrierFormSpec formRow = MakeRow(
      {"OKniigata", "新潟運輸", 11685, 7425, 15, 1110, 2160, 540, false, "\\vkrniigatapr.vkr", "新潟運輸", 85,
       "kzNumber27", "kzNumber28", 11520, "\\新潟.bmp", "C:\\dvwinv5\\新潟.bmp", -200, 13400, "新潟"});
  return formRow;
}

void RegisterRegionalWaybills(forms::FormRegistry& forms) {
  // Each Spec function is called here, so every static spec exists before its factory is
  // registered.
  const auto add = [&forms](const CarrierFormSpec& (*row)(), std::span<const PlacedStep> page) {
    RegisterPlacedFieldsForm(forms, row(), page);
  };
  // Each form is paired with its own table; Niigata's table has no amount step.
  add(OKcyuuetuSpec, regional::kChuetsu);
  add(OKdaiichiSpec, regional::kDaiichi);
  add(OKkanngaruSpec, regional::kKangaroo);
  add(OKniigataSpec, regional::kNiigata);
}

}  // namespace tarvex::carriers
