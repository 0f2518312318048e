#pragma once

#include <optional>

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"
#include "platform/forms/choice_controls.h"

namespace tarvex::carriers {

// The forms' rows: the ordinary Yu-Pack waybill and the freight-collect one.
const CarrierFormSpec& OKyuupak1Spec();
const CarrierFormSpec& OKyuupak2Spec();

// What both Yu-Pack batch forms add to the frame: the delivery-notice options of their
// frame "お届け通知", each selecting the main window's option of its number, and the
// notice a batch row asks for (its column 32), set on the main window and, while "↑" or
// "↓" loads the row, on the form's own options. quilmar's forms have no options.
class YuPackForm : public CarrierForm {
 public:
  std::optional<forms::Slot<forms::Frame>> Frame4;
  std::optional<forms::Slot<forms::OptionButton>> Option1;  // "必要"
  std::optional<forms::Slot<forms::OptionButton>> Option2;  // "不用"
  std::optional<forms::Slot<forms::OptionButton>> Option3;  // "無"

  void Option1_Click() { OptionClick(1); }
  void Option2_Click() { OptionClick(2); }
  void Option3_Click() { OptionClick(3); }

 protected:
  explicit YuPackForm(const CarrierFormSpec& formRow);

  void Design() override;
  void AfterLoadBatchRow(int row) override;

 private:
  forms::OptionButton* Own(int number);
  void OptionClick(int number);
};

// "ゆうパック", opened by the main window's "ゆうﾊﾟｯｸ" answered Yes.
class OKyuupak1 : public YuPackForm {
 public:
  OKyuupak1() : YuPackForm(OKyuupak1Spec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

// "ゆうパック 着払", the freight-collect waybill, opened by the question answered No.
class OKyuupak2 : public YuPackForm {
 public:
  OKyuupak2() : YuPackForm(OKyuupak2Spec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
