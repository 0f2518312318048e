#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"

namespace tarvex::forms {

// The one instance of every form, by class name. A form opens another by name, so no
// form needs to include another:
//   ShowModal(Program::Forms().Get("OKURIyamato2"));
// An instance is made the first time it is asked for and kept for the whole run.
class FormRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Form>()>;

  void Register(std::string name, Factory factory);
  template <class T>
  void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  bool IsRegistered(std::string_view name) const;
  std::vector<std::string> Names() const;

  // The instance, made now if it was not yet. For a name nothing registered: nullptr,
  // and a note in the transcript.
  Form* Get(std::string_view name);
  // The instance if it was made already; nothing is made or noted.
  Form* Existing(std::string_view name) const;

  // The start-up form, whose closing ends the program.
  void SetMain(std::string name);
  bool HasMain() const;
  // Throws std::logic_error when no main form is registered (a set-up fault).
  Form& Main();

  // The form the operator acts on: the topmost modal form, else the form shown modeless
  // last that is still loaded and visible; nullptr when there is none.
  Form* ActiveForm() const;
  const std::vector<Form*>& ModalStack() const { return modal_; }

  // Forgets every form and registration, as at the start of a new run. The instances
  // are destroyed without any of their handlers running.
  void Reset();

  // The end of the operator's session (a signal, the desktop's session ending): every
  // loaded form unloads as at Windows shutdown (UnloadMode::WindowsSession), the topmost
  // modal form first and the start-up form last, whatever a form answers; a form still
  // in its Form_Load is left as it is. Then the program ends (Program::End), so that no
  // handler the end interrupted goes on.
  void EndSession();

  // Bookkeeping of the forms' own showing and closing.
  void Opened(Form& form, bool modal);
  void Closed(Form& form);

 private:
  struct Entry {
    Factory factory;
    std::unique_ptr<Form> instance;
  };

  std::map<std::string, Entry, std::less<>> entries_;
  std::string main_;
  std::vector<Form*> modal_;
  std::vector<Form*> modeless_;
  bool ending_ = false;
};

}  // namespace tarvex::forms

namespace tarvex::Program {

forms::FormRegistry& Forms();

}  // namespace tarvex::Program
