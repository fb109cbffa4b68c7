/*
 * Computes with circles, arcs and their tangents, keeping no state between calls. An arc runs
 * counter-clockwise from sa to ea; ArcSweep fixes its extent, and AngleInArc builds on that as the
 * membership test for the box, nearest-point and arc crossing functions. Crossings are first
 * solved for whole circles and lines, then points outside the arc or segment are dropped.
 * Functions that return a count fill only that many outputs, so callers check the result first.
 */
#include "interfaces/vuxsub2/base/geom_arc.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"

namespace geom {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double Cross(const CDPoint& o, const CDPoint& a, const CDPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

double ArcSweep(double sa, double ea) {
  double s = std::fmod(ea - sa, kTwoPi);
  if (s < 0.0) s += kTwoPi;
  // Equal ends and whole turns both mean a full circle: an arc from 0 to 6.283185308 leaves about
  // 8e-10 after fmod and lands here. Returning exactly kTwoPi lets AngleInArc recognise it.
  if (s <= 1e-9 || s >= kTwoPi - 1e-9) return kTwoPi;
  return s;
}

bool AngleInArc(double a, double sa, double ea, double tol) {
  const double sweep = ArcSweep(sa, ea);
  if (sweep >= kTwoPi) return true;
  double d = std::fmod(a - sa, kTwoPi);
  if (d < 0.0) d += kTwoPi;
  if (d <= sweep + tol) return true;
  return d >= kTwoPi - tol;  // just before the start
}

// Half the sweep is added to the start because a plain mean fails across angle 0: from 3 pi/2 to
// pi/2 it gives pi, while this gives 0.
double ArcMidAngle(double sa, double ea) { return NormalizeAngle(sa + ArcSweep(sa, ea) / 2.0); }

CDPoint ArcPoint(const CDPoint& c, double r, double angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

double ArcLength(double r, double sa, double ea) { return std::fabs(r) * ArcSweep(sa, ea); }

CVect ArcBox(const CDPoint& c, double r, double sa, double ea) {
  CVect box;
  box.SetEmptyBox();
  box.AddToBox(ArcPoint(c, r, sa));
  box.AddToBox(ArcPoint(c, r, ea));
  for (int q = 0; q < 4; ++q) {
    // Extremes lie at the ends or at quarter points: from pi/4 to 3 pi/4 only pi/2 is inside, and
    // it lifts the top to c.y + r.
    const double a = q * kPi / 2.0;
    if (AngleInArc(a, sa, ea)) box.AddToBox(ArcPoint(c, r, a));
  }
  return box;
}

int CircleFrom3Points(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3, CDPoint* c, double* r) {
  // Work relative to p1 for accuracy far from the origin.
  const double bx = p2.x - p1.x, by = p2.y - p1.y;
  const double cx = p3.x - p1.x, cy = p3.y - p1.y;
  const double d = 2.0 * (bx * cy - by * cx);
  const double lb = bx * bx + by * by, lc = cx * cx + cy * cy;
  const double l23 = (p3.x - p2.x) * (p3.x - p2.x) + (p3.y - p2.y) * (p3.y - p2.y);
  if (lb == 0.0 || lc == 0.0 || l23 == 0.0) return 0;
  // Collinear when the triangle's height is negligible against its sides.
  if (std::fabs(d) <= 1e-12 * std::max({lb, lc, l23})) return 0;
  // Circumcentre relative to p1: (0,0), (2,0), (0,2) give d = 8 and the centre (1,1).
  const double ux = (cy * lb - by * lc) / d;
  const double uy = (bx * lc - cx * lb) / d;
  if (c) *c = CDPoint(p1.x + ux, p1.y + uy);
  if (r) *r = std::hypot(ux, uy);
  return 1;
}

int ArcFrom3Points(const CDPoint& start, const CDPoint& pass, const CDPoint& end, CDPoint* c,
                   double* r, double* sa, double* ea, int* reversed) {
  CDPoint cc;
  double rr;
  if (!CircleFrom3Points(start, pass, end, &cc, &rr)) return 0;
  // A clockwise triple has its ends swapped so that the counter-clockwise arc from sa to ea still
  // runs through pass; reversed then tells that start lies at ea.
  const bool ccw = Cross(start, pass, end) > 0.0;
  const double as = MyAtan(cc, start), ae = MyAtan(cc, end);
  if (c) *c = cc;
  if (r) *r = rr;
  if (sa) *sa = ccw ? as : ae;
  if (ea) *ea = ccw ? ae : as;
  if (reversed) *reversed = ccw ? 0 : 1;
  return 1;
}

CDPoint NearestOnArc(const CDPoint& c, double r, double sa, double ea, const CDPoint& p, double* angle) {
  double a = (p == c) ? sa : MyAtan(c, p);
  if (!AngleInArc(a, sa, ea)) {
    const CDPoint ps = ArcPoint(c, r, sa), pe = ArcPoint(c, r, ea);
    // Outside the sweep the nearer end wins, the start on a tie.
    a = (Hypot(p, ps) <= Hypot(p, pe)) ? sa : ea;
  }
  if (angle) *angle = a;
  return ArcPoint(c, r, a);
}

int CrossLineCircle(const CDPoint& a, const CDPoint& b, const CDPoint& c, double r, CDPoint out[2]) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len == 0.0) return 0;
  r = std::fabs(r);
  const double ux = dx / len, uy = dy / len;
  // Foot of the centre on the line, as a distance from a.
  const double t = (c.x - a.x) * ux + (c.y - a.y) * uy;
  const CDPoint f(a.x + t * ux, a.y + t * uy);
  const double h = std::hypot(c.x - f.x, c.y - f.y);
  const double tol = 1e-10 * std::max(r, 1e-300);
  if (h > r + tol) return 0;
  if (std::fabs(h - r) <= tol) {
    out[0] = f;
    return 1;
  }
  // Half the chord; the factored form loses less precision than r*r - h*h when the line nearly
  // touches. With h = 3 and r = 5 it is 4, and the points come out in the direction a to b.
  const double s = std::sqrt(std::max(0.0, (r - h) * (r + h)));
  out[0] = CDPoint(f.x - s * ux, f.y - s * uy);
  out[1] = CDPoint(f.x + s * ux, f.y + s * uy);
  return 2;
}

int CrossLineArc(const CDPoint& a, const CDPoint& b, double segmentTol, const CDPoint& c, double r,
                 double sa, double ea, CDPoint out[2]) {
  CDPoint tmp[2];
  const int n = CrossLineCircle(a, b, c, r, tmp);
  int k = 0;
  const double len = Hypot(a, b);
  for (int i = 0; i < n; ++i) {
    // A negative segmentTol skips this test and takes the line as infinite. The division by len is
    // sound because CrossLineCircle finds nothing when a == b.
    if (segmentTol >= 0.0) {
      const double t = ((tmp[i].x - a.x) * (b.x - a.x) + (tmp[i].y - a.y) * (b.y - a.y)) / len;
      if (t < -segmentTol || t > len + segmentTol) continue;
    }
    // The length tolerance becomes an angle: 0.1 on radius 50 allows 0.002 rad.
    const double angTol = r > 0 ? 1e-9 + (segmentTol > 0 ? segmentTol / r : 0.0) : 1e-9;
    if (!AngleInArc(MyAtan(c, tmp[i]), sa, ea, angTol)) continue;
    out[k++] = tmp[i];
  }
  return k;
}

int CrossArcArc(const CDPoint& c1, double r1, double sa1, double ea1, const CDPoint& c2, double r2,
                double sa2, double ea2, CDPoint out[2]) {
  CDPoint p[2];
  // CrossAA returns 0 for concentric circles, so overlapping arcs of one circle yield no points.
  const int n = CrossAA(c1, r1, c2, r2, &p[0], &p[1]);
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (AngleInArc(MyAtan(c1, p[i]), sa1, ea1, 1e-9) && AngleInArc(MyAtan(c2, p[i]), sa2, ea2, 1e-9))
      out[k++] = p[i];
  }
  return k;
}

