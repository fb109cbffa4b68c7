/*
 * Creates the Qt GUI application if there is none yet, and handles its waiting events.
 */
#include "interfaces/win/app_init.h"

#include <cstdlib>

#include <QGuiApplication>

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps references to argc and argv, so both must live as long as the application.
  static int argc = 1;
  static char name[] = "zorek5";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);  // lives until exit
  (void)app;
}

void ProcessPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
