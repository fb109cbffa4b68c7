// Each test of this program starts with a fresh slope run state.
#include "tests/support/fresh_slope_state.h"

namespace {
[[maybe_unused]] const bool g_freshSlopeState = testsupport::FreshSlopeRunStateForEveryTest();
}  // namespace
