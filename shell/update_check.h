#pragma once
// The update check: the outside update checker "Nuvelo" is started with the
// word "ZOREK5N", the installation's identifier and, when the user asked for
// it, "FromUser"; its exit code says whether the program is up to date.
//
// The checker is found through the settings store, section "Update":
// "Checker" (a program name or path; "Nuvelo" by default, looked for beside
// the program first, then on PATH) and "TimeoutSeconds" (20 by default).  A
// checker that is not installed is skipped; one that runs past the time
// limit is ended, so the check never holds the program up for longer.
#include <vector>

#include "interfaces/win/cstring.h"

class CSettingsStore;

struct UpdateChecker {
  CString program;  // the executable; empty: none installed
  int timeoutMs = 20000;
};

constexpr const char* kUpdateSection = "Update";
constexpr const char* kUpdateCheckerEntry = "Checker";
constexpr const char* kUpdateTimeoutEntry = "TimeoutSeconds";
constexpr const char* kDefaultUpdateChecker = "Nuvelo";
constexpr int kDefaultUpdateTimeoutSeconds = 20;
// The identifier of this installation on the checker's command line.
constexpr const char* kUpdateIdentifier = "7.02";

UpdateChecker FindUpdateChecker(const CSettingsStore& store, const CString& programFolder);

// The checker's arguments.
std::vector<CString> UpdateCheckerArguments(bool fromUser);

// 0 when the checker ended with a non-zero exit code; 1 otherwise: up to
// date, not installed, not startable, killed, or abandoned at the time limit.
int CheckForUpdates(const UpdateChecker& checker, bool fromUser);
