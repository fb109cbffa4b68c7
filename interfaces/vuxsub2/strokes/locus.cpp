/*
 * Stateless geometry on loci, each a list of point lists whose neighbouring points form segments.
 * The nearest-point search projects onto each segment in turn, while the crossing search discards
 * segments by their boxes before it solves for an intersection. Crossings and FlattenEllipse add
 * to the caller's vector and leave what it already holds in place.
 */
#include "interfaces/vuxsub2/strokes/locus.h"

#include <algorithm>
#include <limits>

#include "interfaces/vuxsub2/base/geom_ellipse.h"

namespace locus {

CDPoint FootOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p, double* t) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double l2 = dx * dx + dy * dy;
  double u = 0.0;
  // u is the share of a-b at which p projects. For a (0, 0), b (10, 0), p (4, 3) it is 40 / 100 =
  // 0.4; beyond an end it is clamped to that end, and a segment without length keeps 0 and yields
  // a.
  if (l2 > 0.0) u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
  if (t) *t = u;
  return CDPoint(a.x + dx * u, a.y + dy * u);
}

Nearest NearestOn(const Polys& polys, const CDPoint& p) {
  Nearest n;
  double best = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < polys.size(); ++k) {
    const Poly& q = polys[k];
    // A one-point part has no segment for the loop below, so it is measured directly and reported
    // as a segment with equal ends.
    if (q.size() == 1) {
      double d = Hypot(q[0], p);
      if (d < best) {
        best = d;
        n = Nearest{true, CDPoint(q[0].x, q[0].y), d, int(k), 0, 0.0, q[0], q[0], 0};
      }
      continue;
    }
    for (size_t i = 0; i + 1 < q.size(); ++i) {
      double t;
      CDPoint f = FootOnSegment(q[i], q[i + 1], p, &t);
      double d = Hypot(f, p);
      // The strict comparison keeps the earlier segment on a tie, such as at a shared vertex, and
      // side then refers to that segment.
      if (d < best) {
        best = d;
        double c = Cross(q[i], q[i + 1], p);
        n = Nearest{true, f, d, int(k), int(i), t, q[i], q[i + 1], c > 1e-12 ? 1 : (c < -1e-12 ? -1 : 0)};
      }
    }
  }
  return n;
}

bool SegCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& out) {
  double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  double den = rx * sy - ry * sx;
  double scale = std::max({std::fabs(rx), std::fabs(ry), std::fabs(sx), std::fabs(sy), 1e-300});
  // den grows with the square of the lengths, so the limit is scaled the same way. Collinear
  // segments end here too, even when they overlap.
  if (std::fabs(den) <= 1e-14 * scale * scale) return false;
  double qx = c.x - a.x, qy = c.y - a.y;
  double t = (qx * sy - qy * sx) / den;
  double u = (qx * ry - qy * rx) / den;
  const double e = 1e-10;
  // The small slack lets segments that merely touch at an end still count after rounding.
  if (t < -e || t > 1 + e || u < -e || u > 1 + e) return false;
  out = CDPoint(a.x + rx * t, a.y + ry * t);
  return true;
}

void Crossings(const Polys& p1, const Polys& p2, std::vector<CDPoint>& out) {
  CDPoint lo2, hi2;
  if (!Bounds(p2, lo2, hi2)) return;
  for (const Poly& a : p1) {
    for (size_t i = 0; i + 1 < a.size(); ++i) {
      if (!SegTouchesBox(a[i], a[i + 1], lo2, hi2)) continue;
      double ax0 = std::min(a[i].x, a[i + 1].x), ax1 = std::max(a[i].x, a[i + 1].x);
      double ay0 = std::min(a[i].y, a[i + 1].y), ay1 = std::max(a[i].y, a[i + 1].y);
      for (const Poly& b : p2) {
        for (size_t j = 0; j + 1 < b.size(); ++j) {
          if (std::max(b[j].x, b[j + 1].x) < ax0 - 1e-9 || std::min(b[j].x, b[j + 1].x) > ax1 + 1e-9 ||
              std::max(b[j].y, b[j + 1].y) < ay0 - 1e-9 || std::min(b[j].y, b[j + 1].y) > ay1 + 1e-9)
            continue;
          CDPoint x;
          if (!SegCross(a[i], a[i + 1], b[j], b[j + 1], x)) continue;
          bool dup = false;
          // The check covers points that were in out before the call, so several calls can gather
          // into one list without repeats.
          for (const CDPoint& o : out)
            if (std::fabs(o.x - x.x) < 1e-9 && std::fabs(o.y - x.y) < 1e-9) { dup = true; break; }
          if (!dup) out.push_back(x);
        }
      }
    }
  }
}

