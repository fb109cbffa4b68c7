#pragma once
// Plane geometry shared by the whole program: angles, distances, segment and
// circle crossings, polygon area, decimal rounding and field splitting.
//
// Conventions used throughout:
//  - coordinates are paper millimetres (any consistent unit works);
//  - angles are radians, counter-clockwise from the +x axis;
//  - "normal" angles lie in (-pi, pi], see NormalizeAngle.
#include "interfaces/vuxsub2/base/dpoint.h"

// Rounds `value` to a multiple of 10^exponent (exponent -2 keeps two
// decimals, 0 whole numbers, 2 hundreds).  mode 0 rounds up, 1 rounds half
// up, 2 rounds down; any other mode rounds half up.  With `five` nonzero the
// step is 5 x 10^exponent instead (five units of the last kept place).
//
// Rounding works on the magnitude: negative values round symmetrically to
// positive ones (up = away from zero, down = towards zero, halves away from
// zero).  Binary noise is absorbed: a value within about 1e-11 relative of a
// step multiple (or of a half step for mode 1) counts as lying on it, so 1.1
// rounded up to two decimals stays 1.1 and 12.000000000000002 rounded up to
// a 0.5 step stays 12.  NaN and infinities are returned unchanged.
double Marume45(double value, int exponent, int mode, int five);

#include <vector>

#include "interfaces/win/cstring.h"

// pi and 2 pi as the program writes them where they decide behaviour (a full
// circle is an arc from 0 to 6.283185308).
constexpr double kPai = 3.141592654;
constexpr double kPai2 = 6.283185308;

// Distance between two points.
double Hypot(const CDPoint& a, const CDPoint& b);
double Hypot(double dx, double dy);

// Direction of a -> b in radians, range (-pi, pi]; 0 when a == b.
double MyAtan(const CDPoint& a, const CDPoint& b);

// The same angle brought into (-pi, pi].  Angles within 1e-12 of -pi become
// +pi, so the range is closed on one side only.  Non-finite angles give 0.
double NormalizeAngle(double angle);

// p turned by `angle` about `centre`; the flag of p is kept.
CDPoint Rotate(const CDPoint& p, const CDPoint& centre, double angle);
// In place form.
void Rotate(CDPoint* p, const CDPoint& centre, double angle);

// The angle that turns the direction centre -> from onto centre -> to,
// normalised to (-pi, pi]; positive is counter-clockwise.
double GetSubAngle(const CDPoint& centre, const CDPoint& from, const CDPoint& to);

// Which of a and b is nearer p: 1 for a, 2 for b, 0 when equally near.
int NearDist(const CDPoint& p, const CDPoint& a, const CDPoint& b);

// Foot of the perpendicular from p on the infinite line through a and b.
// Returns 1 when the foot lies on the segment a-b (ends included, within
// 1e-9 of the segment length), 0 when it lies outside, -1 when a == b (the
// foot is then a).  The foot carries p's flag.
int CrossLP(const CDPoint& a, const CDPoint& b, const CDPoint& p, CDPoint* foot);

// Distance of p from the infinite line through a and b (from a when a == b).
double GetDistLP(const CDPoint& a, const CDPoint& b, const CDPoint& p);

// The point on the line from a towards b at distance `dist` from a
// (negative: behind a).  a itself when a == b.
CDPoint OnLineP(const CDPoint& a, const CDPoint& b, double dist);

// Intersection of the infinite lines a0-a1 and b0-b1.
// Returns -1 when the lines are parallel (collinear included) or either
// segment has no length; `out` is then untouched.  Otherwise `out` gets the
// intersection and the result is a bit mask:
//   bit 1 (1): the point lies on segment a0-a1,
//   bit 2 (2): the point lies on segment b0-b1,
// where "on" allows `tolerance` (paper mm) beyond either end.  So 3 means
// the segments cross (or touch) within both, 0 that only the extended lines
// meet.
int CrossLL(double tolerance, const CDPoint& a0, const CDPoint& a1, const CDPoint& b0,
            const CDPoint& b1, CDPoint* out);

// Is p on the segment a-b within `tolerance` (distance to the segment)?
bool IsPointInVect(const CVect& v, const CDPoint& p, double tolerance);

// Intersections of the circles (c1, r1) and (c2, r2).  Returns the count:
// 2 (p1 lies to the left of the direction c1 -> c2, p2 to the right), 1
// when they touch (p1 = p2 = the touching point), 0 when they do not meet,
// are concentric or are the same circle.  Touching is judged with a
// tolerance of 1e-10 relative to the radii.
int CrossAA(const CDPoint& c1, double r1, const CDPoint& c2, double r2, CDPoint* p1, CDPoint* p2);

// Signed area of the polygon pts[0..n-1] (closed implicitly; a closing copy
// of the first point changes nothing), positive when counter-clockwise.
double CoordArea(const CDPoint* pts, int n);
double CoordArea(const std::vector<CDPoint>& pts);
// Centroid of the polygon area.  Falls back to the mean of the points when
// the area is zero.  Returns false for n == 0.
bool PolygonCentroid(const CDPoint* pts, int n, CDPoint* out);
// Point in polygon (even-odd rule).  Returns 1 inside, 0 outside, 2 on the
// outline within `tolerance`.
int PointInPolygon(const CDPoint* pts, int n, const CDPoint& p, double tolerance = 0.0);

// Do the polylines a and b cross?  Segments are compared pairwise with
// `tolerance`.  mode 0: a touch where a segment end meets the other
// polyline does not count, only crossings inside both segments;
// mode 1: any contact within the tolerance counts.
bool IsPolylineCross(const CDPoint* a, int na, const CDPoint* b, int nb, double tolerance, int mode);

// Splits `line` at every `separator` into `out` (cleared first).  Fields
// are kept as they are (no trimming, empty fields kept); a trailing CR/LF
// is dropped first.  Returns the field count; 0 for an empty line.
int SpritString(std::vector<CString>& out, const CString& line, char separator = ',');
int SpritString(std::vector<CString>& out, const CString& line, const CString& separator);
