#pragma once
// What the part and hatch commands remember for the whole run: the last
// part and pattern files, the browser's sizes and the cross-hatch settings.
// The two paths are the settings profile's keys 133 and 134; the program
// binds them to its profile values at start (BindPartPaths), so that a path
// chosen here is written back at exit.  Without a binding (tests, tools)
// they live here.
#include "interfaces/win/cstring.h"

struct CPartValues {
  double dPartScale = 1.0;   // command 45's browser size
  double dHatchScale = 1.0;  // command 48's browser size
  double dCrossAngle = 45.0; // command 47: line angle, degrees
  double dCrossPitch1 = 1.0; // first spacing, mm
  double dCrossPitch2 = 0.5; // second spacing, mm (double lines)
  int nCrossStyle = 0;       // 0 to 3
};
CPartValues& PartValues();

// The last part file loaded or registered ("部品\" at first).
CString& PartPath();
// The last hatch-pattern file used or registered ("ハッチ\" at first).
CString& HatchPath();
// Points the two paths at the program's own values (null: back to ours).
void BindPartPaths(CString* partPath, CString* hatchPath);
// Everything back to its initial value (the bindings are kept).
void ResetPartValues();

// The name a placed part takes: the file name without its folder and
// without its extension ("/parts/valve.zrp" gives "valve").
CString PartNameFromPath(const CString& path);
