/*
 * Each getter asks the program-wide settings afresh and keeps no copy, so callers see a changed
 * value at their next call. GridPassShown also takes in the current snap mode, while
 * GridFollowsSnapMode depends on the two grid display modes alone.
 */
#include "view/viewcolors.h"

#include "framework/viewlink.h"
#include "settings/registry_settings.h"

// The view paints with the program-wide registry settings.
namespace ViewColors {
COLORREF BackColor() { return AppFrameSettings().BackColor; }
COLORREF GridColor() { return AppFrameSettings().GridColor; }
COLORREF TempColor() { return AppFrameSettings().TempColor; }
COLORREF SnapColor() { return AppFrameSettings().SnapColor; }
int BlackRev() { return AppFrameSettings().BlackRev; }
bool ShowRuler() { return AppFrameSettings().ShowMemori == 1; }
int MainGridMode() { return AppFrameSettings().viewMainGrid; }
int SubGridMode() { return AppFrameSettings().viewSubGrid; }
bool GridPassShown(int mode) { return IsGridPassShown(mode, GetSnapMode()); }
bool GridFollowsSnapMode() { return GridFollowsCoordinateMode(MainGridMode(), SubGridMode()); }
}  // namespace ViewColors
