/*
 * Builds the specs of the parcel tag forms from one TagRow per carrier and registers each spec
 * with its placed-field step table. MakeRow adds what every tag form shares: the same four
 * controls, a bold PGothic base face, one picture shown on every page, a cleared surface and no
 * history. Each Spec accessor builds its spec once in a function-local static and returns a
 * reference to it, so RegisterParcelTags and any other caller share that one object. Registration
 * pairs each spec with its table from tag_layout_tables.h and leaves out the continuous Sagawa tag
 * in the Quilmar edition.
 */
#include "forms/carriers/tags/parcel_tags.h"

#include <span>

#include "forms/carriers/regional/placed_fields_form.h"
#include "forms/carriers/tags/tag_layout_tables.h"
#include "platform/program/program.h"

namespace tarvex::carriers {

namespace {

// What the six rows differ in; the rest is the family's.
struct TagRow {
  std::string_view formName;
  std::string_view caption;
  // The preview control is sized from these: it starts 570 down and is 60 narrower and 630 shorter
  // than the client area.
  int clientWidth, clientHeight;
  // Tab indexes of prp, prend and the copies box (the preview takes the one left).
  int prpTab, prendTab, copiesTab;
  std::string_view documentName;
  std::string_view printerFile;
  std::string_view picture, earlierPicture;
  double pictureLeft, pictureTop, pictureRight, pictureBottom;
  std::string_view offsetXBox, offsetYBox;
  double zoom, baseSize;
  // Twips: the right edge of the picture rounded up to a tenth of an inch, and the height.
  double stockWidth, stockHeight;
  // Left empty by every row except the two Sagawa rows, which each pass one SenderQuestion.
  std::vector<OpeningQuestion> questions = {};
};

// The four controls use tab indexes 0 to 3, which add up to 6, so the preview gets the index the
// other three leave. For the Chuetsu row, prp 0, prend 1 and copies 3 give 6 - 0 - 1 - 3 = 2. The
// three row values must be distinct and lie in 0..3, or the result collides or falls out of range.
int PreviewTab(const TagRow& row) {
  return 6 - row.prpTab - row.prendTab - row.copiesTab;
}

// The current and earlier pictures share one rectangle from the row; only their file paths differ.
CarrierFormSpec MakeRow(const TagRow& row) {
  return CarrierFormSpec{
      .formName = row.formName,
      .caption = row.caption,
      .family = CarrierFamily::Tag,
      .clientWidth = row.clientWidth,
      .clientHeight = row.clientHeight,
      .controls = {{"prp", 1140, 0, 972, 492, row.prpTab},
                   {"prend", 30, 0, 852, 492, row.prendTab},
                   {"VSPrinter1", 0, 570, row.clientWidth - 60, row.clientHeight - 630, PreviewTab(row)},
                   {"kzTovel1", 2310, 90, 945, 345, row.copiesTab}},
      .printerFile = row.printerFile,
      .documentName = row.documentName,
      .baseFace = kPGothic,
      .baseBold = BaseBold::On,
      .baseSize = row.baseSize,
      .zoom = row.zoom,
      .offsetXBox = row.offsetXBox,
      .offsetYBox = row.offsetYBox,
      .stockWidth = row.stockWidth,
      .stockHeight = row.stockHeight,
      .pictures = {{PictureCondition::Always, row.picture, row.pictureLeft, row.pictureTop, row.pictureRight,
                    row.pictureBottom}},
      .earlierPictures = {{PictureCondition::Always, row.earlierPicture, row.pictureLeft, row.pictureTop,
                           row.pictureRight, row.pictureBottom}},
      .questions = row.questions,
      .history = {},
      .clearsSurface = true,
  };
}

// Asked on every opening with Yes and No buttons, and its answer is stored as the opening answer
// that the Sagawa step tables test with When::AnsweredYes.
OpeningQuestion SenderQuestion(std::string_view text, std::string_view title) {
  return {text, title, desktop::Buttons::YesNo, 2, QuestionCondition::Always, AnswerTarget::OpeningAnswer};
}

}  // namespace

// The stock width follows the picture's right edge: 7050 twips rounded up to a tenth of an inch
// (144 twips) is 49 × 144 = 7056, and the bottom 4300 likewise becomes 30 × 144 = 4320.
const CarrierFormSpec& OK_cyuuetuSpec() {
  static const CarrierFormSpec formRow =
      MakeRow({"OK_cyuuetu", "中越運送", 8640, 6615, 0, 1, 3, "中越運送荷札", "\\vkrcyuuetupr_n.vkr", "\\中越荷札.bmp",
               "C:\\dvwinv5\\中越荷札.bmp", -260, 30, 7050, 4300, "kzNumber19", "kzNumber20", 110, 11, 7056, 4320});
  return formRow;
}

const CarrierFormSpec& OK_daiichiSpec() {
  static const CarrierFormSpec formRow = MakeRow(
      {"OK_daiichi", "第一貨物", 8460, 6600, 1, 0, 3, "第一貨物荷札", "\\vkrdaiichipr_n.vkr", "\\第一貨物荷札.bmp",
       "C:\\dvwinv5\\第一貨物荷札.bmp", -260, 30, 7050, 3730, "kzNumber23", "kzNumber24", 110, 11, 7056, 3600});
  return formRow;
}

const CarrierFormSpec& OK_sagawaSpec() {
  static const CarrierFormSpec formRow =
      MakeRow({"OK_sagawa", "佐川急便　荷札", 6960, 8535, 0, 1, 3, "佐川急便荷札", "\\vkrsagawapr_n.vkr",
               "\\佐川荷札.bmp", "C:\\dvwinv5\\佐川荷札.bmp", 0, 0, 6050, 7550, "kzNumber15", "kzNumber16", 90, 11,
               6192, 7920,
               {SenderQuestion("ご依頼主の住所とＴＥＬも印字しますか", "確認　通常ご依頼主名のみ")}});
  return formRow;
}

const CarrierFormSpec& OK_seinoSpec() {
  static const CarrierFormSpec formRow = MakeRow(
      {"OK_seino", "濃飛濃西運輸", 8640, 6675, 1, 0, 3, "濃飛濃西運輸荷札", "\\vkrseinopr_n.vkr", "\\濃飛荷札.bmp",
       "C:\\dvwinv5\\濃飛荷札.bmp", -260, 30, 7050, 3730, "kzNumber21", "kzNumber22", 110, 11, 7056, 3600});
  return formRow;
}

const CarrierFormSpec& OK_t_seinoSpec() {
  static const CarrierFormSpec formRow =
      MakeRow({"OK_t_seino", "濃飛濃西運輸", 10530, 7395, 0, 1, 3, "濃飛濃西運輸荷札", "\\vkrseino_tpr_n.vkr",
               "\\濃飛手書荷札.bmp", "C:\\dvwinv5\\濃飛手書荷札.bmp", 0, 80, 8050, 4730, "kzNumber21", "kzNumber22",
               110, 12, 8064, 4608});
  return formRow;
}

// This row has prp at tab 2, prend at 1 and copies at 0, so PreviewTab gives the preview index 3.
// Its X offset box is kzNumber40 and its Y box kzNumber39, and the right edge 8300 rounds up to 58
// × 144 = 8352.
const CarrierFormSpec& OK_sagawa_RENSpec() {
  static const CarrierFormSpec formRow =
      MakeRow({"OK_sagawa_REN", "佐川連続荷札", 8790, 7350, 2, 1, 0, "佐川連続荷札", "\\vkrsagawapr_n_r.vkr",
               "\\佐川連続荷札.bmp", "C:\\dvwinv5\\佐川連続荷札.bmp", 500, 200, 8300, 6500, "kzNumber40", "kzNumber39",
               90, 11, 8352, 6480, {SenderQuestion("ご依頼主を印字しますか", "確認(ご依頼主,住所,ＴＥＬ)")}});
  return formRow;
}

// add calls each accessor and hands its spec, with the step table given beside it, to
// RegisterPlacedFieldsForm. Nothing here checks that the two belong to the same carrier, so the
// pairing in each call must be kept by hand.
void RegisterParcelTags(forms::FormRegistry& forms) {
  const auto add = [&forms](const CarrierFormSpec& (*row)(), std::span<const PlacedStep> page) {
    RegisterPlacedFieldsForm(forms, row(), page);
  };
  add(OK_cyuuetuSpec, tags::kChuetsu);
  add(OK_daiichiSpec, tags::kDaiichi);
  add(OK_sagawaSpec, tags::kSagawa);
  add(OK_seinoSpec, tags::kSeino);
  add(OK_t_seinoSpec, tags::kSeinoHandwritten);
  // The earlier edition has no continuous Sagawa tag.
  if (Program::Edition() != Edition::Quilmar) add(OK_sagawa_RENSpec, tags::kSagawaContinuous);
}

}  // namespace tarvex::carriers
