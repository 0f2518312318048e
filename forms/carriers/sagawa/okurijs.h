#pragma once

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/frame/carrier_form_spec.h"

namespace tarvex::carriers {

// The form's row: the Sagawa waybill on normal, cool and collect stock.
const CarrierFormSpec& OKurijsSpec();

// The Sagawa batch waybill form "佐川急便", opened by the main window's "佐川". A batch
// row prints the copies LoadBatchRow gave it, so the batch run needs no hook.
class OKurijs : public CarrierForm {
 public:
  OKurijs() : CarrierForm(OKurijsSpec()) {}

 protected:
  void Layout(CarrierPage& page) override;
};

}  // namespace tarvex::carriers
