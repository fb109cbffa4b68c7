#pragma once
// Helpers shared by the circle, arc, curve and ellipse commands.
#include "interfaces/vuxsub2/base/dpoint.h"

class CComBase;
class CDC;
class CPen;
class CStroke;
class CViewInfo;

// Radii (and semi-axes) at or below this, in paper mm, are refused, whether
// clicked or typed.
constexpr double kMinRadius = 1e-5;

// Takes the command's rubber band off the screen when one is drawn (drawn
// once more at m_CurPoint in XOR, as a move in MOVE_ERASE does) and leaves
// the command with nothing drawn (MOVE_NONE).  The command's OnMouseMove must
// only redraw at m_CurPoint in MOVE_ERASE.
void EraseRubberBand(CComBase* command);

// Selects the pen of `stroke` for temporary drawing, or the view's rubber-band
// pen without one; returns the pen selected before.
CPen* SelectBandPen(CDC* dc, CStroke* stroke);

// The view's transform, or null without a view.
CViewInfo* ActiveViewInfo();

// The drawing's scale denominator (1 without a view).
int ActiveScale();

// Same point (both coordinates equal).
inline bool SamePoint(const CDPoint& a, const CDPoint& b) { return a.x == b.x && a.y == b.y; }

// The command's pointer-sized click result.
unsigned long StrokeResult(const void* stroke);
