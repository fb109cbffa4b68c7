/*
 * Holds an ellipse or elliptic arc as a centre, an axis angle, two half axes and two parametric
 * angles, and edits, draws, stores, cuts and offsets it. Those values define the figure; the four
 * defining points are a cache that SyncPoints rebuilds from them. Shape hands the values to the
 * geom routines and SetShape takes a result back. Edits change the values first and then sync,
 * while Cut and MakeParaStroke leave the ellipse alone and return new strokes.
 */
#include "interfaces/vuxsub2/strokes/ellipse.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geom_ellipse.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"

IMPLEMENT_SERIAL(CEllipse, CStroke, 1)

BOOL CEllipse::bAbleSnap = TRUE;
int CEllipse::nLocusPoints = 5;

using locus::kPi;

CEllipse::CEllipse() { SyncPoints(); }
CEllipse::CEllipse(const CDPoint& c, double angleO, int bArc, double s, double e, double rx, double ry)
    : m_dRx(rx), m_dRy(ry), m_ori(c.x, c.y), m_dAngleO(angleO), m_bArc(bArc ? 1 : 0), m_dStart(s), m_dEnd(e) {
  SyncPoints();
}

void CEllipse::SetAngleO(const CDPoint& p) {
  if (p.x != m_ori.x || p.y != m_ori.y) m_dAngleO = std::atan2(p.y - m_ori.y, p.x - m_ori.x);
}

double CEllipse::GetLongRadius() const { return std::max(std::fabs(m_dRx), std::fabs(m_dRy)); }
double CEllipse::GetShortRadius() const { return std::min(std::fabs(m_dRx), std::fabs(m_dRy)); }
// The major axis lies along the stored angle when |Rx| >= |Ry|, otherwise a quarter turn further.
// Rx 2, Ry 5 and angle 3π/4 give 5π/4, and taking off π leaves π/4.
double CEllipse::GetTilt() const {
  double t = std::fabs(m_dRx) >= std::fabs(m_dRy) ? m_dAngleO : m_dAngleO + kPi / 2;
  t = locus::Norm2Pi(t);
  if (t >= kPi - 1e-12) t -= kPi;  // an axis has no direction: [0, pi)
  return t;
}

geom::EllipseShape CEllipse::Shape() const {
  geom::EllipseShape e;
  e.centre = m_ori;
  e.a = m_dRx;
  e.b = m_dRy;
  e.angle = m_dAngleO;
  e.start = m_dStart;
  // A full ellipse ends one turn after its start, whatever m_dEnd holds.
  e.end = m_bArc ? m_dEnd : m_dStart + 2 * kPi;
  return e;
}

// Leaves m_bArc and the cached points untouched, so a caller must sync afterwards.
void CEllipse::SetShape(const geom::EllipseShape& e) {
  m_ori = CDPoint(e.centre.x, e.centre.y);
  m_dRx = e.a;
  m_dRy = e.b;
  m_dAngleO = e.angle;
  m_dStart = e.start;
  m_dEnd = e.end;
}

double CEllipse::PointToParam(const CDPoint& p) const { return geom::EllipseParamOfPoint(Shape(), p); }

CDPoint CEllipse::ParamToPoint(double t) const { return geom::EllipsePoint(Shape(), t); }

double CEllipse::GetSweep() const { return m_bArc ? geom::EllipseSweep(Shape()) : 2 * kPi; }

void CEllipse::SetQuarterEllipse(const CDPoint& a, const CDPoint& b) {
  geom::EllipseShape e;
  if (!geom::QuarterEllipse(a, b, &e)) return;  // no quarter between points on one axis line
  SetShape(e);
  m_bArc = 1;
  SyncPoints();
}

// Keeps the point flags across the rebuild, since Offset uses them to pick the points to move. The
// inline setters and direct writes to the half axes do not sync, so code that reads m_pts has to
// call this first.
void CEllipse::SyncPoints() {
  int f[4] = {m_pts[0].flag, m_pts[1].flag, m_pts[2].flag, m_pts[3].flag};
  m_pts[0] = m_ori;
  m_pts[1] = GetStartPoint();
  m_pts[2] = GetEndPoint();
  m_pts[3] = ParamToPoint(0.0);
  for (int i = 0; i < 4; ++i) m_pts[i].flag = f[i];
}

// A flag set through the returned pointer lasts, but coordinates written through it are lost at
// the next sync; SetPoint is the way to move a point.
CDPoint* CEllipse::GetDefPoint(int i) {
  if (i < 0 || i >= 4) return nullptr;
  SyncPoints();
  return &m_pts[i];
}

