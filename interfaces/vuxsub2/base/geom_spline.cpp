/*
 * Turns a list of input points into a chain of Bezier pieces and evaluates, flattens and bounds
 * that chain. The constructor does all the solving: spline kinds become cubic pieces through the
 * points, with tangents from a tridiagonal system, while Bezier kinds become one piece with the
 * points as its control polygon. Afterwards the queries only read the stored control points. The
 * curve parameter t counts pieces, so its whole part picks the piece and its fraction is the
 * position within it. Neighbouring pieces share their joint, so piece i starts at control point i
 * times the degree.
 */
#include "interfaces/vuxsub2/base/geom_spline.h"

#include <algorithm>
#include <cmath>

namespace geom {

namespace {

// Solves the tridiagonal system a[i] x[i-1] + b[i] x[i] + c[i] x[i+1] = d[i]
// (a[0] and c[n-1] unused) in place; d becomes x.
void SolveTridiagonal(std::vector<double> a, std::vector<double> b, std::vector<double> c,
                      std::vector<CDPoint>& d) {
  // Elimination runs without pivoting, so the diagonal must dominate; the spline rows ensure this
  // with 2 (h0 + h1) against h0 + h1 beside it. At least one row is required. The vectors come by
  // value because b is overwritten, and SolveCyclic passes the same bb twice.
  const size_t n = d.size();
  for (size_t i = 1; i < n; ++i) {
    const double m = a[i] / b[i - 1];
    b[i] -= m * c[i - 1];
    d[i] -= d[i - 1] * m;
  }
  d[n - 1] = d[n - 1] / b[n - 1];
  for (size_t i = n - 1; i-- > 0;) d[i] = (d[i] - d[i + 1] * c[i]) / b[i];
}

// Cyclic tridiagonal (a[0] couples to x[n-1], c[n-1] to x[0]) by
// Sherman-Morrison; n >= 3.
void SolveCyclic(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& c,
                 std::vector<CDPoint>& d) {
  const size_t n = d.size();
  // With gamma = -b[0] the first diagonal entry becomes 2 b[0] and the last one grows too for
  // positive coefficients, so the changed matrix stays fit for elimination without pivoting.
  const double gamma = -b[0];
  std::vector<double> bb(b);
  bb[0] = b[0] - gamma;
  bb[n - 1] = b[n - 1] - a[0] * c[n - 1] / gamma;
  std::vector<CDPoint> x(d);
  SolveTridiagonal(a, bb, c, x);
  // The correction vector is scalar, but it is stored in both coordinates so that the point solver
  // can be used for it as well.
  std::vector<CDPoint> u(n, CDPoint(0, 0));
  u[0] = CDPoint(gamma, gamma);
  u[n - 1] = CDPoint(c[n - 1], c[n - 1]);
  SolveTridiagonal(a, bb, c, u);
  // Per axis: x - z * (v.x) / (1 + v.z), v = (1, 0, ..., 0, a[0] / gamma).
  const double k = a[0] / gamma;
  const double fx = (x[0].x + k * x[n - 1].x) / (1.0 + u[0].x + k * u[n - 1].x);
  const double fy = (x[0].y + k * x[n - 1].y) / (1.0 + u[0].y + k * u[n - 1].y);
  for (size_t i = 0; i < n; ++i) d[i] = CDPoint(x[i].x - fx * u[i].x, x[i].y - fy * u[i].y);
}

// de Casteljau evaluation of one piece.
CDPoint EvalBezier(const CDPoint* cp, int degree, double u, CDPoint* deriv) {
  if (degree == 3) {
    const double v = 1.0 - u;
    const CDPoint& p0 = cp[0];
    const CDPoint& p1 = cp[1];
    const CDPoint& p2 = cp[2];
    const CDPoint& p3 = cp[3];
    if (deriv) {
      *deriv = ((p1 - p0) * (v * v) + (p2 - p1) * (2.0 * u * v) + (p3 - p2) * (u * u)) * 3.0;
      deriv->flag = 0;
    }
    CDPoint r = p0 * (v * v * v) + p1 * (3.0 * u * v * v) + p2 * (3.0 * u * u * v) + p3 * (u * u * u);
    r.flag = 0;
    return r;
  }
  // Up to degree 31 the working copy lives on the stack; a Bezier kind takes its degree from the
  // number of points, so larger ones need the heap.
  CDPoint small[32];
  std::vector<CDPoint> big;
  CDPoint* w = small;
  if (degree + 1 > 32) {
    big.assign(cp, cp + degree + 1);
    w = big.data();
  } else {
    std::copy(cp, cp + degree + 1, small);
  }
  for (int k = degree; k > 0; --k) {
    // With two points left, their difference times the degree is the derivative. It must be read
    // before the last blend overwrites w[0].
    if (k == 1 && deriv) *deriv = (w[1] - w[0]) * double(degree);
    for (int i = 0; i < k; ++i) w[i] = w[i] * (1.0 - u) + w[i + 1] * u;
  }
  // A Bezier kind with a single distinct point has degree 0; the loop above never runs then, so
  // the derivative is set here.
  if (degree == 0 && deriv) *deriv = CDPoint(0, 0);
  if (deriv) deriv->flag = 0;
  w[0].flag = 0;
  return w[0];
}

}  // namespace

BezierPath::BezierPath(const CDPoint* pts, int n, int kind) {
  if (!pts || n <= 0) return;
  if (kind < 0 || kind > 3) kind = kSplineOpen;
  // Merge consecutive equal points; remember where each input point went.
  std::vector<CDPoint> p;
  m_inputIndex.assign(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    CDPoint q(pts[i].x, pts[i].y);
    if (p.empty() || !(p.back() == q)) p.push_back(q);
    // Points A, A, B give the indices 0, 0, 1.
    m_inputIndex[size_t(i)] = int(p.size()) - 1;
  }
  const bool closed = (kind == kSplineClosed || kind == kBezierClosed);
  // A closing point that repeats the first is dropped, since closure is added again below. For A,
  // B, C, A the last index 3 is past the shortened list and becomes 0.
  if (closed && p.size() > 1 && p.back() == p.front()) {
    p.pop_back();
    for (int& k : m_inputIndex)
      if (k >= int(p.size())) k = 0;
  }
  m_closed = closed && p.size() > 1;

  if (kind == kBezierOpen || kind == kBezierClosed) {
    // The control polygon returns to its start, so three distinct points give degree 3.
    if (m_closed) p.push_back(p.front());
    m_degree = int(p.size()) - 1;
    m_cp = p;
    m_pieces = 1;
    // Only the ends are passed through: knot 0 at t = 0, the last at t = 1.
    const int last = m_closed ? 0 : m_degree;
    // Four distinct points of an open Bezier map to 0, -1, -1, 1; on a closed one only the first
    // point keeps a parameter, 0.
    for (int& k : m_inputIndex) k = (k == 0) ? 0 : (k == last ? 1 : -1);
    return;
  }

  m_degree = 3;
  const size_t m = p.size();
  if (m == 1) {
    // Four equal control points make a constant cubic, so the queries need no special case for a
    // lone point.
    m_cp.assign(4, p[0]);
    m_pieces = 1;
    return;
  }
  // Knots of the chain (closed: back to the first point).
  std::vector<CDPoint> k = p;
  if (m_closed) k.push_back(p[0]);
  const size_t segs = k.size() - 1;
  std::vector<double> h(segs);
  for (size_t i = 0; i < segs; ++i) h[i] = std::hypot(k[i + 1].x - k[i].x, k[i + 1].y - k[i].y);

  // Tangents (derivative by chord length) at every knot.
  std::vector<CDPoint> tan(k.size(), CDPoint(0, 0));
  // Two points closed give a line there and back, as the cyclic solver needs three knots. Inner
  // control points at the thirds make t run evenly along each line.
  if (m == 2 || (m_closed && m < 3)) {
    // Straight segments.
    for (size_t i = 0; i < segs; ++i) {
      const CDPoint d = (k[i + 1] - k[i]) / h[i];
      tan[i] = d;
      tan[i + 1] = d;
    }
    m_cp.clear();
    for (size_t i = 0; i < segs; ++i) {
      const CDPoint d = (k[i + 1] - k[i]) / h[i];
      m_cp.push_back(k[i]);
      m_cp.push_back(k[i] + d * (h[i] / 3.0));
      m_cp.push_back(k[i + 1] - d * (h[i] / 3.0));
    }
    m_cp.push_back(k[segs]);
    for (auto& c : m_cp) c.flag = 0;
    m_pieces = int(segs);
    return;
  }
  std::vector<CDPoint> slope(segs);
  // The divisions by h rely on equal neighbours having been merged above.
  for (size_t i = 0; i < segs; ++i) slope[i] = (k[i + 1] - k[i]) / h[i];
  // Second derivatives M at the knots.
  std::vector<CDPoint> M;
  if (!m_closed) {
    const size_t nk = k.size();
    std::vector<double> a(nk, 0.0), b(nk, 1.0), c(nk, 0.0);
    std::vector<CDPoint> d(nk, CDPoint(0, 0));
    // Each inner row makes the first derivative agree on both sides of its knot. For (0,0), (3,4),
    // (6,0) both chords are 5, the row reads 20 M = (0, -9.6), and M = (0, -0.48).
    for (size_t i = 1; i + 1 < nk; ++i) {
      a[i] = h[i - 1];
      b[i] = 2.0 * (h[i - 1] + h[i]);
      c[i] = h[i];
      d[i] = (slope[i] - slope[i - 1]) * 6.0;
    }
    SolveTridiagonal(a, b, c, d);  // natural ends: rows 0 and n-1 give M = 0
    M = d;
  } else {
    const size_t nk = segs;  // distinct knots, cyclic
    std::vector<double> a(nk), b(nk), c(nk);
    std::vector<CDPoint> d(nk);
    for (size_t i = 0; i < nk; ++i) {
      // The knot before the first is the last distinct one, which fills the corner entries a[0]
      // and c[nk - 1].
      const size_t ip = (i + nk - 1) % nk;
      a[i] = h[ip];
      b[i] = 2.0 * (h[ip] + h[i]);
      c[i] = h[i];
      d[i] = (slope[i] - slope[ip]) * 6.0;
    }
    SolveCyclic(a, b, c, d);
    M = d;
    // The first value is repeated for the closing knot, because the last segment reads M[i + 1]
    // below.
    M.push_back(d[0]);
  }
  m_cp.clear();
  for (size_t i = 0; i < segs; ++i) {
    // End tangents per unit of chord length; the factor h / 3 turns them into control point
    // offsets. In the example above the first piece gets t0 = (0.6, 1.2) and t1 = (0.6, 0), hence
    // the control points (0,0), (1,2), (2,4), (3,4).
    const CDPoint t0 = slope[i] - (M[i] * 2.0 + M[i + 1]) * (h[i] / 6.0);
    const CDPoint t1 = slope[i] + (M[i] + M[i + 1] * 2.0) * (h[i] / 6.0);
    m_cp.push_back(k[i]);
    m_cp.push_back(k[i] + t0 * (h[i] / 3.0));
    m_cp.push_back(k[i + 1] - t1 * (h[i] / 3.0));
  }
  m_cp.push_back(k[segs]);
  for (auto& c : m_cp) c.flag = 0;
  m_pieces = int(segs);
}

double BezierPath::ParamOfInputPoint(int i) const {
  if (i < 0 || i >= int(m_inputIndex.size())) return -1.0;
  // For splines the knot number is itself the parameter. A closing point that repeated the first
  // gives 0, not the end parameter.
  const int k = m_inputIndex[size_t(i)];
  if (k < 0) return -1.0;
  return std::min(double(k), double(m_pieces));
}

CDPoint BezierPath::At(double t) const {
  if (m_pieces == 0) return CDPoint();
  int i = int(std::floor(t));
  // The end parameter belongs to the last piece: with 3 pieces, t = 3 gives piece 2 and u = 1.
  // Values outside the range stick to the ends.
  i = std::clamp(i, 0, m_pieces - 1);
  const double u = std::clamp(t - i, 0.0, 1.0);
  return EvalBezier(&m_cp[size_t(i * m_degree)], m_degree, u, nullptr);
}

CDPoint BezierPath::Deriv(double t) const {
  if (m_pieces == 0) return CDPoint();
  // At an inner knot the piece that starts there is used. The derivative is per unit of t, so its
  // length can jump between chords of different length even where the direction is continuous.
  int i = int(std::floor(t));
  i = std::clamp(i, 0, m_pieces - 1);
  const double u = std::clamp(t - i, 0.0, 1.0);
  CDPoint d;
  EvalBezier(&m_cp[size_t(i * m_degree)], m_degree, u, &d);
  return d;
}

void BezierPath::Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const {
  if (m_pieces == 0) return;
  if (!(tol > 0.0)) tol = 1e-9;
  const int deg = m_degree;
  // Points are appended to what out already holds; the start is written once here, and each piece
  // then adds only what follows its own start.
  out.push_back(m_cp[0]);
  if (params) params->push_back(0.0);
  // Wang's bound: a Bezier piece of degree n cut into N equal parameter
  // steps stays within n (n - 1) / 8 * max|second difference| / N^2 of its
  // chords, so N follows from the tolerance per piece: flat pieces get few
  // points, tight bends many.
  const double factor = deg * (deg - 1) / 8.0;
  for (int piece = 0; piece < m_pieces; ++piece) {
    const CDPoint* cp = &m_cp[size_t(piece * deg)];
    double m2 = 0.0;
    for (int i = 0; i + 2 <= deg; ++i) {
      const double dx = cp[i].x - 2.0 * cp[i + 1].x + cp[i + 2].x;
      const double dy = cp[i].y - 2.0 * cp[i + 1].y + cp[i + 2].y;
      m2 = std::max(m2, std::hypot(dx, dy));
    }
    const double need = std::sqrt(factor * m2 / tol);
    // For the piece (0,0), (1,2), (2,4), (3,4) m2 is 2, so a tolerance of 0.01 needs sqrt(0.75 * 2
    // / 0.01) = 12.2, hence 13 steps. The cap is applied before the conversion to int and takes
    // precedence over the tolerance.
    const int n = need < 1.0 ? 1 : int(std::min(std::ceil(need), 65536.0));
    out.reserve(out.size() + size_t(n));
    for (int k = 1; k < n; ++k) {
      const double u = double(k) / n;
      out.push_back(EvalBezier(cp, deg, u, nullptr));
      if (params) params->push_back(piece + u);
    }
    // The stored joint is used instead of an evaluated one, so neighbouring pieces meet without
    // rounding differences.
    out.push_back(cp[deg]);
    if (params) params->push_back(double(piece + 1));
  }
}

CVect BezierPath::Box() const {
  CVect box;
  box.SetEmptyBox();
  if (m_pieces == 0) return box;
  // Other degrees have no closed formula here, so the box is taken from a fine flattening whose
  // tolerance scales with the size of the control polygon.
  if (m_degree != 3) {
    CVect hull;
    hull.SetEmptyBox();
    for (const CDPoint& p : m_cp) hull.AddToBox(p);
    std::vector<CDPoint> pts;
    Flatten(1e-9 * std::max(1.0, std::hypot(hull.end.x - hull.start.x, hull.end.y - hull.start.y)), pts, nullptr);
    for (const CDPoint& p : pts) box.AddToBox(p);
    return box;
  }
  // Cubic pieces: ends plus the roots of the derivative per axis.
  for (int i = 0; i < m_pieces; ++i) {
    const CDPoint* c = &m_cp[size_t(i * 3)];
    box.AddToBox(c[0]);
    box.AddToBox(c[3]);
    for (int axis = 0; axis < 2; ++axis) {
      auto co = [&](int j) { return axis == 0 ? c[j].x : c[j].y; };
      // derivative / 3 = A u^2 + B u + C
      const double A = -co(0) + 3 * co(1) - 3 * co(2) + co(3);
      const double B = 2 * (co(0) - 2 * co(1) + co(2));
      const double C = co(1) - co(0);
      double roots[2];
      int nr = 0;
      // A vanishing leading term would make the quadratic formula divide by almost zero, so the
      // derivative is treated as linear; if B is zero too, there is no turning point to add.
      if (std::fabs(A) < 1e-14 * (std::fabs(B) + std::fabs(C) + 1e-300)) {
        if (B != 0.0) roots[nr++] = -C / B;
      } else {
        const double disc = B * B - 4 * A * C;
        if (disc >= 0.0) {
          const double s = std::sqrt(disc);
          roots[nr++] = (-B + s) / (2 * A);
          roots[nr++] = (-B - s) / (2 * A);
        }
      }
      // Only roots strictly inside count, as both ends are already in the box. For y values 0, 2,
      // 4, 4 the roots are -1 and 1, and the end supplies the maximum 4.
      for (int r = 0; r < nr; ++r)
        if (roots[r] > 0.0 && roots[r] < 1.0) box.AddToBox(EvalBezier(c, 3, roots[r], nullptr));
    }
  }
  return box;
}

void FlattenSpline(const CDPoint* pts, int n, int kind, double tol, std::vector<CDPoint>& out) {
  BezierPath(pts, n, kind).Flatten(tol, out, nullptr);
}

}  // namespace geom
