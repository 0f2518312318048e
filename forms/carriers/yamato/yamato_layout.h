#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the Yamato waybill (normal, cool and collect stock).
void LayoutYamato(CarrierPage& page);

}  // namespace tarvex::carriers