// Start and end are kept as parameters, so p need not lie on the curve. Point 3 turns the axis and
// sets Rx to its distance from the centre; Ry stays, and the arc's ends turn with the axis.
void CEllipse::SetPoint(int i, const CDPoint& p) {
  if (i == 0) m_ori = CDPoint(p.x, p.y);
  else if (i == 1) m_dStart = PointToParam(p);
  else if (i == 2) m_dEnd = PointToParam(p);
  else if (i == 3) { SetAngleO(p); m_dRx = Hypot(m_ori, p); }
  SyncPoints();
}

void CEllipse::Offset(const CDPoint& p, int bAll) {
  SyncPoints();
  // p is subtracted: (2, 0) lowers x by 2. A flagged centre carries the whole figure, and the
  // return keeps other flagged points from moving twice.
  if (bAll || m_pts[0].flag) { m_ori.x -= p.x; m_ori.y -= p.y; SyncPoints(); return; }
  for (int i = 1; i < 4; ++i)
    if (m_pts[i].flag) SetPoint(i, CDPoint(m_pts[i].x - p.x, m_pts[i].y - p.y));
}

void CEllipse::Rot(const CDPoint& c, double ang) {
  m_ori = Rotate(m_ori, c, ang);
  m_dAngleO += ang;
  SyncPoints();
}

void CEllipse::Mirror(const CDPoint& a, const CDPoint& b) {
  // Mirroring flips the orientation: keep the axis, negate the second axis
  // direction by turning the parameters around.
  m_ori = locus::MirrorPt(m_ori, a, b);
  double t = locus::LineAngle(a, b);
  m_dAngleO = 2 * t - m_dAngleO;
  // Parameter t lands at -t about the mirrored axis, so the ends are negated and swapped: 0 to π/2
  // becomes -π/2 to 0.
  double s = -m_dEnd, e = -m_dStart;
  m_dStart = s;
  m_dEnd = e;
  SyncPoints();
}

// The last two arguments below are the shift that keeps c fixed: with f.x 2 and c.x 10 it is -10,
// so x = 10 maps to 20 - 10 = 10.
void CEllipse::Magnify(const CDPoint& f, const CDPoint& c, int) {
  // The same point set, still counter-clockwise (a mirror swaps the ends).
  SetShape(geom::TransformEllipse(Shape(), f.x, 0.0, 0.0, f.y, c.x - c.x * f.x, c.y - c.y * f.y));
  SyncPoints();
}

void CEllipse::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  std::vector<CDPoint> q;
  locus::FlattenEllipse(m_ori, m_dRx, m_dRy, m_dAngleO, m_dStart, m_dStart + GetSweep(), LOCUS_TOLERANCE, q,
                        std::max(4, nLocusPoints * 4));
  // Rounding may leave the last point just off the first; the copy closes the outline exactly.
  if (!m_bArc && !q.empty()) q.back() = q.front();
  out.push_back(std::move(q));
}

void CEllipse::Draw(CDC* pDC, CViewInfo* pView, int) {
  if (!pDC || !pView) return;
  std::vector<std::vector<CDPoint>> l;
  GetLocus(l);
  if (IsFilled() && !m_bArc) FillLocus(pDC, pView, l);
  for (const auto& q : l) DrawPolyline(pDC, pView, q);
  DrawVertexMarks(pDC, pView);
}

// Layout after the common record: centre x, y, axis angle, first half axis,
// second half axis, start, end (doubles), arc flag (int32 0/1).
void CEllipse::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_ori.x << m_ori.y << m_dAngleO << m_dRx << m_dRy << m_dStart << m_dEnd << int32_t(m_bArc);
    return;
  }
  int32_t f;
  ReadPoint(ar, m_ori);
  for (double* v : {&m_dAngleO, &m_dRx, &m_dRy, &m_dStart, &m_dEnd}) ReadCoord(ar, *v);
  ar >> f;
  m_bArc = RepairRange(ar, f, 0, 1);
  // Flags are not stored, and the sync would carry old ones over.
  for (auto& p : m_pts) p.flag = 0;
  SyncPoints();
}

// Turns each point into a parameter offset from the start and makes one arc per gap. Returns null
// when nothing cuts, otherwise a new list of new arcs for the caller.
CStrokeList* CEllipse::Cut(const CDPArray& points) const {
  const double sweep = GetSweep();
  std::vector<double> cuts;  // parameter offsets from the start
  for (int i = 0; i < points.GetSize(); ++i) {
    const CDPoint* p = points.GetAt(i);
    const double t = PointToParam(*p);
    if (Hypot(ParamToPoint(t), *p) > kCutReach) continue;
    const double off = locus::Norm2Pi(t - m_dStart);
    // A cut at an arc's end would leave an empty piece; an offset beyond the sweep is off the arc.
    if (m_bArc && (off < 1e-9 || off > sweep - 1e-9)) continue;
    cuts.push_back(off);
  }
  if (cuts.empty()) return nullptr;
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double x, double y) { return y - x < 1e-9; }), cuts.end());
  auto* list = new CStrokeList;
  auto piece = [&](double a0, double a1) {
    auto* e = new CEllipse(m_ori, m_dAngleO, 1, m_dStart + a0, m_dStart + a1, m_dRx, m_dRy);
    e->CopyBase(*this);
    list->AddTail(e);
  };
  // Without ends, the last piece runs on to the first cut: offsets 1 and 4 give 1 to 4 and 4 to 1
  // + 2π.
  if (!m_bArc) {
    for (size_t i = 0; i < cuts.size(); ++i) piece(cuts[i], i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + 2 * kPi);
    return list;
  }
  double prev = 0.0;
  for (double c : cuts) {
    piece(prev, c);
    prev = c;
  }
  piece(prev, sweep);
  return list;
}

