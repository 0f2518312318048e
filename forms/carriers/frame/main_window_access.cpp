/*
 * Implements the name-based helpers the carrier forms use to read and write the main window. Each
 * goes through Control<T>, which gives null when the main window is not loaded, or when the name
 * is absent or belongs to another kind of control. In that case each helper returns an empty, zero
 * or false result.
 */
#include "forms/carriers/frame/main_window_access.h"

#include "control/host/kz_tovel.h"
#include "platform/forms/choice_controls.h"
#include "platform/forms/edit_box.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/kz_number.h"

namespace tarvex::carriers::mainwindow {

forms::Form* Form() {
  auto& registry = Program::Forms();
  // A missing main form and one not yet loaded both count as absent.
  if (!registry.HasMain()) return nullptr;
  forms::Form& main = registry.Main();
  return main.IsLoaded() ? &main : nullptr;
}

std::string Text(std::string_view name) {
  // An edit box is tried before a number box; any other kind of control gives "".
  if (auto* box = Control<forms::EditBox>(name)) return box->Text();
  if (auto* box = Control<tovelhost::KzTovel>(name)) return box->Text();
  return {};
}

bool SetText(std::string_view name, std::string_view text) {
  auto* box = Control<forms::KzText>(name);
  // Only a KzText is written; a control of another kind with that name gives false.
  if (box == nullptr) return false;
  box->SetText(std::string(text));
  return true;
}

double Offset(std::string_view name) {
  auto* box = Control<forms::KzNumber>(name);
  return box == nullptr ? 0 : box->Value();
}

int CheckValue(std::string_view name) {
  auto* box = Control<forms::CheckBox>(name);
  return box == nullptr ? 0 : box->Value();
}

grid::GridControl* BatchList() {
  return Control<grid::GridControl>("VSFlexGrid9");
}

}  // namespace tarvex::carriers::mainwindow
