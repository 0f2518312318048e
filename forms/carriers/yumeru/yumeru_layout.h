#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the ゆうメール label: both parties, four goods lines, and the
// cash-on-delivery amount in two rows of boxes with a tick from 30000 yen.
void LayoutYuMail(CarrierPage& page);

}  // namespace tarvex::carriers
