#include "forms/carriers/fukuyama/fukuyama_layout.h"

namespace tarvex::carriers {

void LayoutFukuyama(CarrierPage&) {}

}  // namespace tarvex::carriers
