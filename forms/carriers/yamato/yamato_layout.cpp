#include "forms/carriers/yamato/yamato_layout.h"

namespace tarvex::carriers {

void LayoutYamato(CarrierPage&) {}

}  // namespace tarvex::carriers
