#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the Pelican waybill and of the JP Express waybill, the same shipment
// re-laid on that stock.
void LayoutPelican(CarrierPage& page);
void LayoutJpExpress(CarrierPage& page);

}  // namespace tarvex::carriers