void FlattenArc(const CDPoint& c, double r, double sa, double ea, double tol, std::vector<CDPoint>& out) {
  const double sweep = ArcSweep(sa, ea);
  r = std::fabs(r);
  int n = 1;
  if (r > 0.0 && tol > 0.0 && tol < r) {
    // A chord spanning step strays r * (1 - cos(step / 2)) from the circle; setting that to tol
    // gives this angle. Radius 100 and tol 0.01 give 0.0283 rad, or 223 chords for a full circle.
    const double step = 2.0 * std::acos(1.0 - tol / r);
    n = int(std::ceil(sweep / step));
  } else if (r > 0.0) {
    n = int(std::ceil(sweep / (kPi / 2.0)));  // tolerance no smaller than the radius
  }
  n = std::clamp(n, 1, 65536);
  out.reserve(out.size() + size_t(n) + 1);
  // Appends n + 1 points, both ends included, behind whatever out already holds.
  for (int i = 0; i <= n; ++i) out.push_back(ArcPoint(c, r, sa + sweep * i / n));
}

// ---------------------------------------------------------------------------
// Tangents

int CircleTangent(const CDPoint& c1, double r1, const CDPoint& c2, double r2, int side, int outer,
                  TangentLine* out) {
  r1 = std::fabs(r1);
  r2 = std::fabs(r2);
  const double dx = c2.x - c1.x, dy = c2.y - c1.y;
  const double d = std::hypot(dx, dy);
  if (d == 0.0) return 0;
  const double s = outer ? 1.0 : -1.0;  // second circle touched on the same side or not
  // Cosine between the centre line and the normal of a line touching both circles. With r1 = 3, r2
  // = 1, d = 4 the outer tangent has 0.5 and the inner one 1, the touching case below.
  double cosPhi = (r1 - s * r2) / d;
  const double tol = 1e-10 * std::max({r1, r2, d});
  if (d <= tol && std::fabs(r1 - s * r2) <= tol) return 0;  // the same circle
  // Above tol, one circle lies inside the other, or for inner tangents the circles overlap, and no
  // such line exists.
  const double gap = std::fabs(r1 - s * r2) - d;
  if (gap > tol) return 0;
  if (gap >= -tol) cosPhi = (r1 - s * r2) >= 0 ? 1.0 : -1.0;  // touching circles, within noise
  const double sinPhi = std::sqrt(std::max(0.0, 1.0 - cosPhi * cosPhi)) * (side >= 0 ? 1.0 : -1.0);
  const double ux = dx / d, uy = dy / d;
  // Unit normal of the line: u turned by phi towards the chosen side.
  const double nx = cosPhi * ux - sinPhi * uy;
  const double ny = cosPhi * uy + sinPhi * ux;
  if (out) {
    out->p1 = CDPoint(c1.x + r1 * nx, c1.y + r1 * ny);
    out->p2 = CDPoint(c2.x + s * r2 * nx, c2.y + s * r2 * ny);
    // Coinciding touch points give no direction, so the angle is then taken square to the normal.
    out->angle = (out->p1 == out->p2 || Hypot(out->p1, out->p2) <= tol) ? NormalizeAngle(std::atan2(ny, nx) + kPi / 2.0)
                                                                        : MyAtan(out->p1, out->p2);
  }
  return 1;
}

