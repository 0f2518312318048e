#pragma once

#include <QObject>
#include <memory>

#include "platform/program/session_signals.h"

class QSocketNotifier;

namespace tarvex::forms {
class FormRegistry;
}

namespace tarvex::gui {

// The end of the operator's session on the Qt desktop: SIGTERM and SIGHUP (caught through
// Program::SessionSignals), the session manager's request to save before the session ends
// (commitDataRequest) and the window system's request to quit end the forms' session
// (FormRegistry::EndSession) on the event loop, instead of every window hearing its close
// box. Needs the QGuiApplication; watches while it lives.
class SessionEndWatch : public QObject {
 public:
  explicit SessionEndWatch(forms::FormRegistry& forms);
  ~SessionEndWatch() override;
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  forms::FormRegistry& forms_;
  Program::SessionSignals signals_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarvex::gui
