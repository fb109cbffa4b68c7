#pragma once
// Small drawing helpers in paper coordinates on a device context.
#include "interfaces/vuxsub2/base/dpoint.h"

class CDC;
class CViewInfo;

// Exclusive-or drawing (rubber bands: drawing twice restores the picture).
void XORmode(CDC* pDC);
// Plain drawing (copy pen).
void PSETmode(CDC* pDC);

// Segment a-b with the current pen.
void MyLine(CDC* pDC, const CViewInfo* pView, const CDPoint& a, const CDPoint& b);
void MyLine(CDC* pDC, const CViewInfo* pView, const CVect& v);
// Rectangle outline with the diagonal a-b (current pen, not filled).
void MyRect(CDC* pDC, const CViewInfo* pView, const CDPoint& a, const CDPoint& b);
// Arc of a circle counter-clockwise from angle `start` to `end` (radians);
// a full circle when the two are equal or a whole turn apart.  Drawn as one
// polyline fine enough for the device (the current pen, not filled).
void MyArc(CDC* pDC, const CViewInfo* pView, const CDPoint& centre, double radius, double start, double end);

// Marker symbols at a paper point, sizes in device pixels:
//   0  small plus (±4)
//   1  small square (±3)
//   2  diagonal cross (±6)
//   3  origin mark: circle of radius 6 (current brush) and a plus (±10)
//   other values: as 0.
void Symbol(CDC* pDC, const CViewInfo* pView, const CDPoint& p, int kind);
