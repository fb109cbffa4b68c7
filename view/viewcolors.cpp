#include "view/viewcolors.h"

namespace ViewColors {
COLORREF BackColor() { return 0x000000; }
COLORREF GridColor() { return 0x008000; }
COLORREF TempColor() { return 0xFFFF00; }
COLORREF SnapColor() { return 0x404040; }
int BlackRev() { return 1; }
int ShowMemori() { return 0; }
int MainGridMode() { return 0; }
int SubGridMode() { return 0; }
}  // namespace ViewColors
