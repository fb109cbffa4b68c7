#include "interfaces/vuxsub2/strokes/ellipse.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/strokes/locus.h"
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
double CEllipse::GetTilt() const {
  double t = std::fabs(m_dRx) >= std::fabs(m_dRy) ? m_dAngleO : m_dAngleO + kPi / 2;
  t = locus::Norm2Pi(t);
  if (t >= kPi - 1e-12) t -= kPi;  // an axis has no direction: [0, pi)
  return t;
}

double CEllipse::PointToParam(const CDPoint& p) const {
  double dx = p.x - m_ori.x, dy = p.y - m_ori.y;
  double c = std::cos(m_dAngleO), s = std::sin(m_dAngleO);
  double u = dx * c + dy * s, v = -dx * s + dy * c;
  double rx = m_dRx == 0.0 ? 1.0 : m_dRx, ry = m_dRy == 0.0 ? 1.0 : m_dRy;
  return std::atan2(v / ry, u / rx);
}

CDPoint CEllipse::ParamToPoint(double t) const {
  double x = m_dRx * std::cos(t), y = m_dRy * std::sin(t);
  double c = std::cos(m_dAngleO), s = std::sin(m_dAngleO);
  return CDPoint(m_ori.x + x * c - y * s, m_ori.y + x * s + y * c);
}

double CEllipse::GetSweep() const {
  if (!m_bArc) return 2 * kPi;
  double s = locus::Norm2Pi(m_dEnd - m_dStart);
  return s <= 0.0 ? 2 * kPi : s;
}

void CEllipse::SetQuarterEllipse(const CDPoint& a, const CDPoint& b) {
  m_ori = CDPoint(b.x, a.y);
  m_dAngleO = 0.0;
  m_dRx = std::fabs(a.x - b.x);
  m_dRy = std::fabs(b.y - a.y);
  m_bArc = 1;
  double ta = a.x >= b.x ? 0.0 : kPi;           // start on the x axis
  double tb = b.y >= a.y ? kPi / 2 : -kPi / 2;  // end on the y axis
  // Run counter-clockwise through the quarter between them.
  if (locus::Norm2Pi(tb - ta) <= kPi) { m_dStart = ta; m_dEnd = tb; }
  else { m_dStart = tb; m_dEnd = ta; }
  SyncPoints();
}

void CEllipse::SyncPoints() {
  int f[4] = {m_pts[0].flag, m_pts[1].flag, m_pts[2].flag, m_pts[3].flag};
  m_pts[0] = m_ori;
  m_pts[1] = GetStartPoint();
  m_pts[2] = GetEndPoint();
  m_pts[3] = ParamToPoint(0.0);
  for (int i = 0; i < 4; ++i) m_pts[i].flag = f[i];
}

CDPoint* CEllipse::GetDefPoint(int i) {
  if (i < 0 || i >= 4) return nullptr;
  SyncPoints();
  return &m_pts[i];
}

void CEllipse::SetPoint(int i, const CDPoint& p) {
  if (i == 0) m_ori = CDPoint(p.x, p.y);
  else if (i == 1) m_dStart = PointToParam(p);
  else if (i == 2) m_dEnd = PointToParam(p);
  else if (i == 3) { SetAngleO(p); m_dRx = locus::Dist(m_ori, p); }
  SyncPoints();
}

void CEllipse::Offset(const CDPoint& p, int bAll) {
  SyncPoints();
  if (bAll || m_pts[0].flag) { m_ori.x -= p.x; m_ori.y -= p.y; SyncPoints(); return; }
  for (int i = 1; i < 4; ++i)
    if (m_pts[i].flag) SetPoint(i, CDPoint(m_pts[i].x - p.x, m_pts[i].y - p.y));
}

void CEllipse::Rot(const CDPoint& c, double ang) {
  m_ori = locus::RotPt(m_ori, c, ang);
  m_dAngleO += ang;
  SyncPoints();
}

void CEllipse::Mirror(const CDPoint& a, const CDPoint& b) {
  // Mirroring flips the orientation: keep the axis, negate the second axis
  // direction by turning the parameters around.
  m_ori = locus::MirrorPt(m_ori, a, b);
  double t = locus::LineAngle(a, b);
  m_dAngleO = 2 * t - m_dAngleO;
  double s = -m_dEnd, e = -m_dStart;
  m_dStart = s;
  m_dEnd = e;
  SyncPoints();
}

void CEllipse::Magnify(const CDPoint& f, const CDPoint& c, int) {
  m_ori = CDPoint(c.x + (m_ori.x - c.x) * f.x, c.y + (m_ori.y - c.y) * f.y);
  double co = std::cos(m_dAngleO), si = std::sin(m_dAngleO);
  bool axisAligned = std::fabs(si) < 1e-12 || std::fabs(co) < 1e-12;
  if (std::fabs(f.x) == std::fabs(f.y) || axisAligned) {
    // Axes stay axes.
    double ux = co * f.x, uy = si * f.y;  // image of the first axis direction
    double vx = -si * f.x, vy = co * f.y;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    double na = std::atan2(uy, ux);
    // Second axis after scaling may point the other way (mirror).
    double cross = ux * vy - uy * vx;
    m_dRx *= lu;
    m_dRy *= lv;
    m_dAngleO = na;
    if (cross < 0) { double s = -m_dEnd, e = -m_dStart; m_dStart = s; m_dEnd = e; }
  } else {
    // General affine image of a tilted ellipse: resample its conjugate
    // diameters into principal axes.
    double ax = m_dRx * co * f.x, ay = m_dRx * si * f.y;     // image of the first half axis
    double bx = -m_dRy * si * f.x, by = m_dRy * co * f.y;    // image of the second
    // Principal axes of M = [a b]: t0 = 0.5 atan2(2 a·b, |a|²-|b|²).
    double t0 = 0.5 * std::atan2(2 * (ax * bx + ay * by), (ax * ax + ay * ay) - (bx * bx + by * by));
    double px = ax * std::cos(t0) + bx * std::sin(t0), py = ay * std::cos(t0) + by * std::sin(t0);
    double qx = -ax * std::sin(t0) + bx * std::cos(t0), qy = -ay * std::sin(t0) + by * std::cos(t0);
    double cross = ax * by - ay * bx;
    m_dRx = std::hypot(px, py);
    m_dRy = std::hypot(qx, qy);
    m_dAngleO = std::atan2(py, px);
    if (cross < 0) {
      // q points clockwise from p: use -q and negate the parameters.
      m_dStart = -(m_dStart - t0);
      m_dEnd = -(m_dEnd - t0);
      std::swap(m_dStart, m_dEnd);
    } else {
      m_dStart -= t0;
      m_dEnd -= t0;
    }
  }
  SyncPoints();
}

void CEllipse::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  std::vector<CDPoint> q;
  locus::FlattenEllipse(m_ori, m_dRx, m_dRy, m_dAngleO, m_dStart, m_dStart + GetSweep(), LOCUS_TOLERANCE, q,
                        std::max(4, nLocusPoints * 4));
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
  ar >> m_ori.x >> m_ori.y >> m_dAngleO >> m_dRx >> m_dRy >> m_dStart >> m_dEnd >> f;
  if (f != 0 && f != 1) CArchive::Throw(CArchiveException::badData, "ellipse: bad arc flag");
  m_bArc = f;
  for (auto& p : m_pts) p.flag = 0;
  SyncPoints();
}
