#include "interfaces/vuxsub2/strokes/spline.h"

#include <algorithm>
#include <cmath>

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
int CSpline::nLocusPoints = 5;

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
    ++i;  // the piece's end point
    if (i - from >= size_t(minPieces)) {
      out.insert(out.end(), flat.begin() + long(from), flat.begin() + long(i));
      continue;
    }
    for (int k = 1; k < minPieces; ++k) out.push_back(path.At(piece + double(k) / minPieces));
    out.push_back(flat[i - 1]);
  }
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

BOOL CSpline::MakePara(const CStroke* base, const CDPoint* side, const CVect*, double dist) {
  const auto* curve = dynamic_cast<const CSpline*>(base);
  if (!curve || curve->GetSplineType() != GetSplineType() || !std::isfinite(dist)) return FALSE;
  const std::vector<CDPoint> src = curve->Points();
  if (src.size() < 2) return FALSE;
  double d = dist;
  if (side) {
    CDPoint q = *side;
    int s = 0;
    if (!curve->GetOnlineNear(q, nullptr, nullptr, nullptr, nullptr, &s)) return FALSE;
    d = s < 0 ? -std::fabs(dist) : std::fabs(dist);
  }
  std::vector<CDPoint> out;
  const int kind = GetSplineType();
  if (kind == geom::kBezierOpen || kind == geom::kBezierClosed) {
    out = geom::MitreOffsetPoints(src, d);
  } else {
    const geom::BezierPath path(src, kind);
    out.reserve(src.size());
    for (int i = 0; i < int(src.size()); ++i) {
      const double t = path.ParamOfInputPoint(i);
      CDPoint tangent = t >= 0 ? path.Deriv(t) : CDPoint(0, 0);
      const double len = std::hypot(tangent.x, tangent.y);
      if (!(len > 0.0)) {
        out.push_back(src[size_t(i)]);
        continue;
      }
      out.emplace_back(src[size_t(i)].x - tangent.y / len * d, src[size_t(i)].y + tangent.x / len * d);
    }
  }
  Points() = std::move(out);
  for (CDPoint& p : Points()) p.flag = 0;
  if (base != this) CopyBase(*base);
  return TRUE;
}
