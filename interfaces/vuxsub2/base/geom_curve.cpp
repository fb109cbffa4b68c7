/*
 * Implements lines, polylines and arcs as parametric curves, together with nearest-point, crossing
 * and length routines that see a curve through its virtual methods alone. These routines flatten
 * the curve first, using a tolerance taken from the box diagonal, and rely on Flatten returning
 * one parameter per point. Nearest point and crossings use those parameters to carry a polyline
 * result back to the curve, where golden-section search and Newton steps sharpen it. Length
 * integrates the derivative between them instead. No state is kept between calls, and results are
 * appended to the caller's vectors.
 */
#include "interfaces/vuxsub2/base/geom_curve.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_arc.h"

namespace geom {

namespace {

double Dot(const CDPoint& a, const CDPoint& b) { return a.x * b.x + a.y * b.y; }
double Cross2(const CDPoint& a, const CDPoint& b) { return a.x * b.y - a.y * b.x; }

// Gives the size from which the tolerances below are scaled. An empty box counts as zero because
// its corners are not a real extent, so callers put a floor of 1e-12 under the result before
// scaling a tolerance by it.
double Diagonal(const CVect& box) {
  if (box.IsEmptyBox()) return 0.0;
  return std::hypot(box.end.x - box.start.x, box.end.y - box.start.y);
}

// Parameter and distance of the point of segment (p0, p1) nearest q.
double SegmentParam(const CDPoint& p0, const CDPoint& p1, const CDPoint& q) {
  const CDPoint d = p1 - p0;
  const double l2 = Dot(d, d);
  // A segment without length would divide by zero, so its start stands for the whole of it.
  // Otherwise the projection is clamped to the ends: from (0, 0) to (4, 0), the point (1, 3) gives
  // 4 / 16 = 0.25, while (6, 1) gives 1.5 and is cut to 1.
  if (l2 == 0.0) return 0.0;
  return std::clamp(Dot(q - p0, d) / l2, 0.0, 1.0);
}

// Refines t towards a local minimum of |curve(t) - p| inside [lo, hi].
double RefineNearest(const ParamCurve& c, const CDPoint& p, double t, double lo, double hi) {
  // Squared distance has its minimum at the same parameter as the distance itself and saves a
  // square root per probe.
  auto d2 = [&](double u) {
    const CDPoint q = c.At(u) - p;
    return Dot(q, q);
  };
  // Golden-section search on the bracket.
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = lo, b = hi;
  double x1 = b - g * (b - a), x2 = a + g * (b - a);
  double f1 = d2(x1), f2 = d2(x2);
  for (int i = 0; i < 80 && (b - a) > 1e-15 * (1.0 + std::fabs(a) + std::fabs(b)); ++i) {
    // The half that cannot hold the minimum is dropped. Because g * g = 1 - g, the surviving probe
    // lies exactly where the shorter bracket needs one, so each round costs a single new
    // evaluation. The assignments must stay in this order, since each reads a value the next one
    // overwrites.
    if (f1 < f2) {
      b = x2; x2 = x1; f2 = f1; x1 = b - g * (b - a); f1 = d2(x1);
    } else {
      a = x1; x1 = x2; f1 = f2; x2 = a + g * (b - a); f2 = d2(x2);
    }
  }
  double best = (f1 < f2) ? x1 : x2;
  double bestD = std::min(f1, f2);
  // Golden section presumes one minimum in the bracket. If it settled in a worse dip, the starting
  // parameter is kept, so the search never ends farther from p than it began.
  if (d2(t) < bestD) { best = t; bestD = d2(t); }
  // A few Newton steps on (P - p) . P' = 0 polish the flat minimum.
  for (int i = 0; i < 4; ++i) {
    const CDPoint r = c.At(best) - p;
    const CDPoint d1 = c.Deriv(best);
    const double h = 1e-6 * (1.0 + std::fabs(best));
    // Second derivative by differencing Deriv. Near lo or hi the probes are clamped, so the
    // divisor is their real spacing and not 2h.
    const CDPoint dd = (c.Deriv(std::min(best + h, hi)) - c.Deriv(std::max(best - h, lo))) /
                       (std::min(best + h, hi) - std::max(best - h, lo));
    const double g1 = Dot(r, d1);
    const double g2 = Dot(d1, d1) + Dot(r, dd);
    // A Newton step leads to a minimum only where the second derivative is positive. Written as a
    // negation, the test also stops on NaN, which the difference above yields when lo equals hi.
    if (!(g2 > 0.0)) break;
    const double next = std::clamp(best - g1 / g2, lo, hi);
    const double dn = d2(next);
    // At a flat minimum the squared distances differ only by rounding, so
    // judge the step by the slope it leaves.
    if (!(dn <= bestD * (1.0 + 1e-12))) break;
    if (!(std::fabs(Dot(c.At(next) - p, c.Deriv(next))) <= std::fabs(g1))) break;
    best = next;
    bestD = dn;
  }
  return best;
}

}  // namespace

// Fallback extent for curves without a closed formula. It is built from points on the curve, so it
// can fall short of the true extent by about the flattening tolerance. That tolerance follows the
// distance between the ends and drops to 1e-6 when they coincide.
CVect ParamCurve::Box() const {
  std::vector<CDPoint> pts;
  const CDPoint a = At(T0()), b = At(T1());
  Flatten(1e-6 * (1.0 + std::hypot(a.x - b.x, a.y - b.y)), pts, nullptr);
  CVect box;
  box.SetEmptyBox();
  for (const CDPoint& p : pts) box.AddToBox(p);
  return box;
}

// ---------------------------------------------------------------------------

CDPoint LineCurve::At(double t) const { return {m_a.x + (m_b.x - m_a.x) * t, m_a.y + (m_b.y - m_a.y) * t}; }
CDPoint LineCurve::Deriv(double) const { return {m_b.x - m_a.x, m_b.y - m_a.y}; }
// A segment is its own exact polyline, so the tolerance is ignored. Building the points from x and
// y alone leaves the flags of m_a and m_b out of the result.
void LineCurve::Flatten(double, std::vector<CDPoint>& out, std::vector<double>* params) const {
  out.push_back(CDPoint(m_a.x, m_a.y));
  out.push_back(CDPoint(m_b.x, m_b.y));
  if (params) {
    params->push_back(0.0);
    params->push_back(1.0);
  }
}
CVect LineCurve::Box() const {
  CVect b;
  b.SetEmptyBox();
  b.AddToBox(m_a);
  b.AddToBox(m_b);
  return b;
}

PolylineCurve::PolylineCurve(const CDPoint* pts, int n, bool closed) {
  if (pts && n > 0) m_pts.assign(pts, pts + n);
  for (auto& p : m_pts) p.flag = 0;
  // Closing needs at least three points, as two would only retrace the same segment.
  m_closed = closed && n > 2;
  // The first point is repeated at the end so that the closing side is an ordinary segment. Input
  // that already ends on its first point is not extended. Three distinct points closed give four
  // stored points and m_segs = 3.
  if (m_closed && !(m_pts.front() == m_pts.back())) m_pts.push_back(m_pts.front());
  m_segs = m_pts.size() > 1 ? int(m_pts.size()) - 1 : 0;
}
CDPoint PolylineCurve::At(double t) const {
  if (m_pts.empty()) return CDPoint();
  if (m_segs == 0) return m_pts[0];
  // The clamp lets the last parameter belong to the last segment. With m_segs = 3, t = 3 gives i =
  // 2 and u = 1, the exact end point, and t = 2.25 lies a quarter of the way along segment 2.
  // Parameters out of range stick to the nearer end.
  const int i = std::clamp(int(std::floor(t)), 0, m_segs - 1);
  const double u = std::clamp(t - i, 0.0, 1.0);
  const CDPoint& a = m_pts[size_t(i)];
  const CDPoint& b = m_pts[size_t(i) + 1];
  return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}
// The derivative is constant along a segment and jumps at the vertices, where the following
// segment is used, or the last one at the end of the range. A curve without segments gives the
// default point.
CDPoint PolylineCurve::Deriv(double t) const {
  if (m_segs == 0) return CDPoint();
  const int i = std::clamp(int(std::floor(t)), 0, m_segs - 1);
  return m_pts[size_t(i) + 1] - m_pts[size_t(i)];
}
void PolylineCurve::Flatten(double, std::vector<CDPoint>& out, std::vector<double>* params) const {
  for (size_t i = 0; i < m_pts.size(); ++i) {
    out.push_back(m_pts[i]);
    if (params) params->push_back(double(i));
  }
}
CVect PolylineCurve::Box() const {
  CVect b;
  b.SetEmptyBox();
  for (const CDPoint& p : m_pts) b.AddToBox(p);
  return b;
}

// The sweep is stored instead of the end angle, so T1 is greater than T0 even when ea is
// numerically below sa. A negative radius is taken by its size.
ArcCurve::ArcCurve(const CDPoint& c, double r, double sa, double ea)
    : m_c(c), m_r(std::fabs(r)), m_sa(sa), m_sweep(ArcSweep(sa, ea)) {}
CDPoint ArcCurve::At(double t) const { return ArcPoint(m_c, m_r, t); }
CDPoint ArcCurve::Deriv(double t) const { return {-m_r * std::sin(t), m_r * std::cos(t)}; }
bool ArcCurve::IsClosed() const { return m_sweep >= 2.0 * 3.14159265358979323846; }
void ArcCurve::Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const {
  const size_t first = out.size();
  FlattenArc(m_c, m_r, m_sa, m_sa + m_sweep, tol, out);
  // FlattenArc appends to what the caller already has, so only the new points count: 3 points
  // before and 8 after mean n = 4 chords. The parameters are then spread evenly over the sweep,
  // which relies on FlattenArc spacing its points evenly and making at least one chord.
  const size_t n = out.size() - first - 1;
  if (params)
    for (size_t i = 0; i <= n; ++i) params->push_back(m_sa + m_sweep * double(i) / double(n));
}
CVect ArcCurve::Box() const { return ArcBox(m_c, m_r, m_sa, m_sa + m_sweep); }

// ---------------------------------------------------------------------------

CDPoint NearestOnCurve(const ParamCurve& curve, const CDPoint& p, double* t, double* dist) {
  const double size = std::max(Diagonal(curve.Box()), 1e-12);
  std::vector<CDPoint> pts;
  std::vector<double> prm;
  curve.Flatten(size * 1e-3, pts, &prm);
  size_t bestI = 0;
  double bestU = 0.0, bestD = -1.0;
  // Finds the nearest spot on the coarse polyline. This picks the right stretch of the curve,
  // since the refinement afterwards only searches locally. On a tie the earlier segment wins.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const double u = SegmentParam(pts[i], pts[i + 1], p);
    const CDPoint q = pts[i] + (pts[i + 1] - pts[i]) * u;
    const double d = std::hypot(q.x - p.x, q.y - p.y);
    if (bestD < 0.0 || d < bestD) {
      bestD = d;
      bestI = i;
      bestU = u;
    }
  }
  // Stays in force when the flattening gives fewer than two points, as for a polyline of one
  // point.
  double tt = curve.T0();
  if (pts.size() >= 2) {
    tt = prm[bestI] + (prm[bestI + 1] - prm[bestI]) * bestU;
    // The bracket takes in one segment on either side, because the true nearest point may lie just
    // past a joint of the polyline. For bestI = 0 it runs from prm[0] to prm[2], or to the last
    // parameter if there are fewer.
    const double lo = prm[bestI > 0 ? bestI - 1 : 0];
    const double hi = prm[std::min(bestI + 2, prm.size() - 1)];
    tt = RefineNearest(curve, p, tt, lo, hi);
  }
  const CDPoint q = curve.At(tt);
  if (t) *t = tt;
  if (dist) *dist = std::hypot(q.x - p.x, q.y - p.y);
  return q;
}

