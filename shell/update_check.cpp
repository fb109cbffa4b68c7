/*
 * Looks up an external program and its time limit in the settings, runs it and reduces its outcome
 * to 0 or 1; a missing program counts as 1 without a run.
 */
#include "shell/update_check.h"

#include "interfaces/win/process.h"
#include "interfaces/win/settings_store.h"

UpdateChecker FindUpdateChecker(const CSettingsStore& store, const CString& programFolder) {
  UpdateChecker c;
  CString name = store.GetString(kUpdateSection, kUpdateCheckerEntry, kDefaultUpdateChecker);
  c.program = FindExecutable(name, {programFolder});
  int seconds = store.GetInt(kUpdateSection, kUpdateTimeoutEntry, kDefaultUpdateTimeoutSeconds);
  // Held to 1 to 3600 so the product in milliseconds fits an int; a stored 0 gives 1000 ms.
  if (seconds < 1) seconds = 1;
  if (seconds > 3600) seconds = 3600;
  c.timeoutMs = seconds * 1000;
  return c;
}

std::vector<CString> UpdateCheckerArguments(bool fromUser) {
  std::vector<CString> args{CString("ZOREK5N"), CString(kUpdateIdentifier)};
  if (fromUser) args.emplace_back("FromUser");
  return args;
}

int CheckForUpdates(const UpdateChecker& checker, bool fromUser) {
  if (checker.program.IsEmpty()) return 1;
  ProcessResult r = RunProcess(checker.program, UpdateCheckerArguments(fromUser), checker.timeoutMs);
  if (r.exited && r.exitCode != 0) return 0;
  return 1;
}
