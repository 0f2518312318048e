#include "gui/session.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "gui/control_dialogs.h"
#include "gui/desktop_style.h"
#include "gui/qt_desktop.h"
#include "gui/session_end.h"
#include "platform/print/devices/pdf_device.h"

namespace tarvex::gui {

void SpeakJapanese() {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  auto* translator = new QTranslator(QCoreApplication::instance());
  // qtbase holds the widgets' and dialogs' texts; without the package they stay English.
  if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

Session::Session(int& argc, char** argv) : application_(std::make_unique<QApplication>(argc, argv)) {
  UseDesktopLook();
  SpeakJapanese();
  InstallControlDialogs();
}

Session::~Session() = default;

int Session::Run(const std::function<void(forms::FormRegistry&)>& startUp) {
  QtDesktop desktop;
  desktop::ScopedDesktop installed(desktop);
  // "PDFファイル" is there even on a machine without printers.
  print::devices::InstallProgramDevices({});
  forms::FormRegistry& registry = Program::Forms();
  registry.Reset();
  // A signal or the window system's session end closes the program as the close box
  // would, without its question.
  const SessionEndWatch sessionEnd(registry);
  startUp(registry);
  // A start-up that cannot go on has told the operator why and named no start-up form.
  const bool ran = registry.HasMain() && desktop.RunMain(registry.Main());
  desktop.Forget();
  registry.Reset();
  return ran ? 0 : 1;
}

}  // namespace tarvex::gui
