#pragma once
// Typed points: the coordinate dialog's read-out of the cursor and the reader
// of the coordinate texts it sends ("x 10 ,y 20", "dx 3 ,dy -4", "l 5 ,a 90",
// "w 10 ,wk 0.5", "h 4 ,hk 2").  Both work with the same reference values, and
// the reader is the exact inverse of the read-out: a text built from what the
// read-out shows lands on the point the cursor was on.
//
// Units (unit modes of typed lengths):
//   0 real mm    conv(v) = v / scale
//   1 real m     conv(v) = v / scale * 1000
//   2 paper mm   conv(v) = v            (also every other value)
//   3 paper m    conv(v) = v * 1000
// In the real units the vertical ratio k stretches the y axis: the read-out
// shows real y as paper y * scale / k, so typed real y goes back as y * k.
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

// Read-out modes of the coordinate dialog.
enum TypedPointMode : int {
  TP_ABSOLUTE = 0,  // "絶対座標 X,Y"      "x %s ,y %s"
  TP_RELATIVE = 1,  // "相対座標 DX,DY"    "dx %s ,dy %s"
  TP_POLAR = 2,     // "距離+角度 L,A"     "l %s ,a %s"
  TP_WIDTH = 3,     // "幅+勾配 W:H"       "w %s ,wk %s"
  TP_HEIGHT = 4,    // "高さ+勾配 H:W"     "h %s ,hk %s"
  TP_MODE_COUNT = 5,
};

// What a typed or shown point is measured from.
struct TypedPointFrame {
  double scale = 1.0;     // the drawing's scale denominator
  int unit = 2;           // unit mode 0-3
  CDPoint originPoint;    // the document's coordinate origin on the paper
  CDPoint originValue;    // the real coordinate (m) that stands at the origin
  double ratio = 1.0;     // vertical ratio k ("X 1 : Y")
};

// A length in the unit converted to paper millimetres (and back).  A scale
// that is zero or not finite counts as 1 (a typed value never divides by 0).
double ConvUnitToPaper(double v, double scale, int unit);
double ConvPaperToUnit(double mm, double scale, int unit);

// Reads a coordinate text.  `last` is the last input point (origin of the
// relative forms).  True with the paper point in `out`; false when the text
// names no coordinate it can read or the result is not a finite point.
// Keywords are found in any letter case (only ASCII letters are folded).
bool ParseTypedPoint(const char* text, const CDPoint& last, const TypedPointFrame& frame, CDPoint& out);

// The read-out of the cursor point p in a mode: the two shown values.  False
// when the mode shows nothing (modes 3 and 4, and 1 and 2 without a previous
// point).
bool ReadOutValues(int mode, const CDPoint& p, const CDPoint* previous, const TypedPointFrame& frame, double& a,
                   double& b);
// The read-out text: "x %.3lf , y %.3lf" (modes 0 and 1), "L %.3lf , A %.3lf"
// (mode 2), the empty text otherwise.
CString ReadOutText(int mode, const CDPoint& p, const CDPoint* previous, const TypedPointFrame& frame);

// The text the coordinate dialog sends for a mode and its two fields, the
// fields exactly as typed.  Empty for an unknown mode.
CString MakeTypedPointText(int mode, const CString& field1, const CString& field2);
