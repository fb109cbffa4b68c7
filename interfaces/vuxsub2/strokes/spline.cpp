/*
 * Turns the four spline kinds into polylines, and builds parallels and sparse refits of them.
 * GetCurvePoints is the common source: GetLocus, the line conversions and, through GetLocus,
 * drawing take their points from it, with the kind supplied by the virtual GetSplineType. For a
 * parallel, MakeParaStroke flattens the curve densely, TrueParallel offsets that polyline, and
 * FitThrough looks for few points whose spline stays close enough, measured through SegmentGrid.
 * MakePara takes the same route to refill an existing spline. Strokes and lists returned by
 * pointer are new objects that pass to the caller.
 */
#include "interfaces/vuxsub2/strokes/spline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "interfaces/vuxsub2/base/geom_offset.h"
#include "interfaces/vuxsub2/base/geom_spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"

IMPLEMENT_SERIAL(CSpline, CLine, 1)
IMPLEMENT_SERIAL(CClosedSpline, CSpline, 1)
IMPLEMENT_SERIAL(CBezeirCurve, CSpline, 1)
IMPLEMENT_SERIAL(CClosedBezeirCurve, CSpline, 1)

BOOL CSpline::bAbleSnap = TRUE;
BOOL CClosedSpline::bAbleSnap = TRUE;
BOOL CBezeirCurve::bAbleSnap = TRUE;
BOOL CClosedBezeirCurve::bAbleSnap = TRUE;
// Shared by all spline kinds. Since lengths and bounds are measured on the flattened curve too,
// changing it affects them as well as the drawing.
int CSpline::nLocusPoints = 5;

// Appends to out without clearing it; a spline without points adds nothing.
void CSpline::GetCurvePoints(std::vector<CDPoint>& out, double tol) const {
  const auto& p = Points();
  if (p.empty()) return;
  const geom::BezierPath path(p.data(), int(p.size()), GetSplineType());
  std::vector<CDPoint> flat;
  std::vector<double> params;
  path.Flatten(tol, flat, &params);
  // Every piece in at least nLocusPoints chords: a piece flattened into
  // fewer is sampled in equal parameter steps instead.
  const int minPieces = std::max(1, nLocusPoints);
  out.reserve(out.size() + flat.size());
  out.push_back(flat[0]);
  size_t i = 1;
  for (int piece = 0; piece < path.PieceCount(); ++piece) {
    const size_t from = i;
    while (i < flat.size() && params[i] < double(piece + 1)) ++i;
    // The loop above stops at the first parameter that reaches piece + 1, so this step takes the
    // end point into the current piece and the next one starts after it.
    ++i;  // the piece's end point
    if (i - from >= size_t(minPieces)) {
      out.insert(out.end(), flat.begin() + long(from), flat.begin() + long(i));
      continue;
    }
    // With minPieces 5, a piece flattened into 2 chords is replaced by the points at piece + 0.2,
    // 0.4, 0.6 and 0.8, then its own end point, giving 5 chords.
    for (int k = 1; k < minPieces; ++k) out.push_back(path.At(piece + double(k) / minPieces));
    out.push_back(flat[i - 1]);
  }
}

void CSpline::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  std::vector<CDPoint> q;
  GetCurvePoints(q);
  if (!q.empty()) out.push_back(std::move(q));
}

// Only the closed kinds, 1 and 3, enclose an area, and only from three points on; Draw fills
// nothing else.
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

// Keeps the fill colour on the line, unlike the base class version, and gives an empty list when
// the spline has no points.
CStrokeList* CSpline::TransformIntoLines() const {
  auto* list = new CStrokeList;
  if (CLine* l = GetEdgeLine()) list->AddTail(l);
  return list;
}

void CSpline::Draw(CDC* pDC, CViewInfo* pView, int) {
  if (!pDC || !pView) return;
  std::vector<std::vector<CDPoint>> l;
  GetLocus(l);
  // The fill goes first so that the outline is drawn over it.
  if (IsFilled() && IsPolygon()) FillLocus(pDC, pView, l);
  for (const auto& q : l) DrawPolyline(pDC, pView, q);
  DrawVertexMarks(pDC, pView);
}

