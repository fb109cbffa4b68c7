#pragma once
// Tests of the program's windows need a QApplication (widgets), created once
// before anything else makes a plain GUI application.
#include <QApplication>
#include <cstdlib>

inline void EnsureWidgetApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "zorek5-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}
