#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the Sagawa waybill (normal, cool and collect stock).
void LayoutSagawa(CarrierPage& page);

}  // namespace tarvex::carriers
