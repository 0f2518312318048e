#pragma once

#include <functional>
#include <utility>

namespace tarvex::forms {

// One event of a control or form with its one handler, as the original binds them:
//   Command8->Click = [this] { Command8_Click(); };
// Raising it calls the handler if there is one. The handler may unload the form and so
// destroy the control that owns this event; the call runs on a copy so that it never
// depends on the event object surviving.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class F>
  Event& operator=(F&& handler) {
    handler_ = std::function<void(Args...)>(std::forward<F>(handler));
    return *this;
  }
  Event& operator=(std::nullptr_t) {
    handler_ = nullptr;
    return *this;
  }

  explicit operator bool() const { return static_cast<bool>(handler_); }

  void operator()(Args... args) const {
    if (!handler_) return;
    std::function<void(Args...)> handler = handler_;
    handler(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> handler_;
};

}  // namespace tarvex::forms
