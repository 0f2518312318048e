// Another program for the window tests on a real X screen: a plain window at the place and of
// the size its arguments give (x y width height), up until the program is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList given = QApplication::arguments();
  QWidget window;
  window.setWindowTitle(QStringLiteral("other program"));
  if (given.size() == 5) window.setGeometry(given[1].toInt(), given[2].toInt(), given[3].toInt(), given[4].toInt());
  window.show();
  window.activateWindow();
  return QApplication::exec();
}
