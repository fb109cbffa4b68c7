#include "interfaces/vuxsub2/base/geom.h"

#include <algorithm>
#include <cmath>

namespace {

// 10^n, exact for |n| <= 22.
double Pow10(int n) {
  static const double kTable[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (n >= 0 && n <= 22) return kTable[n];
  return std::pow(10.0, n);
}

// Relative width of the band around a step boundary that is treated as
// lying on it.  Far above the noise of a few arithmetic operations, far
// below any difference that matters in a drawing.
constexpr double kRoundingNoise = 1e-11;

}  // namespace

double Marume45(double value, int exponent, int mode, int five) {
  if (!std::isfinite(value) || value == 0.0) return value == 0.0 ? 0.0 : value;
  const bool negative = value < 0.0;
  const double magnitude = std::fabs(value);

  // q = magnitude / step, computed with as few inexact operations as
  // possible: 10^n is exact, so multiply for negative exponents rather than
  // divide by an inexact 0.01.
  double q;
  if (exponent < 0 && exponent >= -22) {
    q = magnitude * Pow10(-exponent);
  } else {
    q = magnitude / Pow10(exponent);
  }
  if (five) q /= 5.0;
  if (!std::isfinite(q)) return value;
  // Beyond 2^52 every double is already a whole number of steps.
  if (q >= 4503599627370496.0) return value;

  const double tol = kRoundingNoise * (q > 1.0 ? q : 1.0);
  const double nearest = std::nearbyint(q);
  double n;
  switch (mode) {
    case 0:  // up
      n = (std::fabs(q - nearest) <= tol) ? nearest : std::ceil(q);
      break;
    case 2:  // down
      n = (std::fabs(q - nearest) <= tol) ? nearest : std::floor(q);
      break;
    default: {  // half up
      const double fl = std::floor(q);
      const double frac = q - fl;
      n = (frac >= 0.5 - tol) ? fl + 1.0 : fl;
      break;
    }
  }

  double result;
  if (exponent < 0 && exponent >= -22) {
    result = (five ? n * 5.0 : n) / Pow10(-exponent);
  } else {
    result = (five ? n * 5.0 : n) * Pow10(exponent);
  }
  if (result == 0.0) return 0.0;
  return negative ? -result : result;
}

// ---------------------------------------------------------------------------
// Angles and distances

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Angles this close above -pi count as +pi (covers pi written as 3.141592654).
constexpr double kAngleWrapTol = 1e-9;

double Cross(const CDPoint& o, const CDPoint& a, const CDPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

double Hypot(double dx, double dy) { return std::hypot(dx, dy); }
double Hypot(const CDPoint& a, const CDPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double MyAtan(const CDPoint& a, const CDPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0.0 && dy == 0.0) return 0.0;
  const double t = std::atan2(dy, dx);
  return t <= -kPi ? kPi : t;  // atan2(-0.0, -1) is -pi
}

double NormalizeAngle(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  double a = std::fmod(angle, kTwoPi);  // (-2pi, 2pi)
  if (a > kPi) a -= kTwoPi;
  else if (a <= -kPi) a += kTwoPi;
  if (a <= -kPi + kAngleWrapTol) a += kTwoPi;
  return a;
}

CDPoint Rotate(const CDPoint& p, const CDPoint& centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, p.flag};
}

void Rotate(CDPoint* p, const CDPoint& centre, double angle) {
  if (p) *p = Rotate(*p, centre, angle);
}

double GetSubAngle(const CDPoint& centre, const CDPoint& from, const CDPoint& to) {
  return NormalizeAngle(MyAtan(centre, to) - MyAtan(centre, from));
}

int NearDist(const CDPoint& p, const CDPoint& a, const CDPoint& b) {
  const double da = Hypot(p, a), db = Hypot(p, b);
  if (da < db) return 1;
  if (db < da) return 2;
  return 0;
}

int CrossLP(const CDPoint& a, const CDPoint& b, const CDPoint& p, CDPoint* foot) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0.0) {
    if (foot) *foot = CDPoint(a.x, a.y, p.flag);
    return -1;
  }
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  if (foot) *foot = CDPoint(a.x + t * dx, a.y + t * dy, p.flag);
  return (t >= -1e-9 && t <= 1.0 + 1e-9) ? 1 : 0;
}

double GetDistLP(const CDPoint& a, const CDPoint& b, const CDPoint& p) {
  const double len = Hypot(a, b);
  if (len == 0.0) return Hypot(a, p);
  return std::fabs(Cross(a, b, p)) / len;
}