namespace {

// Nearest distances to a polyline, looked up through a grid of square cells.
class SegmentGrid {
 public:
  // Enters each segment in every cell its bounding box touches, so one segment may be listed
  // several times. The polyline is held by reference and must outlive the grid.
  SegmentGrid(const std::vector<CDPoint>& line, double cell) : m_line(line), m_cell(cell) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const CDPoint& a = line[i];
      const CDPoint& b = line[i + 1];
      for (long x = Cell(std::min(a.x, b.x)); x <= Cell(std::max(a.x, b.x)); ++x)
        for (long y = Cell(std::min(a.y, b.y)); y <= Cell(std::max(a.y, b.y)); ++y) m_cells[Key(x, y)].push_back(i);
    }
  }
  // Distance from p to the polyline, or `limit` when it is farther.
  double Distance(const CDPoint& p, double limit) const {
    double best = limit;
    // A segment within limit of p has its nearest point inside this square, so it is listed in one
    // of the cells visited. Meeting a segment twice does not change the minimum.
    for (long x = Cell(p.x - limit); x <= Cell(p.x + limit); ++x)
      for (long y = Cell(p.y - limit); y <= Cell(p.y + limit); ++y) {
        const auto it = m_cells.find(Key(x, y));
        if (it == m_cells.end()) continue;
        for (size_t i : it->second) best = std::min(best, SegmentDistance(m_line[i], m_line[i + 1], p));
      }
    return best;
  }

 private:
  long Cell(double v) const { return long(std::floor(v / m_cell)); }
  // The mask keeps a negative y out of the half that holds x: for cell (0, -1) the lower half is
  // 0xffffffff and the upper stays 0.
  static long long Key(long x, long y) { return (static_cast<long long>(x) << 32) ^ (static_cast<long long>(y) & 0xffffffffLL); }
  static double SegmentDistance(const CDPoint& a, const CDPoint& b, const CDPoint& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Clamping measures to an end point when the foot of the perpendicular falls outside: from
    // (0,0)-(10,0) to (13,4), t is 1.3, becomes 1, and the distance is 5. A segment of no length
    // uses t = 0 and avoids dividing by zero.
    const double t = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
  }

  const std::vector<CDPoint>& m_line;
  double m_cell;
  std::unordered_map<long long, std::vector<size_t>> m_cells;
};

// The flattening tolerance of the curve a parallel at distance d is made from.
double DenseTolerance(double d) { return std::max(1e-5 * std::fabs(d), 1e-7); }

}  // namespace

namespace {

// A spline (closed: CClosedSpline) through the points in their order, as
// few of them as `fits` accepts: every 2^k-th point, k falling to 0.
template <class Fits>
CSpline* FitThrough(const std::vector<CDPoint>& pts, bool closed, Fits fits) {
  // Needs at least one point; the callers check this. For n = 100 the step starts at 8, which
  // picks 13 points and, for an open curve, the last one as the 14th.
  const size_t n = pts.size();
  size_t step = 1;
  while (step * 16 <= n) step *= 2;
  for (;; step /= 2) {
    std::vector<CDPoint> pick;
    for (size_t i = 0; i < n; i += step) pick.push_back(pts[i]);
    // The stride may miss the last point, but an open curve must still end there.
    if (!closed && (pick.back().x != pts.back().x || pick.back().y != pts.back().y)) pick.push_back(pts.back());
    std::unique_ptr<CSpline> curve(closed ? new CClosedSpline(pick) : new CSpline(pick));
    // Step 1 is accepted without asking fits, since no denser choice is left; this also ends the
    // loop before step could become 0.
    if (step == 1 || (pick.size() >= 4 && fits(*curve))) return curve.release();
  }
}

}  // namespace

CSpline* CSpline::TrueParallel(const std::vector<CDPoint>& dense, bool closed, double d) {
  if (dense.size() < 2 || !std::isfinite(d) || d == 0.0) return nullptr;
  std::vector<CDPoint> par;
  if (closed ? !geom::OffsetRing(dense, d, par) : !geom::OffsetPolyline(dense, d, par)) return nullptr;
  if (closed && par.size() > 1) par.pop_back();  // the closing repeat
  if (par.size() < (closed ? 3u : 2u)) return nullptr;
  // For d = 10 the tolerance is 0.01, so points from 9.99 to 10.01 away pass. The search limit
  // below, 10.02, lies beyond that band, so a point farther off reads as 10.02 and fails.
  const double dist = std::fabs(d), tol = kParallelTolerance * dist;
  const SegmentGrid grid(dense, std::max(dist, 1e-6));
  return FitThrough(par, closed, [&](const CSpline& curve) {
    std::vector<CDPoint> q;
    curve.GetCurvePoints(q, tol / 10);
    for (const CDPoint& p : q)
      if (std::fabs(grid.Distance(p, dist + 2 * tol) - dist) > tol) return false;
    return true;
  });
}

