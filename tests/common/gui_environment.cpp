// Every test program draws (text needs Qt's font database, which needs a
// GUI application): the program makes its application once, before the
// first test, on the off-screen platform unless a display is asked for.
#include <gtest/gtest.h>

#include "interfaces/win/app_init.h"

namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureGuiApplication(); }
};

[[maybe_unused]] ::testing::Environment* const g_gui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
