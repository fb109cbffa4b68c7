#include <QApplication>
#include <clocale>

#include "app/vuxwinapp.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers in files are always read and written in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  InstallTerminationHandler();
  int rc = 1;
  {
    CVuxWinApp theApp;
    if (theApp.InitInstance(argc, argv)) {
      QApplication::setQuitOnLastWindowClosed(true);
      CloseOnTermination();
      rc = app.exec();
    }
    theApp.ExitInstance();
  }
  return rc;
}