int CrossCurves(const ParamCurve& first, const ParamCurve& second, std::vector<CDPoint>& out,
                std::vector<double>* tparams, std::vector<double>* sparams) {
  const CVect ba = first.Box(), bb = second.Box();
  if (!ba.BoxOverlaps(bb, 1e-9 * (Diagonal(ba) + Diagonal(bb)))) return 0;
  const double scale = std::max(std::max(Diagonal(ba), Diagonal(bb)), 1e-12);
  const double ftol = scale * 1e-4;
  std::vector<CDPoint> pa, pb;
  std::vector<double> ta, tb;
  first.Flatten(ftol, pa, &ta);
  second.Flatten(ftol, pb, &tb);

  // Candidate parameter pairs: polyline crossings and near misses (a curve
  // touching another may pass beside its polyline).
  struct Cand { double s, t, slo, shi; };
  std::vector<Cand> cands;
  // Each polyline may be off its curve by ftol, so touching curves can have polylines 2 * ftol
  // apart; the third ftol is margin. For curves of size 100, ftol is 0.01 and near is 0.03.
  const double near = 3.0 * ftol;
  std::vector<CVect> boxesB(pb.size() > 0 ? pb.size() - 1 : 0);
  for (size_t j = 0; j + 1 < pb.size(); ++j) {
    boxesB[j].SetEmptyBox();
    boxesB[j].AddToBox(pb[j]);
    boxesB[j].AddToBox(pb[j + 1]);
  }
  for (size_t i = 0; i + 1 < pa.size(); ++i) {
    CVect sb;
    sb.SetEmptyBox();
    sb.AddToBox(pa[i]);
    sb.AddToBox(pa[i + 1]);
    for (size_t j = 0; j + 1 < pb.size(); ++j) {
      if (!sb.BoxOverlaps(boxesB[j], near)) continue;
      const CDPoint a0 = pa[i], a1 = pa[i + 1], b0 = pb[j], b1 = pb[j + 1];
      double u = -1.0, v = -1.0;
      const CDPoint da = a1 - a0, db = b1 - b0;
      // Solves a0 + u * da = b0 + v * db by cross products. With da = (2, 0), db = (0, 2) and w =
      // (1, -1), den is 4 and both u and v are 2 / 4 = 0.5. Parallel segments keep u = v = -1 and
      // so fall through to the distance test.
      const double den = Cross2(da, db);
      if (den != 0.0) {
        const CDPoint w = b0 - a0;
        u = Cross2(w, db) / den;
        v = Cross2(w, da) / den;
      }
      if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)) {
        // Closest approach among the four end-to-segment distances.
        double best = 1e300;
        auto tryPair = [&](double uu, double vv) {
          const CDPoint q = (a0 + da * uu) - (b0 + db * vv);
          const double d = std::hypot(q.x, q.y);
          if (d < best) { best = d; u = uu; v = vv; }
        };
        tryPair(0.0, SegmentParam(b0, b1, a0));
        tryPair(1.0, SegmentParam(b0, b1, a1));
        tryPair(SegmentParam(a0, a1, b0), 0.0);
        tryPair(SegmentParam(a0, a1, b1), 1.0);
        if (best > near) continue;
      }
      cands.push_back({ta[i] + (ta[i + 1] - ta[i]) * u, tb[j] + (tb[j + 1] - tb[j]) * v,
                       ta[i > 0 ? i - 1 : 0], ta[std::min(i + 2, ta.size() - 1)]});
    }
  }

  const double lo1 = std::min(first.T0(), first.T1()), hi1 = std::max(first.T0(), first.T1());
  const double lo2 = std::min(second.T0(), second.T1()), hi2 = std::max(second.T0(), second.T1());
  struct Hit { CDPoint p; double s, t; };
  std::vector<Hit> hits;
  // Newton runs to rounding level: stopping early near a touching point
  // would leave the point far off along the tangent.
  const double accept = 1e-12 * scale, acceptTouch = 1e-8 * scale;
  for (Cand c : cands) {
    double s = c.s, t = c.t;
    double err = 1e300;
    // Newton on A(s) - B(t) = 0 for clean crossings.
    for (int it = 0; it < 80; ++it) {
      const CDPoint f = first.At(s) - second.At(t);
      err = std::hypot(f.x, f.y);
      if (err <= accept) break;
      const CDPoint da = first.Deriv(s), db = second.Deriv(t);
      const double det = -Cross2(da, db);
      const double nda = std::hypot(da.x, da.y), ndb = std::hypot(db.x, db.y);
      // The determinant over the two speeds is the sine of the angle between the curves. Near zero
      // the step would be huge or undefined, so the pair is left to the distance search.
      if (!(std::fabs(det) > 1e-6 * nda * ndb)) break;
      // [da, -db] (ds, dt) = -f
      const double ds = (-f.x * (-db.y) - (-f.y) * (-db.x)) / det;
      const double dt = (da.x * (-f.y) - da.y * (-f.x)) / det;
      s = std::clamp(s + ds, lo1, hi1);
      t = std::clamp(t + dt, lo2, hi2);
    }
    // A crossing at a glancing angle converges slowly and stops far along
    // the tangent; settle those by the distance minimum below.
    bool clean = err <= accept;
    if (clean) {
      const CDPoint da = first.Deriv(s), db = second.Deriv(t);
      clean = std::fabs(Cross2(da, db)) > 1e-3 * std::hypot(da.x, da.y) * std::hypot(db.x, db.y);
    }
    if (!clean) {
      // Touching or nearly parallel curves: minimise the distance from A(s)
      // to B along s, projecting onto B locally for each s.
      double tw = c.t;
      auto gap = [&](double ss) {
        const CDPoint q = first.At(ss);
        for (int k = 0; k < 8; ++k) {
          const CDPoint r = second.At(tw) - q;
          const CDPoint d1 = second.Deriv(tw);
          const double h = 1e-6 * (1.0 + std::fabs(tw));
          const CDPoint d2 = (second.Deriv(tw + h) - second.Deriv(tw - h)) / (2.0 * h);
          const double g1 = Dot(r, d1), g2 = Dot(d1, d1) + Dot(r, d2);
          if (!(g2 > 0.0)) break;
          const double next = std::clamp(tw - g1 / g2, lo2, hi2);
          if (next == tw) break;
          tw = next;
        }
        const CDPoint r = second.At(tw) - q;
        return std::hypot(r.x, r.y);
      };
      const double g = 0.5 * (std::sqrt(5.0) - 1.0);
      double a = std::min(c.slo, c.shi), b = std::max(c.slo, c.shi);
      double x1 = b - g * (b - a), x2 = a + g * (b - a);
      double f1 = gap(x1), f2 = gap(x2);
      for (int it = 0; it < 90 && (b - a) > 1e-15 * (1.0 + std::fabs(a) + std::fabs(b)); ++it) {
        if (f1 < f2) {
          b = x2; x2 = x1; f2 = f1; x1 = b - g * (b - a); f1 = gap(x1);
        } else {
          a = x1; x1 = x2; f1 = f2; x2 = a + g * (b - a); f2 = gap(x2);
        }
      }
      s = (f1 < f2) ? x1 : x2;
      // This last call moves tw to the projection of the final s, so t has to be read after it.
      err = gap(s);
      t = tw;
    }
    if (err > acceptTouch) continue;
    hits.push_back({first.At(s), s, t});
  }
  // Sorting by s gives the promised order along the first curve and makes the smallest parameter
  // win among duplicates.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.s < b.s; });
  int added = 0;
  std::vector<Hit> kept;
  const double same = 1e-7 * scale;
  for (const Hit& h : hits) {
    bool dup = false;
    // Neighbouring segment pairs often converge to the same crossing. The test compares points,
    // not parameters, and looks at every kept hit, because the two ends of a closed curve are one
    // point with parameters far apart.
    for (const Hit& k : kept)
      if (std::hypot(k.p.x - h.p.x, k.p.y - h.p.y) <= same) { dup = true; break; }
    if (dup) continue;
    kept.push_back(h);
    out.push_back(h.p);
    if (tparams) tparams->push_back(h.s);
    if (sparams) sparams->push_back(h.t);
    ++added;
  }
  return added;
}

double CurveLength(const ParamCurve& curve) {
  // Five-point Gauss-Legendre on |P'| over each piece of a fine flattening.
  const double size = std::max(Diagonal(curve.Box()), 1e-12);
  std::vector<CDPoint> pts;
  std::vector<double> prm;
  curve.Flatten(size * 1e-4, pts, &prm);
  static const double kX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                               0.9061798459386640};
  static const double kW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                               0.2369268850561891, 0.2369268850561891};
  double len = 0.0;
  for (size_t i = 0; i + 1 < prm.size(); ++i) {
    const double a = prm[i], b = prm[i + 1];
    // Maps the nodes from [-1, 1] to the piece. The weights add up to 2, so a piece [0, 1] with
    // constant speed 5 gives 2 * 0.5 * 5 = 5. The nodes lie strictly inside the piece, so the
    // corners of a polyline are not sampled.
    const double h = (b - a) / 2.0, m = (a + b) / 2.0;
    for (int k = 0; k < 5; ++k) {
      const CDPoint d = curve.Deriv(m + h * kX[k]);
      len += kW[k] * h * std::hypot(d.x, d.y);
    }
  }
  return std::fabs(len);
}

}  // namespace geom
