#include <QApplication>
#include <clocale>

#include "app/vuxwinapp.h"
#include "interfaces/win_qt/prompter_qt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Questions to the user are real windows from here on.
  InstallQtPrompter();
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
