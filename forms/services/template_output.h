#pragma once

#include <functional>

namespace tarvex::forms {
class Label;
}

namespace tarvex::services {

// The free-layout output as the earlier edition runs it on its main window: the command
// asks for a template, shows its name in the given label and fills it with the current
// shipment. The free-layout module installs it when it registers its forms; empty until
// then, so the main window reaches it without including that module.
using TemplateOutputCommand = std::function<void(forms::Label& label)>;
void SetTemplateOutput(TemplateOutputCommand command);
const TemplateOutputCommand& TemplateOutput();

}  // namespace tarvex::services
