#pragma once

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"

namespace tarvex::carriers {

// The form's row: the Fukuyama waybill.
const CarrierFormSpec& ok_fukuyamaSpec();

// The Fukuyama batch waybill form "福山通運", opened by the main window's "福山". The
// earlier edition has no such form.
class ok_fukuyama : public CarrierForm {
 public:
  ok_fukuyama() : CarrierForm(ok_fukuyamaSpec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
