#pragma once

#include <string_view>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/forms/form.h"

// One row per carrier form: everything in which the nineteen carrier forms differ,
// apart from the fields their layouts print. The frame (carrier_form.h) walks it.
namespace tarvex::carriers {

// batch waybill: print button, history entry (unless the row has no label) and batch
// printing over the blue rows of the batch list; single waybill: print button and
// history entry; tag: print button only.
enum class CarrierFamily { BatchWaybill, SingleWaybill, Tag };

// What the page build does with bold when it sets the base font. A page that switches
// bold on switches it off again after the document end.
enum class BaseBold { Unchanged, On, Off };

// A control's place on the form, in twips, and its tab index; a caption where the row
// gives one (the unit beside the copies box); the frame that holds it where it has one
// (the place is then inside the frame). The control with the lowest tab index that
// can take the focus gets it when the form is shown.
struct ControlPlace {
  std::string_view control;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int tabIndex = 0;
  std::string_view caption = {};
  std::string_view container = {};
};

// When a stock picture is the one to draw. The first picture of the row whose condition
// holds is drawn.
enum class PictureCondition {
  Always,
  Cool,           // OpeningAnswer is 6
  CashOnDelivery  // the main window's designation box holds "代引"
};

struct StockPicture {
  PictureCondition condition = PictureCondition::Always;
  std::string_view file;  // "\クロネコ.bmp", in the program folder
  // Twips before the offsets.
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// When an opening question is asked.
enum class QuestionCondition {
  Always,
  // OpeningAnswer is not 6 and item lines 5 and 6 (kzText20, kzText21), trimmed and
  // joined, are not empty.
  NotCoolWithItemLines5And6,
  // One of the item lines kzText16 to kzText21, as typed, holds "送料".
  ItemLineHoldsFee,
};

// Where an opening question's answer goes.
enum class AnswerTarget { None, OpeningAnswer, FeeLineAnswer };

struct OpeningQuestion {
  std::string_view text;
  std::string_view title;
  desktop::Buttons buttons = desktop::Buttons::YesNo;
  int defaultButton = 1;  // 1 the first button, 2 the second
  QuestionCondition condition = QuestionCondition::Always;
  AnswerTarget target = AnswerTarget::None;
};

enum class HistoryLabelKind {
  None,         // no print-history entry
  Fixed,        // always `normal`
  CoolOrNormal  // `cool` when OpeningAnswer is 6, else `normal`
};

struct HistoryLabel {
  HistoryLabelKind kind = HistoryLabelKind::None;
  std::string_view normal;
  std::string_view cool;
  // The entry records the main window's delivery-notice choice (the Yu-Pack forms; the
  // earlier edition has no such choice).
  bool noticeFlag = false;
  // Whether the earlier edition writes the entry too (its regional waybills do not).
  bool inEarlierEdition = true;
};

struct CarrierFormSpec {
  std::string_view formName;
  std::string_view caption;
  CarrierFamily family = CarrierFamily::SingleWaybill;
  int clientWidth = 0;
  int clientHeight = 0;
  // Where the window opens.
  forms::StartUpPosition startUpPosition = forms::StartUpPosition::WindowsDefault;
  // prp, prend, VSPrinter1, kzTovel1 and, on batch forms, Label1 and Command1 to
  // Command3; a form's own further controls may be placed here too.
  std::vector<ControlPlace> controls;
  // As the system names it, "\vkrkuromepr.vkr"; resolved into the data folder.
  std::string_view printerFile;
  std::string_view documentName;
  std::string_view baseFace = "ＭＳ Ｐゴシック";
  BaseBold baseBold = BaseBold::Unchanged;
  double baseSize = 11;
  double zoom = 85;
  // The earlier edition's zoom where it differs (0: the same).
  double earlierZoom = 0;
  // The main window's offset boxes of the form, millimetres (+ right, + down).
  std::string_view offsetXBox;
  std::string_view offsetYBox;
  // The earlier edition's offset boxes, where they differ (its main window lacks some).
  std::string_view earlierOffsetXBox = {};
  std::string_view earlierOffsetYBox = {};
  // The stock, twips: the page the PDF device writes.
  double stockWidth = 0;
  double stockHeight = 0;
  std::vector<StockPicture> pictures;
  // The earlier edition's pictures, where they differ (file names as the system spells
  // them, "C:\dvwinv5\クロネコ.bmp"); empty: the same as `pictures`.
  std::vector<StockPicture> earlierPictures;
  std::vector<OpeningQuestion> questions;
  HistoryLabel history;
  // Whether every build clears the preview's drawing surface after the printer dialog
  // step (the regional waybills, the Yu-Mail label and the tags).
  bool clearsSurface = false;
};

}  // namespace tarvex::carriers