CSpline* CSpline::ThroughPointsOn(const std::vector<CDPoint>& run, const std::vector<CDPoint>& curve, double tol) {
  // Written as a negation so that a NaN tolerance is refused too.
  if (run.size() < 2 || curve.size() < 2 || !(tol > 0.0)) return nullptr;
  const SegmentGrid grid(curve, std::max(tol * 100, 1e-6));
  return FitThrough(run, false, [&](const CSpline& fitted) {
    std::vector<CDPoint> q;
    fitted.GetCurvePoints(q, tol / 10);
    for (const CDPoint& p : q)
      if (grid.Distance(p, 2 * tol) > tol) return false;
    return true;
  });
}

namespace {

// The signed distance of a parallel of `curve` on the side of `side`
// (positive: left of the way the curve runs).
bool SideDistance(const CStroke* curve, const CDPoint* side, double dist, double& d) {
  d = dist;
  if (!side) return true;
  // GetOnlineNear works on the point it is given, so the caller's side point is copied first.
  CDPoint q = *side;
  int s = 0;
  if (!curve->GetOnlineNear(q, nullptr, nullptr, nullptr, nullptr, &s)) return false;
  // With a side point only the size of dist counts and the side gives the sign; a side value of 0
  // counts as positive.
  d = s < 0 ? -std::fabs(dist) : std::fabs(dist);
  return true;
}

}  // namespace

CStroke* CSpline::MakeParaStroke(const CDPoint* side, const CVect*, double dist) const {
  double d = 0.0;
  if (Points().size() < 2 || !SideDistance(this, side, dist, d)) return nullptr;
  const int kind = GetSplineType();
  const bool closed = kind == geom::kSplineClosed || kind == geom::kBezierClosed;
  std::vector<CDPoint> dense;
  GetCurvePoints(dense, DenseTolerance(d));
  // The parallel's ends lie along the normals at the curve's ends: a point
  // next to each end makes the end chords run as the tangents do.
  if (!closed && dense.size() >= 2) {
    const geom::BezierPath path(Points().ToVector(), kind);
    const double e = 1e-6 * (path.T1() - path.T0());
    // The offsets are tiny shares of the parameter range, so the extra points fall right beside
    // the ends, and inserting at these places keeps the polyline in order.
    dense.insert(dense.begin() + 1, path.At(path.T0() + e));
    dense.insert(dense.end() - 1, path.At(path.T1() - e));
  }
  if (closed && !dense.empty() && (dense.front().x != dense.back().x || dense.front().y != dense.back().y))
    dense.push_back(dense.front());
  CSpline* para = TrueParallel(dense, closed, d);
  if (para) para->CopyBase(*this);
  return para;
}

// Delegates to MakeParaStroke, the reverse of the base class, where MakeParaStroke calls MakePara.
// Both are overridden here; dropping only the MakeParaStroke override would make the two call each
// other without end.
BOOL CSpline::MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) {
  const auto* curve = dynamic_cast<const CSpline*>(base);
  if (!curve || curve->GetSplineType() != GetSplineType() || !std::isfinite(dist)) return FALSE;
  if (GetSplineType() != geom::kSplineOpen && GetSplineType() != geom::kSplineClosed) return FALSE;
  std::unique_ptr<CStroke> para(curve->MakeParaStroke(side, seg, dist));
  auto* made = dynamic_cast<CSpline*>(para.get());
  if (!made || made->GetSplineType() != GetSplineType()) return FALSE;
  // Reached only after success, so a failed call leaves this spline as it was, and base may be
  // this spline itself.
  Points() = made->Points();
  for (CDPoint& p : Points()) p.flag = 0;
  if (base != this) CopyBase(*base);
  return TRUE;
}
