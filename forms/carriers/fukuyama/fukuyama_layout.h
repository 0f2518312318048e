#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the Fukuyama waybill.
void LayoutFukuyama(CarrierPage& page);

}  // namespace tarvex::carriers
