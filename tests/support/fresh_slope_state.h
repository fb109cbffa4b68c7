#pragma once
// Every test of a program that includes this header (once, in one source of
// the program) starts as a run starts: a fresh slope run state (the
// settings, data and unsaved flags of the slope subsystems) and every
// variable of the settings profile at its initial value, whatever the test
// before left behind.  Header-only, so that the slope test programs need not
// link the rest of the test support.
#include <gtest/gtest.h>

#include "interfaces/win/profile_binding.h"
#include "slope/state/runstate.h"

namespace testsupport {

class FreshSlopeRunState : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    InstallSlopeRunState();
    profile::ResetToInitialValues();
  }
};

// Installs the listener; true, so that a source can run it at load time:
//   [[maybe_unused]] const bool g_fresh = testsupport::FreshSlopeRunStateForEveryTest();
inline bool FreshSlopeRunStateForEveryTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSlopeRunState);
  return true;
}

}  // namespace testsupport
