#pragma once

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"

namespace tarvex::carriers {

// The form's row: the Yamato waybill on normal, cool and collect stock.
const CarrierFormSpec& OKURIyamato2Spec();

// The Yamato batch waybill form "クロネコ/ヤマト運輸", opened by the main window's "ｸﾛﾈｺ".
class OKURIyamato2 : public CarrierForm {
 public:
  OKURIyamato2() : CarrierForm(OKURIyamato2Spec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
