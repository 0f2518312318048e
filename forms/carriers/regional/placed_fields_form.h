#pragma once

#include <span>

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/layout/placed_fields.h"

namespace tarvex::carriers {

// A carrier form whose page is a table of placed fields: its row and its table are all
// that set it apart (the regional waybills, the parcel tags).
class PlacedFieldsForm : public CarrierForm {
 public:
  PlacedFieldsForm(const CarrierFormSpec& formRow, std::span<const PlacedStep> page)
      : CarrierForm(formRow), page_(page) {}

 protected:
  void Layout(CarrierPage& page) override { PrintPlacedFields(page, page_); }

 private:
  std::span<const PlacedStep> page_;
};

}  // namespace tarvex::carriers
