/*
 * Finds where two strokes meet from their equations instead of flattened loci. Exact picks a
 * solver by the two kinds, swapping the operands where needed. Lines are taken segment by segment
 * and solved against a unit circle in a shifted and scaled frame. The solvers drop points outside
 * an arc's range, and Unique merges repeats at the end.
 */
#include "interfaces/vuxsub2/strokes/crossings.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/locus.h"

namespace strokecross {

namespace {

// Segment parameters t in [0, 1] where p0 + t (p1 - p0) lies on the unit
// circle.
void SegmentUnitCircle(double x0, double y0, double x1, double y1, std::vector<double>& ts) {
  // Solves a t^2 + b t + c = 0. From (-2, 0) to (2, 0): a = 16, b = -16, c = 3, disc = 64, so t is
  // 0.25 and 0.75, the points (-1, 0) and (1, 0).
  const double dx = x1 - x0, dy = y1 - y0;
  const double a = dx * dx + dy * dy;
  if (a <= 0.0) return;
  const double b = 2 * (x0 * dx + y0 * dy);
  const double c = x0 * x0 + y0 * y0 - 1.0;
  double disc = b * b - 4 * a * c;
  if (disc < 0.0) {
    // A touch lost to rounding still counts.
    if (disc > -1e-12 * (b * b + 4 * a * std::fabs(c))) disc = 0.0;
    else return;
  }
  const double s = std::sqrt(disc);
  const double eps = 1e-12;
  const double t1 = (-b - s) / (2 * a), t2 = (-b + s) / (2 * a);
  // The margin keeps a crossing at a segment's end despite rounding. A crossing at a shared vertex
  // can then come from both segments; Unique merges the two.
  if (t1 >= -eps && t1 <= 1 + eps) ts.push_back(std::clamp(t1, 0.0, 1.0));
  if (s > 0.0 && t2 >= -eps && t2 <= 1 + eps) ts.push_back(std::clamp(t2, 0.0, 1.0));
}

void LineArc(const CLine* l, const CArc* c, std::vector<CDPoint>& out) {
  const auto& p = l->Points();
  const CDPoint o = c->GetOri();
  const double r = c->GetRad();
  if (r <= 0.0) return;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    std::vector<double> ts;
    // Shifting and dividing by the radius leaves t unchanged, so it applies to the original points
    // as well.
    SegmentUnitCircle((p[i].x - o.x) / r, (p[i].y - o.y) / r, (p[i + 1].x - o.x) / r, (p[i + 1].y - o.y) / r, ts);
    for (double t : ts) {
      const CDPoint q(p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t);
      if (c->IsOnArcAngle(std::atan2(q.y - o.y, q.x - o.x))) out.push_back(q);
    }
  }
}

void ArcArc(const CArc* a, const CArc* b, std::vector<CDPoint>& out) {
  CDPoint p1, p2;
  const int n = CrossAA(a->GetOri(), a->GetRad(), b->GetOri(), b->GetRad(), &p1, &p2);
  auto take = [&](const CDPoint& q) {
    const double ta = std::atan2(q.y - a->GetOri().y, q.x - a->GetOri().x);
    const double tb = std::atan2(q.y - b->GetOri().y, q.x - b->GetOri().x);
    if (a->IsOnArcAngle(ta) && b->IsOnArcAngle(tb)) out.push_back(CDPoint(q.x, q.y));
  };
  if (n >= 1) take(p1);
  if (n == 2) take(p2);
}

bool OnEllipseArc(const CEllipse* e, double t) {
  if (!e->IsArc()) return true;
  const double off = locus::Norm2Pi(t - e->GetAngleS());
  // A point a hair before the start wraps to nearly 2 pi, and the second test still accepts it.
  return off <= e->GetSweep() + 1e-12 || off >= 2 * locus::kPi - 1e-12;
}

void LineEllipse(const CLine* l, const CEllipse* e, std::vector<CDPoint>& out) {
  const double a = e->m_dRx, b = e->m_dRy;
  if (a == 0.0 || b == 0.0) return;
  const CDPoint o = e->GetOri();
  const double ca = std::cos(e->GetAngleO()), sa = std::sin(e->GetAngleO());
  // Into the frame in which the ellipse is the unit circle.
  auto local = [&](const CDPoint& p, double& x, double& y) {
    const double dx = p.x - o.x, dy = p.y - o.y;
    x = (dx * ca + dy * sa) / a;
    y = (-dx * sa + dy * ca) / b;
  };
  const auto& p = l->Points();
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    double x0, y0, x1, y1;
    local(p[i], x0, y0);
    local(p[i + 1], x1, y1);
    std::vector<double> ts;
    SegmentUnitCircle(x0, y0, x1, y1, ts);
    for (double t : ts) {
      const double lx = x0 + (x1 - x0) * t, ly = y0 + (y1 - y0) * t;
      // This is the angle on the unit circle, not the direction seen from the centre: with radii 4
      // and 2, 45 degrees means about (2.83, 1.41), seen at about 27 degrees. Start angle and
      // sweep are compared in the same sense.
      if (OnEllipseArc(e, std::atan2(ly, lx)))
        out.push_back(CDPoint(p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t));
    }
  }
}

}  // namespace

bool Exact(const CStroke* a, const CStroke* b, std::vector<CDPoint>& out) {
  if (!a || !b) return false;
  const int ta = a->GetStrokeType(), tb = b->GetStrokeType();
  if (ta == STROKE_LINE && tb == STROKE_LINE) return false;  // the loci are exact
  if (ta == STROKE_LINE && tb == STROKE_ARC) LineArc(static_cast<const CLine*>(a), static_cast<const CArc*>(b), out);
  else if (ta == STROKE_ARC && tb == STROKE_LINE) LineArc(static_cast<const CLine*>(b), static_cast<const CArc*>(a), out);
  else if (ta == STROKE_ARC && tb == STROKE_ARC) ArcArc(static_cast<const CArc*>(a), static_cast<const CArc*>(b), out);
  else if (ta == STROKE_LINE && tb == STROKE_ELLIPSE)
    LineEllipse(static_cast<const CLine*>(a), static_cast<const CEllipse*>(b), out);
  else if (ta == STROKE_ELLIPSE && tb == STROKE_LINE)
    LineEllipse(static_cast<const CLine*>(b), static_cast<const CEllipse*>(a), out);
  else return false;
  // Covers the whole of out, so repeats among points the caller already had there are dropped too.
  // A true result with no new points means that no crossing was found.
  Unique(out);
  return true;
}

void Unique(std::vector<CDPoint>& pts, double tolerance) {
  std::vector<CDPoint> keep;
  keep.reserve(pts.size());
  // Compares with kept points only, and the first one stays: x = 0, 0.8e-9 and 1.6e-9 at tolerance
  // 1e-9 leave the first and the third.
  for (const CDPoint& p : pts) {
    bool seen = false;
    for (const CDPoint& k : keep)
      if (std::fabs(k.x - p.x) <= tolerance && std::fabs(k.y - p.y) <= tolerance) {
        seen = true;
        break;
      }
    if (!seen) keep.push_back(p);
  }
  pts.swap(keep);
}

}  // namespace strokecross
