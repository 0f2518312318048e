/*
 * Finds the main form in the program's registry and returns it as MainWindowServices when it
 * implements them.
 */
#include "forms/services/main_window_services.h"

#include "platform/forms/form_registry.h"

namespace tarvex::services {

MainWindowServices* MainWindow() {
  auto& registry = Program::Forms();
  if (!registry.HasMain()) return nullptr;
  return dynamic_cast<MainWindowServices*>(&registry.Main());
}

}  // namespace tarvex::services
