/*
 * Circular strokes, either a closed circle or a counter-clockwise arc, are held as a centre, a
 * radius, two angles and a kind. Four points (centre, start, end, middle) are derived from these
 * and also carry the flags that say which points an Offset moves. Edits to the centre, radius or
 * angles must end in Calc3Points, or the points go stale. Edits that drag a point of an arc go the
 * other way, through P3toArc, which refits the shape to three points. Queries, cutting and drawing
 * work from the centre, radius and angles.
 */
#include "interfaces/vuxsub2/strokes/arc.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/geom_arc.h"
#include "interfaces/vuxsub2/base/geom_ellipse.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CArc, CStroke, 1)

BOOL CArc::bAbleSnap = TRUE;

using locus::kPi;

CArc::CArc() { Calc3Points(); }
CArc::CArc(const CDPoint& c, double r, int kind, double s, double e)
    : m_ori(c.x, c.y), m_dRad(std::fabs(r)), m_nKind(kind ? ARC : CIRCLE), m_dStart(s), m_dEnd(e) {
  Calc3Points();
}

// A circle sweeps a full turn whatever its stored angles are, so length, middle point and
// flattening need no case of their own for it.
double CArc::GetSweep() const { return IsCircle() ? 2 * kPi : geom::ArcSweep(m_dStart, m_dEnd); }

BOOL CArc::IsOnArcAngle(double a) const {
  return (IsCircle() || geom::AngleInArc(a, m_dStart, m_dEnd)) ? TRUE : FALSE;
}

// Assigning a point replaces its flag too, so the flags are saved first and put back last. An arc
// from 0 to 90 degrees gets its middle at 45; a circle starting at 0 has start and end together
// and its middle opposite, at 180.
void CArc::Calc3Points() {
  auto at = [&](double a) { return geom::ArcPoint(m_ori, m_dRad, a); };
  int f[4] = {m_pts[0].flag, m_pts[1].flag, m_pts[2].flag, m_pts[3].flag};
  m_pts[0] = m_ori;
  m_pts[1] = at(m_dStart);
  m_pts[2] = IsCircle() ? at(m_dStart) : at(m_dEnd);
  m_pts[3] = at(m_dStart + GetSweep() / 2);
  for (int i = 0; i < 4; ++i) m_pts[i].flag = f[i];
}

CDPoint CArc::GetStartPoint() const { return m_pts[1]; }
CDPoint CArc::GetEndPoint() const { return m_pts[2]; }
CDPoint CArc::GetMidPoint() const { return m_pts[3]; }
double CArc::GetLength() const { return m_dRad * GetSweep(); }

// Returns 0 and leaves the stroke untouched when no arc fits the points. Success always sets the
// kind to ARC, so callers that must keep a circle handle it before coming here.
int CArc::P3toArc(const CDPoint& s, const CDPoint& m, const CDPoint& e) {
  CDPoint c;
  double r, sa, ea;
  if (!geom::ArcFrom3Points(s, m, e, &c, &r, &sa, &ea)) return 0;
  m_ori = CDPoint(c.x, c.y);
  m_dRad = r;
  m_dStart = sa;
  m_dEnd = ea;
  m_nKind = ARC;
  Calc3Points();
  return 1;
}

// Direction of a common tangent of two circles. The signs a and b say on which side of each centre
// it touches: equal signs give an outer tangent, opposite signs one crossing between the circles.
// Radii 3 and 1 with centres 4 apart along x and a = b = 1 give k = 0.5, a normal at 60 degrees
// and a slope of -30; with b = -1, k is 1 and the result is 0.
int CArc::mKatamuki(const CArc* o, int a, int b, double* slope) const {
  if (!o) return 0;
  double dx = o->m_ori.x - m_ori.x, dy = o->m_ori.y - m_ori.y;
  double dd = std::hypot(dx, dy);
  double r1 = m_dRad * a, r2 = o->m_dRad * b;
  if (dd <= 0.0) return 0;
  const double k = (r1 - r2) / dd;
  // |k| = 1: the circles touch and the tangent meets both at the one point
  // where they touch (a line of no length); beyond: no such tangent.
  if (std::fabs(k) >= 1.0 - 1e-9) return 0;
  // Tangent direction: the normal n satisfies n·(c2-c1) = r1 - r2.
  double base = std::atan2(dy, dx);
  // acos yields one of two mirrored normals; negating both a and b reaches the other tangent.
  double ang = base + std::acos(k);  // normal angle
  if (slope) *slope = ang - kPi / 2;
  return 1;
}

