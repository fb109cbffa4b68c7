#include <QApplication>
#include <clocale>

#include "app/mainframe.h"
#include "app/vuxwinapp.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers in files are always read and written in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  CVuxWinApp theApp;
  CMainFrame* frame = theApp.InitInstance(argc, argv);
  int rc = app.exec();
  delete frame;
  CVuxWinApp::SaveSettings();
  return rc;
}
