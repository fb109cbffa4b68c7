#pragma once
// The main program's settings kept in the settings profile: new-sheet and
// printing defaults, dialog positions, undo depth and drawing limits,
// auto-save, and the part and hatch folders.  The profile keys of each are
// given; the printer defaults (keys 16-19) are in printer_defaults.h.
#include "interfaces/win/cstring.h"

struct CProfileValues {
  int nPaperSize = 1;            // 10: row of PaperSizeTable (A1)
  double dPaperWidth = 841.0;    // 11: mm
  double dPaperHeight = 594.0;   // 12: mm
  double dPaperMargin = 10.0;    // 13: "余白", mm
  int bMonochrome = 1;           // 14: "モノクロ印刷"
  int nPrintScale = 0;           // 15: 0 automatic, 1 100 %, 2 70 %, 3 50 %, 4 35 %
  int nBoldLine = 1;             // 27: "太線強調", combo index
  int nCoordDlgLeft = 0;         // 20: coordinate dialog, screen position
  int nCoordDlgTop = 0;          // 21
  int nFilterDlgLeft = 0;        // 22: selection-filter dialog, screen position
  int nFilterDlgTop = 0;         // 23
  int nUndoDepth = 10;           // 24
  int nViewRectCount = 200;      // 25
  int nLocusPoints = 5;          // 26: of ellipses and splines
  int bAutoSave = 1;             // 28
  int nAutoSaveMinutes = 10;     // 29
  int nOptionsPage3Value6 = 0;   // 30: kept for the options sheet
  CString strPartFolder = "部品\\";     // 133
  CString strHatchFolder = "ハッチ\\";  // 134
};

// The program-wide values.  Their keys are registered with the profile table
// on first use and when this library's profile code is linked.
CProfileValues& AppProfileValues();

// Registers the main program's keys (done once; later calls do nothing).
void RegisterAppProfileKeys();
