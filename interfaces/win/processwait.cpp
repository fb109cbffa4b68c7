/*
 * Shows the wait through the installed runner, or without one blocks until the program ends and
 * answers IDOK.
 */
#include "interfaces/win/processwait.h"

namespace {
CProcessWaitDialog::Runner& TheRunner() {
  static CProcessWaitDialog::Runner runner;
  return runner;
}
}  // namespace

void CProcessWaitDialog::SetRunner(Runner runner) { TheRunner() = std::move(runner); }

int CProcessWaitDialog::RunInteractive() {
  if (TheRunner()) return TheRunner()(*this);
  m_process.Wait(-1);
  return IDOK;
}

void CProcessWaitDialog::OnScriptedResult(int result) {
  // Other answers return at once and leave the process untouched.
  if (result == IDOK) m_process.Wait(-1);
}