double Length(const Poly& p) {
  double s = 0.0;
  for (size_t i = 0; i + 1 < p.size(); ++i) s += Hypot(p[i], p[i + 1]);
  return s;
}
double Length(const Polys& p) {
  double s = 0.0;
  for (const Poly& q : p) s += Length(q);
  return s;
}

bool Bounds(const Polys& p, CDPoint& lo, CDPoint& hi) {
  bool any = false;
  for (const Poly& q : p)
    for (const CDPoint& v : q) {
      // The first point seeds both corners; without any point lo and hi stay untouched and the
      // result is false.
      if (!any) { lo = hi = CDPoint(v.x, v.y); any = true; continue; }
      lo.x = std::min(lo.x, v.x); lo.y = std::min(lo.y, v.y);
      hi.x = std::max(hi.x, v.x); hi.y = std::max(hi.y, v.y);
    }
  return any;
}

bool SegTouchesBox(const CDPoint& a, const CDPoint& b, const CDPoint& lo, const CDPoint& hi) {
  // Liang-Barsky clipping.
  double t0 = 0.0, t1 = 1.0, dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
    } else {
      double r = q[i] / p[i];
      // t0 to t1 is the stretch still inside: negative p enters a side, positive p leaves it. From
      // (-5, 0) to (5, 0) against a box from (-1, -1) to (1, 1), t0 becomes 0.4 and t1 0.6, so it
      // touches.
      if (p[i] < 0.0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
      if (t0 > t1) return false;
    }
  }
  return true;
}

void FlattenEllipse(const CDPoint& c, double a, double b, double tilt, double t0, double t1, double tol,
                    Poly& out, int minSegments) {
  geom::EllipseShape e;
  e.centre = CDPoint(c.x, c.y);
  e.a = a;
  e.b = b;
  e.angle = tilt;
  e.start = t0;
  e.end = t1;
  const double span = t1 - t0;
  const size_t first = out.size();
  // Chords too few for the minimum are not worked out only to be dropped
  // (a small arc on the screen).
  if (span > 1e-9 && geom::FlattenEllipseChords(e, tol) >= minSegments) {
    geom::FlattenEllipse(e, tol, out);
    // n chords need n + 1 points. If there are fewer, just the points added here are removed
    // before the even steps are laid.
    if (out.size() - first >= size_t(minSegments) + 1) return;
    out.resize(first);
  }
  // Too few chords for the minimum asked for (or no span at all): equal
  // parameter steps on the same curve.
  const int n = std::max(1, minSegments);
  out.reserve(out.size() + size_t(n) + 1);
  // The last step uses t1 itself, so rounding in the division cannot shift the end.
  for (int i = 0; i <= n; ++i) out.push_back(geom::EllipsePoint(e, i == n ? t1 : t0 + span * i / n));
}

CDPoint MirrorPt(const CDPoint& p, const CDPoint& a, const CDPoint& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double l2 = dx * dx + dy * dy;
  if (l2 <= 0.0) return p;
  // t is not clamped, because the mirror line runs on beyond a and b.
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
  double fx = a.x + dx * t, fy = a.y + dy * t;
  return CDPoint(2 * fx - p.x, 2 * fy - p.y, p.flag);
}

double Norm2Pi(double a) {
  double r = std::fmod(a, 2 * kPi);
  // fmod keeps the sign of a, so a negative rest is raised by one turn: -pi/2 becomes 3pi/2.
  if (r < 0) r += 2 * kPi;
  return r;
}

}  // namespace locus
