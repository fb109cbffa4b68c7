/*
 * Handles elliptical arcs given by centre, half axes, rotation and a parameter range, where the
 * parameter is the angle on the unit circle before stretching and not the direction seen from the
 * centre. Points and derivatives are made in the ellipse's own frame and then rotated, and the
 * inverse routines undo those steps. Sweep and range tests are shared with circular arcs through
 * ArcSweep and AngleInArc. Nearest points go through the general curve search, while line
 * crossings are reduced to a unit circle.
 */
#include "interfaces/vuxsub2/base/geom_ellipse.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_arc.h"

namespace geom {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CDPoint EllipsePoint(const EllipseShape& e, double t) {
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double x = e.a * std::cos(t), y = e.b * std::sin(t);
  return {e.centre.x + x * c - y * s, e.centre.y + x * s + y * c};
}

CDPoint EllipseDeriv(const EllipseShape& e, double t) {
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double x = -e.a * std::sin(t), y = e.b * std::cos(t);
  return {x * c - y * s, x * s + y * c};
}

// Rotates the offset back by the ellipse's angle and divides by the half axes, which turns the
// ellipse into a unit circle where atan2 reads the parameter. The point need not lie on the
// ellipse. The centre and ellipses with a zero axis give 0.
double EllipseParamOfPoint(const EllipseShape& e, const CDPoint& p) {
  const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
  if ((dx == 0.0 && dy == 0.0) || e.a == 0.0 || e.b == 0.0) return 0.0;
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double lx = dx * c + dy * s, ly = -dx * s + dy * c;
  return NormalizeAngle(std::atan2(ly / e.b, lx / e.a));
}

double EllipseParamOfDirection(const EllipseShape& e, double direction) {
  if (e.a == 0.0 || e.b == 0.0) return 0.0;
  const double d = direction - e.angle;
  // Parameter and direction agree only on the axes: with a = 2, b = 1 and no rotation, the
  // direction of 45 degrees has the parameter atan2(0.707, 0.354), about 63.4 degrees.
  return NormalizeAngle(std::atan2(std::sin(d) / e.b, std::cos(d) / e.a));
}

double EllipseSweep(const EllipseShape& e) { return ArcSweep(e.start, e.end); }

int QuarterEllipse(const CDPoint& p1, const CDPoint& p2, EllipseShape* e) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  if (dx == 0.0 || dy == 0.0 || !e) return 0;
  e->a = std::fabs(dx);
  e->b = std::fabs(dy);
  e->angle = 0.0;
  // The sign of dx * dy picks the corner of the rectangle that serves as centre, so that the
  // quarter runs counter-clockwise from p1 to p2. For (0, 0) and (3, 2) the centre is (0, 2) and
  // the range -pi/2 to 0, which starts at (0, 0) and ends at (3, 2).
  if (dx * dy < 0.0) {
    // p1 on the horizontal axis, p2 on the vertical one.
    e->centre = CDPoint(p2.x, p1.y);
    e->start = dx < 0.0 ? 0.0 : kPi;
  } else {
    // p1 on the vertical axis, p2 on the horizontal one.
    e->centre = CDPoint(p1.x, p2.y);
    e->start = dy < 0.0 ? kPi / 2.0 : -kPi / 2.0;
  }
  e->end = e->start + kPi / 2.0;
  return 1;
}

CVect EllipseBox(const EllipseShape& e) {
  CVect box;
  box.SetEmptyBox();
  const double sweep = EllipseSweep(e);
  box.AddToBox(EllipsePoint(e, e.start));
  box.AddToBox(EllipsePoint(e, e.start + sweep));
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  // The parameters where dx/dt and dy/dt vanish; adding pi gives the opposite extreme. Without
  // rotation they are the ends of the axes. Only those inside the arc may widen the box, which
  // already holds both ends.
  const double tx = std::atan2(-e.b * s, e.a * c);
  const double ty = std::atan2(e.b * c, e.a * s);
  for (double t : {tx, tx + kPi, ty, ty + kPi})
    if (AngleInArc(t, e.start, e.end)) box.AddToBox(EllipsePoint(e, t));
  return box;
}

int FlattenEllipseChords(const EllipseShape& e, double tol) {
  const double sweep = EllipseSweep(e);
  const double rmax = std::max(std::fabs(e.a), std::fabs(e.b));
  int n = 1;
  if (rmax > 0.0) {
    // Chord error of a step h is at most h^2 / 8 * max|P''| = h^2 / 8 * rmax.
    const double h = (tol > 0.0) ? std::sqrt(8.0 * tol / rmax) : 0.0;
    // With rmax = 50 and tol = 0.01, h is sqrt(0.08 / 50) = 0.04, so a full turn takes
    // ceil(157.08) = 158 chords. No chord spans more than a quarter turn, and a tolerance of zero
    // or less gives the maximum count. The limit is applied before the conversion to int, which a
    // huge quotient would overflow.
    n = (h > 0.0) ? int(std::min(65536.0, std::ceil(sweep / std::min(h, kPi / 2.0)))) : 65536;
  }
  return std::clamp(n, 1, 65536);
}

