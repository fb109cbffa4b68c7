#pragma once
// Small polyline helpers shared by the stroke kinds (internal to this layer).
#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/geom.h"

namespace locus {

using Poly = std::vector<CDPoint>;
using Polys = std::vector<Poly>;

constexpr double kPi = 3.14159265358979323846;

inline double Cross(const CDPoint& a, const CDPoint& b, const CDPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Foot of p on segment a-b (clamped); t in [0, 1] along the segment.
CDPoint FootOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p, double* t = nullptr);

struct Nearest {
  bool found = false;
  CDPoint point;
  double dist = 0.0;
  int part = -1;     // locus part
  int seg = -1;      // segment index in the part
  double t = 0.0;    // position on the segment
  CDPoint a, b;      // the segment
  int side = 0;      // 1 left, -1 right, 0 on
};
Nearest NearestOn(const Polys& polys, const CDPoint& p);

// Crossing of segments a-b and c-d (ends included); false when parallel or apart.
bool SegCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& out);
// Crossings of two loci; duplicates (within 1e-9) removed.
void Crossings(const Polys& p1, const Polys& p2, std::vector<CDPoint>& out);

double Length(const Poly& p);
double Length(const Polys& p);
bool Bounds(const Polys& p, CDPoint& lo, CDPoint& hi);
// Segment a-b touches the box lo..hi.
bool SegTouchesBox(const CDPoint& a, const CDPoint& b, const CDPoint& lo, const CDPoint& hi);

// Points of an elliptic arc: centre c, half axes a (along angle tilt) and b,
// parameter from t0 to t1 (t1 > t0, at most a full turn), within `tol` mm
// of the true curve (geom::FlattenEllipse) and in at least minSegments
// chords.
void FlattenEllipse(const CDPoint& c, double a, double b, double tilt, double t0, double t1, double tol,
                    Poly& out, int minSegments = 4);

// Mirror of one point (rotation and distances: Rotate and Hypot in geom.h).
CDPoint MirrorPt(const CDPoint& p, const CDPoint& a, const CDPoint& b);
// Angle of the mirror line a-b.
inline double LineAngle(const CDPoint& a, const CDPoint& b) { return std::atan2(b.y - a.y, b.x - a.x); }
// Angle normalised to [0, 2pi).
double Norm2Pi(double a);

}  // namespace locus
