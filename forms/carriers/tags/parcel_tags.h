#pragma once

#include "forms/carriers/frame/carrier_form_spec.h"
#include "platform/forms/form_registry.h"

namespace tarvex::carriers {

// The rows of the parcel tag forms.
const CarrierFormSpec& OK_cyuuetuSpec();     // 中越運送
const CarrierFormSpec& OK_daiichiSpec();     // 第一貨物
const CarrierFormSpec& OK_sagawaSpec();      // 佐川急便　荷札
const CarrierFormSpec& OK_seinoSpec();       // 濃飛濃西運輸, continuous
const CarrierFormSpec& OK_t_seinoSpec();     // 濃飛濃西運輸, handwriting style
const CarrierFormSpec& OK_sagawa_RENSpec();  // 佐川連続荷札

// Registers the tag forms: six in tarvex, five in quilmar (no OK_sagawa_REN).
void RegisterParcelTags(forms::FormRegistry& forms);

}  // namespace tarvex::carriers