CDPoint OnLineP(const CDPoint& a, const CDPoint& b, double dist) {
  const double len = Hypot(a, b);
  if (len == 0.0) return a;
  const double k = dist / len;
  return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.flag};
}

// ---------------------------------------------------------------------------
// Crossings

namespace {
// Is the parameter t along a segment of length len on it, allowing tol mm
// beyond either end?
bool OnSegmentParam(double t, double len, double tol) {
  const double slack = (len > 0.0 ? tol / len : 0.0) + 1e-12;
  return t >= -slack && t <= 1.0 + slack;
}
}  // namespace

int CrossLL(double tolerance, const CDPoint& a0, const CDPoint& a1, const CDPoint& b0,
            const CDPoint& b1, CDPoint* out) {
  const double ax = a1.x - a0.x, ay = a1.y - a0.y;
  const double bx = b1.x - b0.x, by = b1.y - b0.y;
  // Plain square roots: the overflow guard of hypot costs more than the
  // rest of the test, and coordinates stay far below where it would matter.
  const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  if (la == 0.0 || lb == 0.0) return -1;
  const double den = ax * by - ay * bx;
  // Parallel when the sine of the angle between them is below 1e-12.
  if (std::fabs(den) <= 1e-12 * la * lb) return -1;
  const double wx = b0.x - a0.x, wy = b0.y - a0.y;
  const double ta = (wx * by - wy * bx) / den;
  const double tb = (wx * ay - wy * ax) / den;
  if (out) *out = CDPoint(a0.x + ta * ax, a0.y + ta * ay, out->flag);
  int r = 0;
  if (OnSegmentParam(ta, la, tolerance)) r |= 1;
  if (OnSegmentParam(tb, lb, tolerance)) r |= 2;
  return r;
}

bool IsPointInVect(const CVect& v, const CDPoint& p, double tolerance) {
  return v.GetDistance(p) <= tolerance;
}

int CrossAA(const CDPoint& c1, double r1, const CDPoint& c2, double r2, CDPoint* p1, CDPoint* p2) {
  r1 = std::fabs(r1);
  r2 = std::fabs(r2);
  const double dx = c2.x - c1.x, dy = c2.y - c1.y;
  const double d = std::hypot(dx, dy);
  const double scale = std::max(r1, r2);
  if (d == 0.0 || scale == 0.0) return 0;
  const double tol = 1e-10 * scale;
  if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return 0;
  // Distance from c1 to the chord along c1 -> c2, and half the chord.
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  double h2 = r1 * r1 - a * a;
  const double ux = dx / d, uy = dy / d;
  const CDPoint m(c1.x + a * ux, c1.y + a * uy);
  const bool touching = std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol;
  if (touching || h2 <= 0.0) {
    if (p1) *p1 = m;
    if (p2) *p2 = m;
    return 1;
  }
  const double h = std::sqrt(h2);
  if (p1) *p1 = CDPoint(m.x - h * uy, m.y + h * ux);
  if (p2) *p2 = CDPoint(m.x + h * uy, m.y - h * ux);
  return 2;
}

// ---------------------------------------------------------------------------
// Polygons

double CoordArea(const CDPoint* pts, int n) {
  if (!pts || n < 3) return 0.0;
  // Shoelace about the first point keeps large coordinates accurate.
  const CDPoint& o = pts[0];
  double s = 0.0;
  for (int i = 1; i + 1 < n; ++i) s += Cross(o, pts[i], pts[i + 1]);
  return s / 2.0;
}

double CoordArea(const std::vector<CDPoint>& pts) { return CoordArea(pts.data(), int(pts.size())); }

bool PolygonCentroid(const CDPoint* pts, int n, CDPoint* out) {
  if (!pts || n <= 0) return false;
  const CDPoint& o = pts[0];
  double a2 = 0.0, cx = 0.0, cy = 0.0;
  for (int i = 1; i + 1 < n; ++i) {
    const double w = Cross(o, pts[i], pts[i + 1]);
    a2 += w;
    cx += w * ((pts[i].x - o.x) + (pts[i + 1].x - o.x));
    cy += w * ((pts[i].y - o.y) + (pts[i + 1].y - o.y));
  }
  // Zero area relative to the extent: use the mean of the points.
  double ext = 0.0;
  for (int i = 1; i < n; ++i) ext = std::max(ext, std::max(std::fabs(pts[i].x - o.x), std::fabs(pts[i].y - o.y)));
  if (std::fabs(a2) <= 1e-14 * ext * ext || a2 == 0.0) {
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i < n; ++i) { sx += pts[i].x; sy += pts[i].y; }
    if (out) *out = CDPoint(sx / n, sy / n);
    return true;
  }
  if (out) *out = CDPoint(o.x + cx / (3.0 * a2), o.y + cy / (3.0 * a2));
  return true;
}

