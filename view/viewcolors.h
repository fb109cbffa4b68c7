#pragma once
// The colour and grid settings that the view paints with (program-wide
// values kept with the registry settings).
#include "interfaces/win/wintypes.h"

namespace ViewColors {
COLORREF BackColor();
COLORREF GridColor();
COLORREF TempColor();
COLORREF SnapColor();
int BlackRev();
// The ruler of real coordinates is shown (ShowMemori 1).
bool ShowRuler();
// Grid display modes: 0 always shown, 1 shown in grid mode only, other values hidden.
int MainGridMode();
int SubGridMode();
// Whether a grid pass of that display mode shows in the current coordinate mode.
bool GridPassShown(int mode);
// Whether switching to or from grid mode shows or hides a grid.
bool GridFollowsSnapMode();
}  // namespace ViewColors
