#include "interfaces/vuxsub2/strokes/spline.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"

IMPLEMENT_SERIAL(CSpline, CLine, 1)
IMPLEMENT_SERIAL(CClosedSpline, CSpline, 1)
IMPLEMENT_SERIAL(CBezeirCurve, CSpline, 1)
IMPLEMENT_SERIAL(CClosedBezeirCurve, CSpline, 1)

BOOL CSpline::bAbleSnap = TRUE;
BOOL CClosedSpline::bAbleSnap = TRUE;
BOOL CBezeirCurve::bAbleSnap = TRUE;
BOOL CClosedBezeirCurve::bAbleSnap = TRUE;
int CSpline::nLocusPoints = 5;

namespace {

CDPoint Lerp(const CDPoint& a, const CDPoint& b, double t) {
  return CDPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// Appends the cubic b0..b3 without its first point, subdividing until the
// inner control points lie within tol of the chord.
void FlattenCubic(const CDPoint& b0, const CDPoint& b1, const CDPoint& b2, const CDPoint& b3, double tol,
                  std::vector<CDPoint>& out, int depth) {
  double dx = b3.x - b0.x, dy = b3.y - b0.y;
  double len = std::hypot(dx, dy);
  double d1, d2;
  if (len > 1e-15) {
    d1 = std::fabs((b1.x - b0.x) * dy - (b1.y - b0.y) * dx) / len;
    d2 = std::fabs((b2.x - b0.x) * dy - (b2.y - b0.y) * dx) / len;
  } else {
    d1 = locus::Dist(b0, b1);
    d2 = locus::Dist(b0, b2);
  }
  // The curve stays within 3/4 of the control points' distance.
  if (depth >= 16 || 0.75 * std::max(d1, d2) <= tol) {
    out.push_back(b3);
    return;
  }
  CDPoint m01 = Lerp(b0, b1, 0.5), m12 = Lerp(b1, b2, 0.5), m23 = Lerp(b2, b3, 0.5);
  CDPoint m012 = Lerp(m01, m12, 0.5), m123 = Lerp(m12, m23, 0.5);
  CDPoint mid = Lerp(m012, m123, 0.5);
  FlattenCubic(b0, m01, m012, mid, tol, out, depth + 1);
  FlattenCubic(mid, m123, m23, b3, tol, out, depth + 1);
}

void Span(const CDPoint& b0, const CDPoint& b1, const CDPoint& b2, const CDPoint& b3, double tol, int minPieces,
          std::vector<CDPoint>& out) {
  // Split into minPieces equal parameter parts first, then adaptively.
  int n = std::max(1, minPieces);
  CDPoint c0 = b0, c1 = b1, c2 = b2, c3 = b3;
  for (int i = 0; i < n; ++i) {
    double t = 1.0 / double(n - i);
    if (i == n - 1) { FlattenCubic(c0, c1, c2, c3, tol, out, 0); break; }
    CDPoint m01 = Lerp(c0, c1, t), m12 = Lerp(c1, c2, t), m23 = Lerp(c2, c3, t);
    CDPoint m012 = Lerp(m01, m12, t), m123 = Lerp(m12, m23, t);
    CDPoint mid = Lerp(m012, m123, t);
    FlattenCubic(c0, m01, m012, mid, tol, out, 0);
    c0 = mid; c1 = m123; c2 = m23;
  }
}

}  // namespace

void CSpline::GetCurvePoints(std::vector<CDPoint>& out, double tol) const {
  const auto& p = Points();
  int type = GetSplineType();
  size_t n = p.size();
  if (n == 0) return;
  auto plain = [](const CDPoint& q) { return CDPoint(q.x, q.y); };
  out.push_back(plain(p[0]));
  if (n == 1) return;
  int minPieces = std::max(1, nLocusPoints);
  if (type == 2 || type == 3) {
    size_t i = 0;
    while (i + 3 < n) {
      Span(p[i], p[i + 1], p[i + 2], p[i + 3], tol, minPieces, out);
      i += 3;
    }
    size_t rest = n - 1 - i;
    if (rest == 1) {
      out.push_back(plain(p[i + 1]));
    } else if (rest == 2) {  // quadratic raised to a cubic
      CDPoint c1 = Lerp(p[i], p[i + 1], 2.0 / 3.0), c2 = Lerp(p[i + 2], p[i + 1], 2.0 / 3.0);
      Span(p[i], c1, c2, p[i + 2], tol, minPieces, out);
    }
    if (type == 3 && !(out.back() == out.front())) out.push_back(out.front());
    return;
  }
  // Catmull-Rom through the points.
  std::vector<CDPoint> q;
  for (const CDPoint& v : p) q.push_back(plain(v));
  bool closed = type == 1;
  if (closed && q.size() >= 2 && q.front() == q.back()) q.pop_back();
  size_t m = q.size();
  if (m < 2) {
    if (closed) out.push_back(out.front());
    return;
  }
  auto at = [&](long i) -> CDPoint {
    if (closed) return q[size_t(((i % long(m)) + long(m)) % long(m))];
    if (i < 0) return CDPoint(2 * q[0].x - q[1].x, 2 * q[0].y - q[1].y);
    if (i >= long(m)) return CDPoint(2 * q[m - 1].x - q[m - 2].x, 2 * q[m - 1].y - q[m - 2].y);
    return q[size_t(i)];
  };
  long spans = closed ? long(m) : long(m) - 1;
  for (long i = 0; i < spans; ++i) {
    CDPoint p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    CDPoint b1(p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0);
    CDPoint b2(p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0);
    Span(p1, b1, b2, p2, tol, minPieces, out);
  }
  if (closed) out.back() = out.front();
}

void CSpline::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  std::vector<CDPoint> q;
  GetCurvePoints(q);
  if (!q.empty()) out.push_back(std::move(q));
}

BOOL CSpline::IsPolygon() const {
  int t = GetSplineType();
  return ((t == 1 || t == 3) && GetSize() >= 3) ? TRUE : FALSE;
}

CLine* CSpline::GetEdgeLine() const {
  std::vector<CDPoint> q;
  GetCurvePoints(q);
  if (q.empty()) return nullptr;
  auto* l = new CLine(q);
  l->CopyBase(*this);
  return l;
}

CStrokeList* CSpline::TransformIntoLines() const {
  auto* list = new CStrokeList;
  if (CLine* l = GetEdgeLine()) list->AddTail(l);
  return list;
}

void CSpline::Draw(CDC* pDC, CViewInfo* pView, int) {
  if (!pDC || !pView) return;
  std::vector<std::vector<CDPoint>> l;
  GetLocus(l);
  if (IsFilled() && IsPolygon()) FillLocus(pDC, pView, l);
  for (const auto& q : l) DrawPolyline(pDC, pView, q);
  DrawVertexMarks(pDC, pView);
}
