#pragma once
// The folder scan of the base-map import: every "*.xml" file (any letter
// case) of a folder whose full path holds no "-DEM" (the elevation models
// are left out), the folder's own files first, then each sub-folder the same
// way, depth first; names sorted without regard to letter case.  Symbolic
// links to folders are followed once at most (no loops); the process's
// current folder is never changed.
#include <vector>

#include "interfaces/win/cstring.h"

std::vector<CString> ScanGmlFolder(const CString& folder);

// The scale denominator of a scale text: "25,000" → 25000; 0 when the text
// is no positive number.
double ScaleFromText(const CString& text);
