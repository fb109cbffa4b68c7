/*
 * Passes the page set-up dialog to the installed runner and returns its answer, or IDCANCEL
 * without one.
 */
#include "interfaces/win/pagesetup.h"

namespace {
CPageSetupDialog::Runner& TheRunner() {
  static CPageSetupDialog::Runner runner;
  return runner;
}
}  // namespace

void CPageSetupDialog::SetRunner(Runner runner) { TheRunner() = std::move(runner); }

int CPageSetupDialog::RunInteractive() {
  if (!TheRunner()) return IDCANCEL;
  return TheRunner()(*this);
}
