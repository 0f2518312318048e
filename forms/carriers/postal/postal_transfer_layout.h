#pragma once

#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

// The fields of the 郵便振替 payment form: account number, subscriber name, the payer
// (the recipient when the opening answer was Yes, else the sender), message lines and
// amount, on its transfer part (left) and receipt part (right).
void LayoutPostalTransfer(CarrierPage& page);

}  // namespace tarvex::carriers
