/*
 * Holds one installed command in a function-local static; SetTemplateOutput replaces it,
 * TemplateOutput returns a reference to it.
 */
#include "forms/services/template_output.h"

namespace tarvex::services {

namespace {

TemplateOutputCommand& Installed() {
  static TemplateOutputCommand command;
  return command;
}

}  // namespace

void SetTemplateOutput(TemplateOutputCommand command) {
  Installed() = std::move(command);
}

const TemplateOutputCommand& TemplateOutput() {
  return Installed();
}

}  // namespace tarvex::services