CStroke* CEllipse::MakeParaStroke(const CDPoint* side, const CVect*, double dist) const {
  if (!std::isfinite(dist) || dist == 0.0 || m_dRx == 0.0 || m_dRy == 0.0) return nullptr;
  bool inside = dist > 0.0;
  if (side) {
    const double c = std::cos(m_dAngleO), s = std::sin(m_dAngleO);
    const double dx = side->x - m_ori.x, dy = side->y - m_ori.y;
    // Measured in half axes along the ellipse's own frame, the curve is the unit circle, so a sum
    // of squares below 1 means inside.
    const double u = (dx * c + dy * s) / m_dRx, v = (-dx * s + dy * c) / m_dRy;
    inside = std::isfinite(u) && std::isfinite(v) && u * u + v * v < 1.0;
  }
  // The points run counter-clockwise unless one half axis is negative;
  // the inside is left of a counter-clockwise run.
  const bool ccw = (m_dRx > 0.0) == (m_dRy > 0.0);
  // Positive d lies left of the run, so going inside a clockwise ellipse needs a negative d.
  const double d = (inside == ccw) ? std::fabs(dist) : -std::fabs(dist);
  std::vector<CDPoint> dense;
  const geom::EllipseShape shape = Shape();
  geom::FlattenEllipse(shape, std::max(1e-5 * std::fabs(d), 1e-7), dense);
  const bool closed = !m_bArc;
  // The parallel's ends lie along the normals at the arc's ends: a point
  // next to each end makes the end chords run as the tangents do.
  if (!closed && dense.size() >= 2) {
    const double sweep = geom::EllipseSweep(shape), e = 1e-6 * sweep;
    dense.insert(dense.begin() + 1, geom::EllipsePoint(shape, shape.start + e));
    dense.insert(dense.end() - 1, geom::EllipsePoint(shape, shape.start + sweep - e));
  }
  if (closed && !dense.empty() && (dense.front().x != dense.back().x || dense.front().y != dense.back().y))
    dense.push_back(dense.front());
  CSpline* para = CSpline::TrueParallel(dense, closed, d);
  if (para) para->CopyBase(*this);
  return para;
}

BOOL CEllipse::MakePara(const CStroke* base, const CDPoint* side, const CVect*, double dist) {
  if (!base || base->GetStrokeType() != STROKE_ELLIPSE || !std::isfinite(dist)) return FALSE;
  const auto* e = static_cast<const CEllipse*>(base);
  double d = dist;  // positive: left of the counter-clockwise ellipse, inside
  if (side) {
    const double c = std::cos(e->m_dAngleO), s = std::sin(e->m_dAngleO);
    const double dx = side->x - e->m_ori.x, dy = side->y - e->m_ori.y;
    const double u = (dx * c + dy * s) / e->m_dRx, v = (-dx * s + dy * c) / e->m_dRy;
    // For a flat ellipse the divisions above are not finite, and the side then counts as outside.
    const bool inside = std::isfinite(u) && std::isfinite(v) && u * u + v * v < 1.0;
    d = inside ? std::fabs(dist) : -std::fabs(dist);
  }
  // Half axes 5 and 3 with d = 1 give 4 and 2; with d = 3 the shorter one reaches 0 and the call
  // fails before this object changes.
  const double rx = std::fabs(e->m_dRx) - d, ry = std::fabs(e->m_dRy) - d;
  // Reaching or passing the centre: no parallel.
  if (!(rx > 0.0) || !(ry > 0.0)) return FALSE;
  const double sx = e->m_dRx < 0 ? -1.0 : 1.0, sy = e->m_dRy < 0 ? -1.0 : 1.0;
  // Sizes and signs are worked out before this copy, so base may be this very ellipse. Restoring
  // the signs keeps the direction of the run.
  if (e != this) *this = *e;
  m_dRx = sx * rx;
  m_dRy = sy * ry;
  SyncPoints();
  return TRUE;
}