// Touching point for a slope from mKatamuki: the quarter turn taken off there is added back to get
// the normal. A negative side picks the opposite point, matching a sign of -1 there.
CDPoint CArc::Setten(double slope, int side, const CArc*) const {
  double n = slope + kPi / 2;
  double r = m_dRad * (side < 0 ? -1 : 1);
  return CDPoint(m_ori.x + r * std::cos(n), m_ori.y + r * std::sin(n));
}

void CArc::SetPoint(int i, const CDPoint& p) {
  if (i == 0) { SetOri(p); return; }
  CDPoint s = m_pts[1], e = m_pts[2], m = m_pts[3];
  if (i == 1) s = p; else if (i == 2) e = p; else if (i == 3) m = p; else return;
  // For a circle any of the three rim points just sets the radius, the centre staying put.
  if (IsCircle()) { m_dRad = Hypot(m_ori, p); Calc3Points(); return; }
  P3toArc(s, m, e);
}

// The shift is subtracted, so p = (2, 0) moves the stroke by -2 in x. A flagged centre, or all
// three rim points flagged, moves it whole; otherwise only flagged points move and the shape is
// refitted.
void CArc::Offset(const CDPoint& p, int bAll) {
  bool all = bAll || m_pts[0].flag || (m_pts[1].flag && m_pts[2].flag && m_pts[3].flag);
  if (all) { m_ori.x -= p.x; m_ori.y -= p.y; Calc3Points(); return; }
  if (!(m_pts[1].flag || m_pts[2].flag || m_pts[3].flag)) return;
  CDPoint q[4];
  for (int i = 1; i < 4; ++i) {
    q[i] = m_pts[i];
    if (q[i].flag) { q[i].x -= p.x; q[i].y -= p.y; }
  }
  if (IsCircle()) {
    for (int i = 1; i < 4; ++i)
      if (m_pts[i].flag) { m_dRad = Hypot(m_ori, q[i]); break; }
    Calc3Points();
    return;
  }
  // The middle point is stored last but passed second.
  P3toArc(q[1], q[3], q[2]);
}

// Angles are not brought back into one turn, so code reading them must accept values outside 0 to
// 2 pi.
void CArc::Rot(const CDPoint& c, double ang) {
  m_ori = Rotate(m_ori, c, ang);
  m_dStart += ang;
  m_dEnd += ang;
  Calc3Points();
}

// Reflection sends angle a to 2t - a and reverses the direction of travel, so start and end swap
// to keep the arc counter-clockwise. Mirrored in the x axis, 0 to 90 degrees becomes -90 to 0.
void CArc::Mirror(const CDPoint& a, const CDPoint& b) {
  m_ori = locus::MirrorPt(m_ori, a, b);
  double t = locus::LineAngle(a, b);
  double s = 2 * t - m_dEnd, e = 2 * t - m_dStart;
  m_dStart = s;
  m_dEnd = e;
  Calc3Points();
}

void CArc::Magnify(const CDPoint& f, const CDPoint& c, int) {
  // Even scaling only (CopyMagnify turns uneven scaling into an ellipse).
  m_ori = CDPoint(c.x + (m_ori.x - c.x) * f.x, c.y + (m_ori.y - c.y) * f.y);
  m_dRad *= std::fabs(f.x);
  // Each negative factor is a reflection and swaps the ends. With both negative, 0 to 90 degrees
  // becomes 90 to 180, then -180 to -90, which is a half turn.
  if (f.x < 0) { double s = kPi - m_dEnd, e = kPi - m_dStart; m_dStart = s; m_dEnd = e; }
  if (f.y < 0) { double s = -m_dEnd, e = -m_dStart; m_dStart = s; m_dEnd = e; }
  Calc3Points();
}

