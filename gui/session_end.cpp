#include "gui/session_end.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include "platform/forms/form_registry.h"

namespace tarvex::gui {

SessionEndWatch::SessionEndWatch(forms::FormRegistry& forms) : forms_(forms) {
  if (signals_.Fd() >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(signals_.Fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      if (signals_.Take()) forms_.EndSession();
    });
  }
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { forms_.EndSession(); });
  qGuiApp->installEventFilter(this);
}

SessionEndWatch::~SessionEndWatch() {
  qGuiApp->removeEventFilter(this);
}

bool SessionEndWatch::eventFilter(QObject* watched, QEvent* event) {
  // The window system quitting the application (its session manager ending the session)
  // would otherwise close every window as its close box does.
  if (watched != qGuiApp || event->type() != QEvent::Quit) return false;
  forms_.EndSession();
  return true;
}

}  // namespace tarvex::gui
