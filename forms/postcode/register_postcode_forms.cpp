/*
 * Makes the address search dialog known to the form registry under the name TUUbin.
 */
#include "forms/postcode/register_postcode_forms.h"

#include "forms/postcode/tuubin.h"

namespace tarvex::postcode {

void RegisterPostcodeForms(forms::FormRegistry& forms) {
  forms.Register<TUUbin>("TUUbin");
}

}  // namespace tarvex::postcode