CStroke* CArc::CopyMagnify(const CDPoint& f, const CDPoint& c, int bText) const {
  // Only magnitudes are compared, so factors 2 and -2 still give an arc; Magnify relies on this,
  // as it scales the radius by f.x alone.
  if (std::fabs(std::fabs(f.x) - std::fabs(f.y)) <= 1e-12 * std::max(std::fabs(f.x), 1.0)) {
    CStroke* s = Copy(CDPoint());
    s->Magnify(f, c, bText);
    return s;
  }
  // Uneven: the image is an ellipse.
  const geom::EllipseShape img = geom::TransformEllipse(
      geom::EllipseFromArc(m_ori, m_dRad, m_dStart, IsCircle() ? m_dStart + 2 * kPi : m_dEnd), f.x, 0.0, 0.0, f.y,
      c.x - c.x * f.x, c.y - c.y * f.y);
  auto* e = new CEllipse(img.centre, img.angle, IsCircle() ? 0 : 1, img.start, img.end, img.a, img.b);
  e->CopyBase(*this);
  return e;
}

// The last point of a circle is overwritten with the first so that rounding leaves no gap.
void CArc::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  std::vector<CDPoint> q;
  locus::FlattenEllipse(m_ori, m_dRad, m_dRad, 0.0, m_dStart, m_dStart + GetSweep(), LOCUS_TOLERANCE, q, 8);
  if (IsCircle() && !q.empty()) q.back() = q.front();
  out.push_back(std::move(q));
}

BOOL CArc::GetMinMax(CDPoint& lo, CDPoint& hi) const {
  const CVect box = IsCircle() ? geom::ArcBox(m_ori, m_dRad, 0.0, 2 * kPi) : geom::ArcBox(m_ori, m_dRad, m_dStart, m_dEnd);
  lo = CDPoint(box.start.x, box.start.y);
  hi = CDPoint(box.end.x, box.end.y);
  return TRUE;
}

// p is both the query point and the result, so distance and side are worked out before it is
// overwritten. Side is 1 inside the circle, which is left of a counter-clockwise arc, -1 outside
// and 0 on it.
BOOL CArc::GetOnlineNear(CDPoint& p, int* pSegIndex, double* pDist, BOOL* pStraight, CVect*, int* pSide) const {
  const double d = Hypot(m_ori, p);
  const CDPoint q = IsCircle() ? geom::NearestOnArc(m_ori, m_dRad, m_dStart, m_dStart + 2 * kPi, p)
                               : geom::NearestOnArc(m_ori, m_dRad, m_dStart, m_dEnd, p);
  if (pSegIndex) *pSegIndex = 0;
  if (pDist) *pDist = Hypot(q, p);
  if (pStraight) *pStraight = FALSE;
  if (pSide) *pSide = d > m_dRad + 1e-12 ? -1 : (d < m_dRad - 1e-12 ? 1 : 0);
  p.x = q.x;
  p.y = q.y;
  return TRUE;
}

BOOL CArc::MakePara(const CStroke* base, const CDPoint* side, const CVect*, double dist) {
  if (!base || base->GetStrokeType() != STROKE_ARC) return FALSE;
  const auto* a = static_cast<const CArc*>(base);
  double r = a->m_dRad;
  // With a side point only the size of dist counts: radius 5 and dist 2 give 3 for a point inside,
  // 7 otherwise. Without one the sign decides, so -2 gives 7.
  if (side) {
    double ds = Hypot(a->m_ori, *side);
    r = ds < r ? r - std::fabs(dist) : r + std::fabs(dist);
  } else {
    r -= dist;  // positive = left of the counter-clockwise arc = inward
  }
  // Checked before anything is copied, so a failed call leaves this stroke as it was.
  if (r <= 0.0) return FALSE;
  if (a != this) { *this = *a; }
  m_dRad = r;
  Calc3Points();
  return TRUE;
}

