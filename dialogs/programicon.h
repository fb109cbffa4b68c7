#pragma once
// The program's icon, drawn in code: a cut slope with its frame and ground
// anchors on a sheet.  The about box shows it and the program gives it to
// its windows (app/programicon_qt.cpp renders it at the usual sizes).
#include "interfaces/win/dc.h"

// Draws the icon to fill `rect` (square or not; the picture keeps its
// proportions and sits in the middle).
void DrawProgramIcon(CDC& dc, const CRect& rect);