int PointInPolygon(const CDPoint* pts, int n, const CDPoint& p, double tolerance) {
  if (!pts || n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const CVect e(pts[i], pts[(i + 1) % n]);
    if (e.GetDistance(p) <= tolerance) return 2;
  }
  if (n < 3) return 0;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const CDPoint& a = pts[i];
    const CDPoint& b = pts[j];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside ? 1 : 0;
}

namespace {
// Segment pair contact.  mode 0: proper crossing strictly inside both
// segments; mode 1: any contact within tol.
bool SegmentsTouch(const CDPoint& a0, const CDPoint& a1, const CDPoint& b0, const CDPoint& b1,
                   double tol, int mode) {
  if (mode != 0) {
    CDPoint x;
    if (CrossLL(tol, a0, a1, b0, b1, &x) == 3) return true;
    // Parallel, overlapping or near-miss at the ends.
    return CVect(a0, a1).GetDistance(b0) <= tol || CVect(a0, a1).GetDistance(b1) <= tol ||
           CVect(b0, b1).GetDistance(a0) <= tol || CVect(b0, b1).GetDistance(a1) <= tol;
  }
  const double d1 = Cross(a0, a1, b0), d2 = Cross(a0, a1, b1);
  const double d3 = Cross(b0, b1, a0), d4 = Cross(b0, b1, a1);
  const double la = Hypot(a0, a1), lb = Hypot(b0, b1);
  // Signed distances; a point within tol of the other line counts as on it,
  // which is a touch, not a crossing.
  const double e1 = la > 0 ? d1 / la : 0, e2 = la > 0 ? d2 / la : 0;
  const double e3 = lb > 0 ? d3 / lb : 0, e4 = lb > 0 ? d4 / lb : 0;
  const double t = std::max(tol, 1e-12 * std::max(la, lb));
  return ((e1 > t && e2 < -t) || (e1 < -t && e2 > t)) && ((e3 > t && e4 < -t) || (e3 < -t && e4 > t));
}
}  // namespace

bool IsPolylineCross(const CDPoint* a, int na, const CDPoint* b, int nb, double tolerance, int mode) {
  if (!a || !b || na < 1 || nb < 1) return false;
  if (na == 1 || nb == 1) {
    if (mode == 0) return false;
    const CDPoint* pt = na == 1 ? a : b;
    const CDPoint* pl = na == 1 ? b : a;
    const int n = na == 1 ? nb : na;
    if (n == 1) return Hypot(*pt, *pl) <= tolerance;
    for (int i = 0; i + 1 < n; ++i)
      if (CVect(pl[i], pl[i + 1]).GetDistance(*pt) <= tolerance) return true;
    return false;
  }
  for (int i = 0; i + 1 < na; ++i) {
    CVect ba;
    ba.SetEmptyBox();
    ba.AddToBox(a[i]);
    ba.AddToBox(a[i + 1]);
    for (int j = 0; j + 1 < nb; ++j) {
      CVect bb;
      bb.SetEmptyBox();
      bb.AddToBox(b[j]);
      bb.AddToBox(b[j + 1]);
      if (!ba.BoxOverlaps(bb, tolerance)) continue;
      if (SegmentsTouch(a[i], a[i + 1], b[j], b[j + 1], tolerance, mode)) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Text fields

int SpritString(std::vector<CString>& out, const CString& line, const CString& separator) {
  out.clear();
  std::string s = line.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  if (s.empty()) return 0;
  const std::string& sep = separator.str();
  if (sep.empty()) {
    out.emplace_back(s);
    return 1;
  }
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    if (at == std::string::npos) {
      out.emplace_back(s.substr(from));
      break;
    }
    out.emplace_back(s.substr(from, at - from));
    from = at + sep.size();
  }
  return int(out.size());
}

int SpritString(std::vector<CString>& out, const CString& line, char separator) {
  return SpritString(out, line, CString(separator));
}