// Returns a new list of arcs, or null when no point cuts; this stroke is not changed. Cuts are
// kept as offsets from the start so that sorting follows the arc across the zero angle: on an arc
// from 350 to 20 degrees, a cut at 5 has offset 15 and gives pieces 0 to 15 and 15 to 30.
CStrokeList* CArc::Cut(const CDPArray& points) const {
  std::vector<double> cuts;  // offsets from the start angle
  for (int i = 0; i < points.GetSize(); ++i) {
    const CDPoint* p = points.GetAt(i);
    double d = Hypot(*p, m_ori);
    if (std::fabs(d - m_dRad) > kCutReach) continue;
    double a = std::atan2(p->y - m_ori.y, p->x - m_ori.x);
    if (!IsOnArcAngle(a)) continue;
    double off = locus::Norm2Pi(a - m_dStart);
    // A cut at an arc's own end would leave a piece of no length; a circle has no ends, so every
    // offset counts.
    if (!IsCircle() && (off < 1e-9 || off > GetSweep() - 1e-9)) continue;
    cuts.push_back(off);
  }
  if (cuts.empty()) return nullptr;
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double x, double y) { return y - x < 1e-9; }), cuts.end());
  auto* list = new CStrokeList;
  auto piece = [&](double a0, double a1) {
    auto* c = new CArc(m_ori, m_dRad, ARC, m_dStart + a0, m_dStart + a1);
    c->CopyBase(*this);
    list->AddTail(c);
  };
  // n cuts split a circle into n pieces, the last running past the start angle back to the first
  // cut, but an arc into n + 1.
  if (IsCircle()) {
    if (cuts.size() == 1) { piece(cuts[0], cuts[0] + 2 * kPi); return list; }
    for (size_t i = 0; i < cuts.size(); ++i)
      piece(cuts[i], i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + 2 * kPi);
    return list;
  }
  double prev = 0.0;
  for (double c : cuts) { piece(prev, c); prev = c; }
  piece(prev, GetSweep());
  return list;
}

void CArc::Draw(CDC* pDC, CViewInfo* pView, int) {
  if (!pDC || !pView) return;
  // Flattened to the zoom: chords within a tenth of a pixel, but never
  // finer than the locus of the shape queries.
  const double perMM = pView->PapToViewLength(1.0);
  const double tol = perMM > 0.0 ? std::max(LOCUS_TOLERANCE, 0.1 / perMM) : LOCUS_TOLERANCE;
  std::vector<std::vector<CDPoint>> l(1);
  locus::FlattenEllipse(m_ori, m_dRad, m_dRad, 0.0, m_dStart, m_dStart + GetSweep(), tol, l[0], 8);
  if (IsCircle() && !l[0].empty()) l[0].back() = l[0].front();
  // Filled before the outline is drawn, so the outline stays on top.
  if (IsFilled() && IsCircle()) FillLocus(pDC, pView, l);
  for (const auto& q : l) DrawPolyline(pDC, pView, q);
  DrawVertexMarks(pDC, pView);
}

// Layout after the common record: centre x, y, radius, start angle, end
// angle (doubles), kind (int32: 0 circle, 1 arc).
void CArc::Serialize(CArchive& ar) {
  // The common record comes first both ways, and the reads below must keep the order of the
  // writes.
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_ori.x << m_ori.y << m_dRad << m_dStart << m_dEnd << int32_t(m_nKind);
    return;
  }
  int32_t k;
  ReadPoint(ar, m_ori);
  ReadCoord(ar, m_dRad);
  ReadCoord(ar, m_dStart);
  ReadCoord(ar, m_dEnd);
  ar >> k;
  if ((k != CIRCLE && k != ARC) || m_dRad < 0)
    CArchive::Throw(CArchiveException::badData, "arc: bad kind or radius");
  m_nKind = k;
  // Calc3Points preserves flags, so any left from before the load are cleared first.
  for (auto& p : m_pts) p.flag = 0;
  Calc3Points();
}
