/*
 * Keeps the run state in one function-local pointer, created on demand and replaced whole on
 * install.
 */
#include "slope/state/runstate.h"

namespace {
std::unique_ptr<SlopeRunState>& Current() {
  static std::unique_ptr<SlopeRunState> current;
  return current;
}
}  // namespace

SlopeRunState& SlopeRun() {
  std::unique_ptr<SlopeRunState>& current = Current();
  if (!current) current = std::make_unique<SlopeRunState>();
  return *current;
}

// References obtained from SlopeRun() earlier are invalid after this call.
void InstallSlopeRunState(std::unique_ptr<SlopeRunState> state) {
  Current() = state ? std::move(state) : std::make_unique<SlopeRunState>();
}
