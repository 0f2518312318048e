/*
 * Reads a main-window control's property as text, giving an empty string when the control or the
 * property is missing.
 */
#include "forms/carriers/layout/carrier_page.h"

namespace tarvex::carriers {

std::string CarrierPage::MainProperty(std::string_view control, std::string_view property) const {
  const forms::Control* found = main.FindControl(control);
  if (found == nullptr) return {};
  return found->Property(property).value_or(std::string());
}

}  // namespace tarvex::carriers