void FlattenEllipse(const EllipseShape& e, double tol, std::vector<CDPoint>& out, std::vector<double>* params) {
  const double sweep = EllipseSweep(e);
  const int n = FlattenEllipseChords(e, tol);
  out.reserve(out.size() + size_t(n) + 1);
  // Step (cos t, sin t) by a fixed rotation; exact sin/cos every 64 steps
  // keeps the drift far below any tolerance.
  const double ca = std::cos(e.angle), sa = std::sin(e.angle);
  const double dt = sweep / n, cd = std::cos(dt), sd = std::sin(dt);
  double c = 1.0, s = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double t = e.start + sweep * i / n;
    // The last step is also computed directly, so the final point carries no drift from the
    // rotation.
    if ((i & 63) == 0 || i == n) {
      c = std::cos(t);
      s = std::sin(t);
    }
    const double x = e.a * c, y = e.b * s;
    out.push_back(CDPoint(e.centre.x + x * ca - y * sa, e.centre.y + x * sa + y * ca));
    if (params) params->push_back(t);
    // Angle addition for t + dt. The new cosine waits in nc because the sine still needs the old
    // one.
    const double nc = c * cd - s * sd;
    s = s * cd + c * sd;
    c = nc;
  }
}

// With equal half axes and no rotation, the parameter equals the direction, so the arc's angles
// carry over unchanged.
EllipseShape EllipseFromArc(const CDPoint& c, double r, double sa, double ea) {
  EllipseShape e;
  e.centre = CDPoint(c.x, c.y);
  e.a = e.b = std::fabs(r);
  e.angle = 0.0;
  e.start = sa;
  e.end = ea;
  return e;
}

EllipseShape TransformEllipse(const EllipseShape& e, double m00, double m01, double m10, double m11,
                              double tx, double ty) {
  // P(t) = c + A (cos t, sin t) with A = R(angle) diag(a, b).  The image is
  // c' + M A (cos t, sin t); split M A = R(phi) diag(sx, sy) R(theta)
  // (closed-form 2x2 singular value decomposition).
  const double ca = std::cos(e.angle), sa = std::sin(e.angle);
  const double a00 = ca * e.a, a01 = -sa * e.b, a10 = sa * e.a, a11 = ca * e.b;
  const double p = m00 * a00 + m01 * a10, q = m00 * a01 + m01 * a11;
  const double r = m10 * a00 + m11 * a10, s = m10 * a01 + m11 * a11;
  // E and H hold the part of the matrix that rotates and scales, F and G the part that mirrors.
  // Their lengths Q and R give sx = Q + R and sy = Q - R, so sx is the longer half axis and sy
  // turns negative exactly when the combined matrix mirrors.
  const double E = (p + s) / 2, F = (p - s) / 2, G = (r + q) / 2, H = (r - q) / 2;
  const double Q = std::hypot(E, H), R = std::hypot(F, G);
  const double sx = Q + R, sy = Q - R;
  const double a1 = std::atan2(G, F), a2 = std::atan2(H, E);
  const double theta = (a2 - a1) / 2, phi = (a2 + a1) / 2;
  EllipseShape out;
  out.centre = CDPoint(m00 * e.centre.x + m01 * e.centre.y + tx, m10 * e.centre.x + m11 * e.centre.y + ty);
  out.angle = NormalizeAngle(phi);
  out.a = sx;
  out.b = std::fabs(sy);
  // Remembered before the ends are normalised, so that a full turn is written as start + 2 pi and
  // does not hinge on two rounded angles agreeing.
  const bool full = EllipseSweep(e) >= 2.0 * kPi;
  if (sy >= 0.0) {
    // t' = t + theta
    out.start = NormalizeAngle(e.start + theta);
    out.end = full ? out.start + 2.0 * kPi : NormalizeAngle(e.end + theta);
  } else {
    // diag(sx, sy) (cos u, sin u) = diag(sx, |sy|) (cos -u, sin -u): t' = -(t + theta),
    // so the arc runs the other way and its ends swap.
    out.start = NormalizeAngle(-(e.end + theta));
    out.end = full ? out.start + 2.0 * kPi : NormalizeAngle(-(e.start + theta));
  }
  return out;
}

bool EllipseCurve::IsClosed() const { return m_sweep >= 2.0 * kPi; }

CDPoint NearestOnEllipse(const EllipseShape& e, const CDPoint& p, double* t, double* dist) {
  return NearestOnCurve(EllipseCurve(e), p, t, dist);
}

int CrossLineEllipse(const CDPoint& a, const CDPoint& b, double segmentTol, const EllipseShape& e,
                     CDPoint out[2], double tparams[2]) {
  if (e.a == 0.0 || e.b == 0.0 || a == b) return 0;
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  // Into the frame where the ellipse is the unit circle.
  auto toUnit = [&](const CDPoint& p) {
    const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
    return CDPoint((dx * c + dy * s) / e.a, (-dx * s + dy * c) / e.b);
  };
  CDPoint u[2];
  const int n = CrossLineCircle(toUnit(a), toUnit(b), CDPoint(0, 0), 1.0, u);
  const double len = Hypot(a, b);
  // Turns the slack in mm into slack in the parameter, using the shorter half axis as the cautious
  // choice: 0.01 mm with axes 50 and 20 gives 0.0005.
  const double angTol = 1e-9 + (segmentTol > 0.0 ? segmentTol / std::min(std::fabs(e.a), std::fabs(e.b)) : 0.0);
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const double t = std::atan2(u[i].y, u[i].x);
    const CDPoint p = EllipsePoint(e, t);
    if (segmentTol >= 0.0) {
      // Measured in mm from a in the original plane, since lengths in the unit-circle frame are
      // distorted. len is not zero because a == b has already returned.
      const double along = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len;
      if (along < -segmentTol || along > len + segmentTol) continue;
    }
    if (!AngleInArc(t, e.start, e.end, angTol)) continue;
    // The parameter comes from atan2 and lies within -pi to pi, so it may be a full turn away from
    // the range start to end. Rejected crossings leave no gap, as k only moves on for kept ones.
    if (tparams) tparams[k] = t;
    out[k++] = p;
  }
  return k;
}

}  // namespace geom
