#pragma once

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"

namespace tarvex::carriers {

// The forms' rows: the Pelican waybill of Nippon Express, and the JP Express waybill.
const CarrierFormSpec& OKUriperiSpec();
const CarrierFormSpec& OKUriperJPSpec();

// The Pelican batch waybill form "ペリカン　日本通運", opened by the main window's "日通".
class OKUriperi : public CarrierForm {
 public:
  OKUriperi() : CarrierForm(OKUriperiSpec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

// The JP Express batch waybill form "ペリカン　JPｴｸｽﾌﾟﾚｽ", opened by "JPｴｸ"; it shares the
// Pelican form's printer. The earlier edition has no such form.
class OKUriperJP : public CarrierForm {
 public:
  OKUriperJP() : CarrierForm(OKUriperJPSpec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
