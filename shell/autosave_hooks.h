#pragma once
// Where the start-up and the exit hand over to auto-save and recovery.  The
// auto-save code installs these; until then they do nothing (no auto-save
// files, nothing to recover, no timer).
#include <functional>
#include <vector>

#include "interfaces/win/cstring.h"

struct AutoSaveHooks {
  // The auto-save files in the auto-save folder (full paths).
  std::function<std::vector<CString>()> listFiles;
  // Deletes every auto-save file (and its recovery copy) except those named.
  std::function<void(const std::vector<CString>& keep)> deleteFiles;
  // Offers to reopen the auto-saved drawings of a run that did not end
  // normally; noAsk reopens them without the question.
  std::function<void(bool noAsk)> recover;
  // Arms the periodic auto-save when the settings switch it on.
  std::function<void()> startTimer;
  // The main frame's busy state (a save due while busy waits for 0).
  std::function<void(int running)> commandState;
  // Ctrl+T: every drawing auto-saved now.
  std::function<void()> saveNow;
};

AutoSaveHooks& AppAutoSaveHooks();
