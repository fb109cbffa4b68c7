#pragma once
// Circles and circular arcs as plain numbers (centre, radius, angles), the
// math under CArc and the dimension strokes.
//
// Arc convention: an arc runs counter-clockwise from its start angle `sa` to
// its end angle `ea` (radians, any real values).  Its sweep is the
// counter-clockwise angle from sa to ea in (0, 2 pi]; when the two angles
// agree modulo 2 pi (within 1e-9) the sweep is a full turn, so (0, 2 pi)
// and (0, 6.283185308) are full circles.
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

namespace geom {

// Counter-clockwise angle from sa to ea, in (0, 2 pi].
double ArcSweep(double sa, double ea);
// Is the direction `a` within the arc from sa to ea (ends included, `tol`
// radians of slack at either end)?  Works across the +-pi seam.
bool AngleInArc(double a, double sa, double ea, double tol = 1e-12);
// Angle halfway along the arc, normalised to (-pi, pi].
double ArcMidAngle(double sa, double ea);

CDPoint ArcPoint(const CDPoint& c, double r, double angle);
double ArcLength(double r, double sa, double ea);
// Axis-parallel extent of the arc (ends and every axis crossing within it).
CVect ArcBox(const CDPoint& c, double r, double sa, double ea);

// Circle through three points.  Returns 0 (outputs untouched) when the
// points are collinear or two of them coincide, else 1.
int CircleFrom3Points(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3, CDPoint* c, double* r);

// Arc from `start` through `pass` to `end`.  Returns 0 when the points are
// collinear or coincide.  Otherwise 1 with centre, radius and the
// counter-clockwise angles: when the points run counter-clockwise sa is the
// direction of `start` and ea that of `end`, *reversed = 0; when they run
// clockwise the arc is stored the other way round (sa from `end`, ea from
// `start`) and *reversed = 1.  Angles are normalised to (-pi, pi].
int ArcFrom3Points(const CDPoint& start, const CDPoint& pass, const CDPoint& end, CDPoint* c,
                   double* r, double* sa, double* ea, int* reversed = nullptr);

// Point of the arc nearest p; *angle gets its direction.  When p is the
// centre the start point is taken.
CDPoint NearestOnArc(const CDPoint& c, double r, double sa, double ea, const CDPoint& p,
                     double* angle = nullptr);

// Crossings of the infinite line a-b with the whole circle, ordered along
// a -> b.  Returns 0, 1 (tangent, within 1e-10 of r) or 2; 0 when a == b.
int CrossLineCircle(const CDPoint& a, const CDPoint& b, const CDPoint& c, double r, CDPoint out[2]);
// Crossings of the segment a-b (segmentTol >= 0: on the segment within that
// many mm; negative: the infinite line) with the arc, ordered along a -> b.
int CrossLineArc(const CDPoint& a, const CDPoint& b, double segmentTol, const CDPoint& c, double r,
                 double sa, double ea, CDPoint out[2]);
// Crossings of two arcs (pass sa = 0, ea = 2 pi for circles).
int CrossArcArc(const CDPoint& c1, double r1, double sa1, double ea1, const CDPoint& c2, double r2,
                double sa2, double ea2, CDPoint out[2]);

// Appends the arc as a polyline whose chords stay within `tol` of the arc
// (at least one chord, at most 65536); first and last points are the exact
// ends.  `out` is not cleared.
void FlattenArc(const CDPoint& c, double r, double sa, double ea, double tol, std::vector<CDPoint>& out);

// A tangent line touching two circles (or a point and a circle).
struct TangentLine {
  CDPoint p1;          // touching point on the first circle
  CDPoint p2;          // touching point on the second circle
  double angle = 0.0;  // direction of the line, (-pi, pi]; from p1 to p2 when they differ
};

// One common tangent of the circles (c1, r1) and (c2, r2).
// outer 1: both circles on the same side of the line; 0: between them
// (inner tangent).  side +1: the line touches the first circle on the left
// of the direction c1 -> c2; -1 on the right (for inner tangents the second
// circle is touched on the other side).  Returns 1 when that tangent exists,
// else 0.  When the circles touch, the tangent through the touching point
// exists for either side and p1 == p2.
int CircleTangent(const CDPoint& c1, double r1, const CDPoint& c2, double r2, int side, int outer,
                  TangentLine* out);

// Every common tangent: 4 for circles apart, 3 for circles touching from
// outside, 2 for crossing circles, 1 for circles touching from inside, 0 when
// one lies inside the other, for concentric circles and for equal circles
// (infinitely many, none reported).  Order: outer left, outer right, inner
// left, inner right, those missing left out.
int CommonTangents(const CDPoint& c1, double r1, const CDPoint& c2, double r2, TangentLine out[4]);

// Tangents from a point to a circle: 2 for a point outside (p1 = p, p2 the
// touching point; the first touches on the left of p -> c), 1 for a point
// on the circle, 0 inside.
int PointCircleTangents(const CDPoint& p, const CDPoint& c, double r, TangentLine out[2]);

// Centre of the circle of radius r tangent to the lines a0-a1 and b0-b1,
// on side sideA (+1 left of a0 -> a1, -1 right) of line a and sideB of
// line b.  Returns 0 for parallel lines, lines without length or r <= 0;
// else 1, with the touching points (feet) when asked.
int CircleTangentToLines(const CDPoint& a0, const CDPoint& a1, const CDPoint& b0, const CDPoint& b1,
                         double r, int sideA, int sideB, CDPoint* centre, CDPoint* touchA = nullptr,
                         CDPoint* touchB = nullptr);
// All four (one per angle between the lines), in the side order (+,+),
// (+,-), (-,+), (-,-); 0 or 4.
int CircleTangentToLines(const CDPoint& a0, const CDPoint& a1, const CDPoint& b0, const CDPoint& b1,
                         double r, CDPoint centres[4]);

}  // namespace geom
