// Shape queries of CStroke that hand out segments and point arrays.
#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_offset.h"
#include "interfaces/vuxsub2/strokes/crossings.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"

CVect CStroke::GetMinMax() const {
  CDPoint lo, hi;
  if (!GetMinMax(lo, hi)) return CVect();
  return CVect(lo, hi);
}

BOOL CStroke::GetOnlineNear(CDPoint& p, int* pSegIndex, double* pDist, BOOL* pStraight, CVect* pSeg,
                            int* pSide) const {
  locus::Polys l;
  GetLocus(l);
  locus::Nearest n = locus::NearestOn(l, p);
  if (!n.found) return FALSE;
  bool straight = GetStrokeType() == STROKE_LINE;
  p.x = n.point.x;
  p.y = n.point.y;
  if (pSegIndex) *pSegIndex = straight ? n.seg : 0;
  if (pDist) *pDist = n.dist;
  if (pStraight) *pStraight = straight ? TRUE : FALSE;
  if (pSeg && straight) *pSeg = CVect(CDPoint(n.a.x, n.a.y), CDPoint(n.b.x, n.b.y));
  if (pSide) *pSide = n.side;
  return TRUE;
}

CVect* CStroke::SectionPicup(const CDPoint& p) const {
  CDPoint q = p;
  BOOL straight = FALSE;
  CVect seg;
  if (!GetOnlineNear(q, nullptr, nullptr, &straight, &seg) || !straight) return nullptr;
  if (seg.GetLength() <= 0.0) return nullptr;
  return new CVect(seg);
}

CDPArray* CStroke::MakeCrossPointArray(const CStroke* other) const {
  if (!other) return nullptr;
  // Lines, circles and arcs, and ellipses against lines meet exactly where
  // their shapes do, so that the pieces of a cut end on both strokes.
  std::vector<CDPoint> exact;
  if (strokecross::Exact(this, other, exact)) {
    auto* arr = new CDPArray;
    for (const CDPoint& q : exact) arr->Add(q);
    return arr;
  }
  locus::Polys a, b;
  GetLocus(a);
  other->GetLocus(b);
  if (a.empty() || b.empty()) return nullptr;
  std::vector<CDPoint> pts;
  locus::Crossings(a, b, pts);
  auto* arr = new CDPArray;
  for (const CDPoint& q : pts) arr->Add(q);
  return arr;
}

// Default cut: the locus cut into polylines at the given points (points
// farther than 1e-6 mm from the locus are ignored).
CStrokeList* CStroke::Cut(const CDPArray& points) const {
  locus::Polys l;
  GetLocus(l);
  if (l.empty()) return nullptr;
  struct CutAt { int part, seg; double t; CDPoint p; };
  std::vector<CutAt> cuts;
  for (int i = 0; i < points.GetSize(); ++i) {
    const CDPoint* q = points.GetAt(i);
    locus::Nearest n = locus::NearestOn(l, *q);
    if (!n.found || n.dist > 1e-6) continue;
    cuts.push_back({n.part, n.seg, n.t, n.point});
  }
  if (cuts.empty()) return nullptr;
  auto* list = new CStrokeList;
  for (int k = 0; k < int(l.size()); ++k) {
    const auto& q = l[size_t(k)];
    std::vector<CutAt> mine;
    for (const auto& c : cuts) if (c.part == k) mine.push_back(c);
    std::sort(mine.begin(), mine.end(), [](const CutAt& x, const CutAt& y) {
      return x.seg != y.seg ? x.seg < y.seg : x.t < y.t;
    });
    bool closed = q.size() > 3 && q.front() == q.back();
    std::vector<std::vector<CDPoint>> pieces(1);
    size_t ci = 0;
    for (size_t i = 0; i < q.size(); ++i) {
      pieces.back().push_back(q[i]);
      while (ci < mine.size() && mine[ci].seg == int(i) && i + 1 < q.size()) {
        CDPoint c = mine[ci].p;
        if (!(pieces.back().back() == c)) pieces.back().push_back(c);
        pieces.emplace_back();
        pieces.back().push_back(c);
        ++ci;
      }
    }
    if (closed && pieces.size() > 1) {
      // The first and the last piece meet at the start point: join them.
      auto last = pieces.back();
      pieces.pop_back();
      last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
      pieces.front() = std::move(last);
    }
    for (auto& pc : pieces) {
      if (pc.size() < 2 || locus::Length(pc) <= 1e-9) continue;
      auto* line = new CLine(pc);
      line->CopyBase(*this);
      list->AddTail(line);
    }
  }
  return list;
}

