#pragma once
// What the start-up reached decides what the exit does.  The steps keep the
// numbers of the program's start-up sequence; those that Linux has no
// counterpart for (OLE, DDE, desktop composition) are never taken.
#include <vector>

#include "interfaces/win/cstring.h"

enum StartupStep : int {
  kStepNone = 0,
  kStepCommandLine = 1,     // the command line is parsed
  kStepSplash = 2,          // the splash window is shown
  kStepUpdateCheck = 4,     // the update checker ran
  kStepRegistry = 6,        // the settings store and the recent-file list
  kStepMainFrame = 9,       // the main window exists
  kStepClipboardFormat = 10,
  kStepProgramFolder = 11,
  kStepProfile = 12,        // the settings profile was read
  kStepCoreValues = 13,     // profile values handed to the core library
  kStepFontCheck = 14,      // the program's font is there
  kStepStringList = 15,     // the string list was read
  kStepShowWindow = 17,     // the main window is shown
  kStepShellCommand = 19,   // new drawing or the drawing of the command line
  kStepFirstChild = 20,     // the first drawing window shows maximised
  kStepRecovery = 21,       // section import, or the offer to recover auto-saved drawings
  kStepAutoSaveTimer = 22,
  kStepComplete = 23,
};

struct StartupState {
  int step = kStepNone;          // the last step begun
  bool profileReadable = false;  // the user's profile was read, or there was none
  bool stringListReadable = false;  // "_StrList.txt" was read, or there was none
  bool complete = false;         // the start-up ran to its end
  // Auto-saved drawings of an earlier run that this run did not offer to
  // recover (a section-import start): the exit leaves them for the next start.
  std::vector<CString> keptAutoSaveFiles;
};

struct ExitPlan {
  bool saveStringList = false;
  bool saveProfile = false;
  bool saveRegistry = false;
  bool deleteAutoSaveFiles = false;
  std::vector<CString> keepAutoSaveFiles;  // not to be deleted even then
};

// The exit's work for a start-up that reached `s`:
// - the string list is written only when it was read at start (never an
//   empty list over a file that an early failure did not read);
// - the profile only when it was read (or there was none yet);
// - the window settings once the main window existed;
// - the auto-save files only after a complete start-up, and then not those
//   an earlier run left that this run did not offer to recover.
ExitPlan PlanExit(const StartupState& s);
