/*
 * Registers the free-layout forms for the running edition. Both editions get helpokuri. Quilmar
 * installs a template-output callback that starts in the program folder. Tarvex registers jiyuuRi
 * and clears that callback with nullptr.
 */
#include "forms/freelayout/freelayout_forms.h"

#include "forms/freelayout/helpokuri.h"
#include "forms/freelayout/jiyuuri.h"
#include "forms/freelayout/template_output.h"
#include "forms/services/template_output.h"
#include "platform/files/paths.h"
#include "platform/program/program.h"

namespace tarvex::freelayout {

void RegisterFreeLayoutForms(forms::FormRegistry& forms) {
  forms.Register<helpokuri>("helpokuri");
  if (Program::Edition() == Edition::Quilmar) {
    // The earlier edition's dialog starts in the program folder.
    services::SetTemplateOutput([](forms::Label& label) { RunTemplateOutput(label, files::ProgramFolder()); });
  } else {
    forms.Register<jiyuuRi>("jiyuuRi");
    services::SetTemplateOutput(nullptr);
  }
}

}  // namespace tarvex::freelayout
