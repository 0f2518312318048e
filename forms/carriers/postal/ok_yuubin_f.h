#pragma once

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"

namespace tarvex::carriers {

// The form's row: the 郵便振替 payment form.
const CarrierFormSpec& OKyuubinFSpec();

// The batch form "郵便振替", opened by the main window's "郵便振替". It asks at every
// opening who pays and writes no print-history entry.
class OKyuubinF : public CarrierForm {
 public:
  OKyuubinF() : CarrierForm(OKyuubinFSpec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
