#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the Yu-Pack waybill, on the ordinary and on the freight-collect stock.
void LayoutYuPack(CarrierPage& page);
void LayoutYuPackCollect(CarrierPage& page);

}  // namespace tarvex::carriers
