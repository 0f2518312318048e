#pragma once

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"

namespace tarvex::carriers {

// The form's row: the ゆうメール label.
const CarrierFormSpec& OKyumeruSpec();

// The batch form "ゆうメール", opened by the main window's "ゆうﾒｰﾙ" (tarvex only). It asks
// nothing at its opening and takes the first focus in its copies box.
class OKyumeru : public CarrierForm {
 public:
  OKyumeru() : CarrierForm(OKyumeruSpec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