int CommonTangents(const CDPoint& c1, double r1, const CDPoint& c2, double r2, TangentLine out[4]) {
  int k = 0;
  for (int outer = 1; outer >= 0; --outer) {
    TangentLine left, right;
    const int hl = CircleTangent(c1, r1, c2, r2, +1, outer, &left);
    const int hr = CircleTangent(c1, r1, c2, r2, -1, outer, &right);
    if (hl) out[k++] = left;
    // The two coincide when the circles touch: report the line once.
    if (hr && !(hl && Hypot(left.p1, right.p1) <= 1e-9 * std::max({std::fabs(r1), std::fabs(r2), 1.0})))
      out[k++] = right;
  }
  return k;
}

int PointCircleTangents(const CDPoint& p, const CDPoint& c, double r, TangentLine out[2]) {
  // A point is a circle of radius 0; the outer tangents of the pair are the
  // tangents from the point.
  r = std::fabs(r);
  const double d = Hypot(p, c);
  if (d == 0.0) return 0;
  const double tol = 1e-10 * std::max(r, d);
  if (d < r - tol) return 0;
  // On the circle the only tangent is square to the radius, with p itself as the touch point.
  if (std::fabs(d - r) <= tol) {
    out[0].p1 = p;
    out[0].p2 = p;
    out[0].angle = NormalizeAngle(MyAtan(c, p) + kPi / 2.0);
    return 1;
  }
  // Point as circle 1 (radius 0): outer tangent, side chooses the touch on c.
  int k = 0;
  for (int side : {+1, -1}) {
    TangentLine t;
    if (CircleTangent(p, 0.0, c, r, side, 1, &t)) {
      t.p1 = p;
      out[k++] = t;
    }
  }
  return k;
}

int CircleTangentToLines(const CDPoint& a0, const CDPoint& a1, const CDPoint& b0, const CDPoint& b1,
                         double r, int sideA, int sideB, CDPoint* centre, CDPoint* touchA, CDPoint* touchB) {
  if (!(r > 0.0)) return 0;
  const double la = Hypot(a0, a1), lb = Hypot(b0, b1);
  if (la == 0.0 || lb == 0.0) return 0;
  // Offset each line by r to the chosen side (left normal = (-dy, dx)).
  const double ka = (sideA >= 0 ? r : -r) / la, kb = (sideB >= 0 ? r : -r) / lb;
  // The centre is r away from both lines, so it is where the shifted lines cross: for the x and y
  // axes, r = 2, sideA +1 and sideB -1 it is (2,2).
  const CDPoint oa(-(a1.y - a0.y) * ka, (a1.x - a0.x) * ka);
  const CDPoint ob(-(b1.y - b0.y) * kb, (b1.x - b0.x) * kb);
  CDPoint x;
  if (CrossLL(0.0, a0 + oa, a1 + oa, b0 + ob, b1 + ob, &x) < 0) return 0;
  // CrossLP copies the flag of x to the touch points.
  x.flag = 0;
  if (centre) *centre = x;
  if (touchA) CrossLP(a0, a1, x, touchA);
  if (touchB) CrossLP(b0, b1, x, touchB);
  return 1;
}

int CircleTangentToLines(const CDPoint& a0, const CDPoint& a1, const CDPoint& b0, const CDPoint& b1,
                         double r, CDPoint centres[4]) {
  int k = 0;
  // Shifting keeps a line's direction, so parallel lines fail at the first pair; otherwise the
  // centres come in the order ++, +-, -+, --.
  for (int sa : {+1, -1})
    for (int sb : {+1, -1})
      if (!CircleTangentToLines(a0, a1, b0, b1, r, sa, sb, &centres[k])) return 0;
      else ++k;
  return k;
}

}  // namespace geom
