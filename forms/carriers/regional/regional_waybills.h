#pragma once

#include "forms/carriers/frame/carrier_form_spec.h"
#include "platform/forms/form_registry.h"

namespace tarvex::carriers {

// The rows of the regional single waybill forms.
const CarrierFormSpec& OKcyuuetuSpec();   // 中越運送
const CarrierFormSpec& OKdaiichiSpec();   // 第一貨物
const CarrierFormSpec& OKkanngaruSpec();  // カンガルー (濃飛西濃運輸)
const CarrierFormSpec& OKniigataSpec();   // 新潟運輸

// Registers OKcyuuetu, OKdaiichi, OKkanngaru and OKniigata (both editions).
void RegisterRegionalWaybills(forms::FormRegistry& forms);

}  // namespace tarvex::carriers
