#include "platform/forms/form_registry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/desktop/desktop.h"
#include "platform/program/program_end.h"

namespace tarvex::forms {

namespace {

void Erase(std::vector<Form*>& forms, Form& form) {
  std::erase(forms, &form);
}

}  // namespace

void FormRegistry::Register(std::string name, Factory factory) {
  entries_[std::move(name)].factory = std::move(factory);
}

bool FormRegistry::IsRegistered(std::string_view name) const {
  return entries_.find(name) != entries_.end();
}

std::vector<std::string> FormRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

Form* FormRegistry::Get(std::string_view name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    desktop::Current().Note("form not registered: " + std::string(name));
    return nullptr;
  }
  if (!it->second.instance) it->second.instance = it->second.factory();
  return it->second.instance.get();
}

Form* FormRegistry::Existing(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.instance.get();
}

void FormRegistry::SetMain(std::string name) {
  main_ = std::move(name);
}

bool FormRegistry::HasMain() const {
  return IsRegistered(main_);
}

Form& FormRegistry::Main() {
  if (!HasMain()) throw std::logic_error("no main form registered");
  return *Get(main_);
}

Form* FormRegistry::ActiveForm() const {
  if (!modal_.empty()) return modal_.back();
  for (auto it = modeless_.rbegin(); it != modeless_.rend(); ++it) {
    if ((*it)->IsLoaded() && (*it)->Visible()) return *it;
  }
  return nullptr;
}

void FormRegistry::Reset() {
  modal_.clear();
  modeless_.clear();
  main_.clear();
  // Destroyed outside the map: a form's destructor reports back here.
  std::map<std::string, Entry, std::less<>> entries;
  entries.swap(entries_);
  entries.clear();
}

void FormRegistry::EndSession() {
  // A second signal while the first one's unloads run changes nothing.
  if (ending_) return;
  ending_ = true;
  std::vector<Form*> order;
  auto add = [&order](Form* form) {
    if (std::find(order.begin(), order.end(), form) == order.end()) order.push_back(form);
  };
  std::for_each(modal_.rbegin(), modal_.rend(), add);
  std::for_each(modeless_.rbegin(), modeless_.rend(), add);
  Form* main = Existing(main_);
  for (const auto& [name, entry] : entries_) {
    if (entry.instance && entry.instance.get() != main) add(entry.instance.get());
  }
  if (main != nullptr) {
    Erase(order, *main);
    order.push_back(main);
  }
  for (Form* form : order) {
    // A form still in its Form_Load (a box it shows at start) has not read what its
    // unload would write: it goes as it is.
    if (form->IsLoaded() && !form->IsLoading()) form->Unload(UnloadMode::WindowsSession);
  }
  ending_ = false;
  Program::End();
}

void FormRegistry::Opened(Form& form, bool modal) {
  Erase(modeless_, form);
  if (modal) {
    if (std::find(modal_.begin(), modal_.end(), &form) == modal_.end()) modal_.push_back(&form);
  } else {
    modeless_.push_back(&form);
  }
}

void FormRegistry::Closed(Form& form) {
  Erase(modal_, form);
  Erase(modeless_, form);
}

}  // namespace tarvex::forms

namespace tarvex::Program {

forms::FormRegistry& Forms() {
  // Never destroyed: forms may still be alive, and reach it, while the program exits.
  static auto* registry = new forms::FormRegistry;
  return *registry;
}

}  // namespace tarvex::Program
