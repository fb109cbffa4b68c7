// GUI test programs show widgets: their application is a QApplication,
// made once before the first test, on the off-screen platform unless a
// display is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace {

class WidgetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "zorek5-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until exit
  }
};

[[maybe_unused]] ::testing::Environment* const g_widgets =
    ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

}  // namespace