CStrokeList* CLine::Cut(const CDPArray& points) const { return CStroke::Cut(points); }

CLine* CLine::CreateHari(double w) const {
  std::vector<CDPoint> ring;
  if (!geom::BeamOutline(std::vector<CDPoint>(m_pts.begin(), m_pts.end()), w, ring)) return nullptr;
  auto* beam = new CLine(ring);
  beam->CopyBase(*this);
  beam->SetFillColor(STROKE_NOFILL);
  return beam;
}

BOOL ConnectPara(double d, const CLine* source, CLine* target) {
  if (!source || !target) return FALSE;
  const CPointVec& src = source->Points();
  std::vector<CDPoint> out;
  if (!geom::OffsetPolyline(std::vector<CDPoint>(src.begin(), src.end()), d, out)) return FALSE;
  target->RemoveAll();
  for (const CDPoint& p : out) target->AddPt(p);
  return TRUE;
}

CVect* CLine::SectionPicup(const CDPoint& p) const { return CStroke::SectionPicup(p); }

// Parallel of a polyline at `dist`: the whole base line is offset (GEOS's
// offset curve, mitred corners; a closed line as its grown or shrunk
// outline).  With a side point the side is the one the point lies on, seen
// from `seg` (the picked segment) when given, else from the nearest part of
// the base; without one the sign of `dist` chooses (left positive).  A base
// that is no line offsets `seg` alone.  FALSE when there is no parallel (a
// closed line shrunk to nothing).
BOOL CLine::MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) {
  std::vector<CDPoint> src;
  if (base && base->GetStrokeType() == STROKE_LINE) {
    src = static_cast<const CLine*>(base)->Points();
  } else if (seg) {
    src = {seg->start, seg->end};
  } else {
    return FALSE;
  }
  if (src.size() < 2 || !std::isfinite(dist)) return FALSE;
  double d = dist;
  if (side) {
    int s = 0;
    if (seg && seg->GetLength() > 0.0) {
      const double cross = seg->GetDx() * (side->y - seg->start.y) - seg->GetDy() * (side->x - seg->start.x);
      s = cross < 0 ? -1 : 1;
    } else {
      locus::Nearest n = locus::NearestOn({src}, *side);
      s = (n.found && n.side < 0) ? -1 : 1;
    }
    d = s * std::fabs(dist);
  }
  std::vector<CDPoint> out;
  if (d == 0.0) {
    out = src;
  } else if (src.size() == 2) {
    // One segment: moved along its normal (no need for GEOS).
    const double len = std::hypot(src[1].x - src[0].x, src[1].y - src[0].y);
    if (!(len > 0.0)) return FALSE;
    const double nx = -(src[1].y - src[0].y) / len * d, ny = (src[1].x - src[0].x) / len * d;
    out = {CDPoint(src[0].x + nx, src[0].y + ny), CDPoint(src[1].x + nx, src[1].y + ny)};
  } else {
    const bool closed = src.size() >= 4 && src.front().x == src.back().x && src.front().y == src.back().y;
    if (!(closed ? geom::OffsetRing(src, d, out) : geom::OffsetPolyline(src, d, out))) return FALSE;
  }
  for (CDPoint& p : out) p.flag = 0;
  m_pts = std::move(out);
  if (base && base != this) CopyBase(*base);
  return TRUE;
}

BOOL IsStrokeCross(const CStroke* a, const CStroke* b, double tolerance, int mode) {
  if (!a || !b) return FALSE;
  std::vector<std::vector<CDPoint>> la, lb;
  a->GetLocus(la);
  b->GetLocus(lb);
  for (const auto& pa : la)
    for (const auto& pb : lb)
      if (pa.size() >= 2 && pb.size() >= 2 &&
          IsPolylineCross(pa.data(), int(pa.size()), pb.data(), int(pb.size()), tolerance, mode))
        return TRUE;
  return FALSE;
}
