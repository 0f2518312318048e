#pragma once

#include <memory>
#include <span>
#include <string>

#include "forms/carriers/frame/carrier_form.h"
#include "forms/carriers/layout/placed_fields.h"
#include "platform/forms/form_registry.h"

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

// Registers the form of `formRow` under its name, its page the table `page`.
inline void RegisterPlacedFieldsForm(forms::FormRegistry& forms, const CarrierFormSpec& formRow,
                                     std::span<const PlacedStep> page) {
  forms.Register(std::string(formRow.formName),
                 [&formRow, page] { return std::make_unique<PlacedFieldsForm>(formRow, page); });
}

}  // namespace tarvex::carriers
