/*
 * Keeps a polyline as one vector of points and works its measures, edits, copies and archive
 * record out of that vector. Being closed is not stored: IsClosed compares the first and last
 * points, so an edit that moves just one of them opens the figure. Capture flags travel with the
 * points and decide what Offset moves when bAll is 0. Methods that return a new line or list hand
 * over a heap object. Contour settings exist twice: per line through the base class, and once for
 * the whole program.
 */
#include "interfaces/vuxsub2/strokes/line.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CLine, CStroke, 1)

BOOL CLine::bAbleSnap = TRUE;

// A two-point line with its points fits a 128-byte heap block.
static_assert(sizeof(CLine) <= 120, "a two-point line has grown");

CLine::CLine(const CDPoint& a, const CDPoint& b) { m_pts = {a, b}; }
CLine::CLine(const std::vector<CDPoint>& pts) : m_pts(pts) {}
CLine::CLine(const CLine& src) : CStroke(src), m_pts(src.m_pts) {}
CLine& CLine::operator=(const CLine& src) {
  if (this != &src) {
    CStroke::operator=(src);
    m_pts = src.m_pts;
  }
  return *this;
}
CLine::~CLine() = default;

void CLine::AddPt(CDPoint* p) {
  if (!p) return;
  // The point is copied before it is freed, so p must come from new and the caller must not use it
  // afterwards.
  m_pts.push_back(*p);
  delete p;
}

void CLine::InsertPt(int i, const CDPoint& p) {
  // A bad index is pulled to the nearer end: with 3 points, index 9 appends and index -2 inserts
  // at the front.
  i = std::clamp(i, 0, GetSize());
  m_pts.insert(m_pts.begin() + i, p);
}

void CLine::RemovePt(int i) {
  if (i >= 0 && i < GetSize()) m_pts.erase(m_pts.begin() + i);
}

// The clamp comes before the cast, because a negative n turned into size_t would ask for a huge
// vector.
void CLine::SetSize(int n, int /*growBy*/) { m_pts.resize(size_t(std::max(n, 0))); }

void CLine::ReversePoints() { std::reverse(m_pts.begin(), m_pts.end()); }

BOOL CLine::IsClosed() const { return (m_pts.size() >= 3 && m_pts.front() == m_pts.back()) ? TRUE : FALSE; }

void CLine::Close() {
  // Two distinct points a, b become a, b, a, which IsClosed then accepts as closed.
  if (m_pts.size() >= 2 && !(m_pts.front() == m_pts.back())) m_pts.push_back(m_pts.front());
}

double CLine::GetLength() const {
  double s = 0.0;
  for (size_t i = 1; i < m_pts.size(); ++i) s += Hypot(m_pts[i - 1], m_pts[i]);
  return s;
}

double CLine::GetArea() const {
  size_t n = m_pts.size();
  if (n < 3) return 0.0;
  // Shoelace about the first point (keeps precision far from the origin).
  const CDPoint& o = m_pts[0];
  double s = 0.0;
  // Each term is twice the signed area of a triangle fanned out from o. For (0, 0), (4, 0), (4, 3)
  // the one term is 4 * 3 - 4 * 0 = 12, giving 6; in reverse order it gives -6.
  for (size_t i = 1; i + 1 < n; ++i)
    s += (m_pts[i].x - o.x) * (m_pts[i + 1].y - o.y) - (m_pts[i + 1].x - o.x) * (m_pts[i].y - o.y);
  return s / 2.0;
}

CDPoint CLine::GetJuushin() const {
  size_t n = m_pts.size();
  if (n == 0) return CDPoint();
  const CDPoint& o = m_pts[0];
  double a = 0.0, cx = 0.0, cy = 0.0;
  for (size_t i = 1; i + 1 < n; ++i) {
    double x1 = m_pts[i].x - o.x, y1 = m_pts[i].y - o.y;
    double x2 = m_pts[i + 1].x - o.x, y2 = m_pts[i + 1].y - o.y;
    // c weighs each triangle by twice its signed area. As o is the local origin, a triangle's
    // centroid is (x1 + x2) / 3, hence the 3 * a below; the sign cancels, so direction does not
    // matter.
    double c = x1 * y2 - x2 * y1;
    a += c;
    cx += (x1 + x2) * c;
    cy += (y1 + y2) * c;
  }
  if (std::fabs(a) > 1e-12) return CDPoint(o.x + cx / (3.0 * a), o.y + cy / (3.0 * a));
  // No area: the mean of the distinct points.
  size_t m = IsClosed() ? n - 1 : n;
  // m is at least 1: an empty line has returned already and a closed one has three points or more.
  double sx = 0.0, sy = 0.0;
  for (size_t i = 0; i < m; ++i) { sx += m_pts[i].x; sy += m_pts[i].y; }
  return CDPoint(sx / double(m), sy / double(m));
}

int CLine::PolyRgn(const CDPoint& p) const {
  size_t n = m_pts.size();
  if (n < 3) return 0;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const CDPoint& a = m_pts[i];
    const CDPoint& b = m_pts[j];
    // One end must lie above p and the other not, so a vertex at p's height is not counted twice
    // on a side passing through it, and level edges drop out before the division by b.y - a.y.
    if ((a.y > p.y) != (b.y > p.y)) {
      double x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
      if (p.x < x) in = !in;
    }
  }
  return in ? 1 : 0;
}

CLine* CLine::CreateKado(double haunch, const CLine* outline, double a, double b) const {
  if (m_pts.size() < 3 || haunch <= 0.0) return nullptr;
  auto* r = new CLine;
  r->CopyBase(*this);
  bool closed = IsClosed();
  // The repeated last point is left out so that its corner is handled once, with neighbours found
  // modulo n; Close puts it back at the end.
  size_t n = closed ? m_pts.size() - 1 : m_pts.size();
  // Clockwise figures flip the sign so that convex corners test positive either way. An open line
  // keeps 1, so just its left turns are cut.
  double sign = closed && GetArea() < 0 ? -1.0 : 1.0;
  bool changed = false;
  for (size_t i = 0; i < n; ++i) {
    bool end = !closed && (i == 0 || i == n - 1);
    const CDPoint& p = m_pts[i];
    if (!end) {
      const CDPoint& prev = m_pts[(i + n - 1) % n];
      const CDPoint& next = m_pts[(i + 1) % n];
      double l1 = Hypot(prev, p), l2 = Hypot(p, next);
      bool inner = sign * locus::Cross(prev, p, next) > 0;  // convex corner of the figure
      bool inside = !outline || outline->PolyRgn(p);
      double d1 = haunch + a, d2 = haunch + b;
      // Both legs must be longer than their cut. With corner (10, 0), legs to (0, 0) and (10, 10),
      // haunch 2 and a = b = 0, the corner is replaced by (8, 0) and (10, 2).
      if (inner && inside && l1 > d1 && l2 > d2) {
        r->AddPt(CDPoint(p.x + (prev.x - p.x) * d1 / l1, p.y + (prev.y - p.y) * d1 / l1));
        r->AddPt(CDPoint(p.x + (next.x - p.x) * d2 / l2, p.y + (next.y - p.y) * d2 / l2));
        changed = true;
        continue;
      }
    }
    r->AddPt(CDPoint(p.x, p.y));
  }
  if (closed) r->Close();
  // With no corner cut the copy is dropped, so null also tells the caller that nothing changed.
  if (!changed) { delete r; return nullptr; }
  return r;
}

namespace {
CContourSettings& ProgramContourSettings() {
  static CContourSettings settings;
  return settings;
}
}  // namespace

void CLine::GetContourParam(CContourSettings& out) { out = ProgramContourSettings(); }

void CLine::SetContourParam(const CContourSettings& s) { ProgramContourSettings() = s; }

// The pointer overload sets this line's own settings; the reference overload above replaces the
// program-wide ones.
void CLine::SetContourParam(const CContourSettings* s) { SetExtraContour(s); }

void CLine::SetPoint(int i, const CDPoint& p) {
  if (CDPoint* q = GetPt(i)) { q->x = p.x; q->y = p.y; }
}

void CLine::Offset(const CDPoint& p, int bAll) {
  // p is subtracted, not added: an offset of (5, 0) takes x = 12 to 7.
  for (CDPoint& q : m_pts)
    if (bAll || q.flag) { q.x -= p.x; q.y -= p.y; }
}

void CLine::Rot(const CDPoint& c, double ang) {
  for (CDPoint& q : m_pts) q = Rotate(q, c, ang);
}

void CLine::Mirror(const CDPoint& a, const CDPoint& b) {
  // MirrorPt passes the flag through, so captured points stay captured although the whole point is
  // replaced.
  for (CDPoint& q : m_pts) q = locus::MirrorPt(q, a, b);
}

void CLine::Magnify(const CDPoint& f, const CDPoint& c, int) {
  for (CDPoint& q : m_pts) { q.x = c.x + (q.x - c.x) * f.x; q.y = c.y + (q.y - c.y) * f.y; }
}

void CLine::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  if (!m_pts.empty()) out.emplace_back(m_pts.begin(), m_pts.end());
}

BOOL CLine::GetMinMax(CDPoint& lo, CDPoint& hi) const {
  if (m_pts.empty()) return FALSE;
  lo = hi = CDPoint(m_pts[0].x, m_pts[0].y);
  for (const CDPoint& v : m_pts) {
    lo.x = std::min(lo.x, v.x); lo.y = std::min(lo.y, v.y);
    hi.x = std::max(hi.x, v.x); hi.y = std::max(hi.y, v.y);
  }
  return TRUE;
}

CLine* CLine::GetEdgeLine() const {
  if (m_pts.empty()) return nullptr;
  auto* l = new CLine(*this);
  l->m_nSnap = 0;
  return l;
}

CStrokeList* CLine::TransformIntoLines() const {
  auto* list = new CStrokeList;
  list->AddTail(Copy(CDPoint()));
  return list;
}

// Both parts keep vertex `index`: with 4 points and index 1 they hold points 0-1 and 1-3. At an
// end vertex one part stays null and the other is the whole line.
BOOL CLine::MakeCut(int index, CLine** ppFirst, CLine** ppSecond) const {
  if (ppFirst) *ppFirst = nullptr;
  if (ppSecond) *ppSecond = nullptr;
  int n = GetSize();
  if (index < 0 || index >= n) return FALSE;
  if (ppFirst && index >= 1) {
    auto* a = new CLine(std::vector<CDPoint>(m_pts.begin(), m_pts.begin() + index + 1));
    a->CopyBase(*this);
    *ppFirst = a;
  }
  if (ppSecond && index <= n - 2) {
    auto* b = new CLine(std::vector<CDPoint>(m_pts.begin() + index, m_pts.end()));
    b->CopyBase(*this);
    *ppSecond = b;
  }
  return TRUE;
}

BOOL CLine::MakeCut(int index, CStroke** ppFirst, CStroke** ppSecond) const {
  CLine* a = nullptr;
  CLine* b = nullptr;
  // Null is passed on for a part not asked for, so it is never allocated.
  BOOL ok = MakeCut(index, ppFirst ? &a : nullptr, ppSecond ? &b : nullptr);
  if (ppFirst) *ppFirst = a;
  if (ppSecond) *ppSecond = b;
  return ok;
}

void CLine::Draw(CDC* pDC, CViewInfo* pView, int /*nMode*/) {
  if (!pDC || !pView) return;
  if (IsFilled() && IsClosed()) FillLocus(pDC, pView, {m_pts.ToVector()});
  DrawPolyline(pDC, pView, m_pts);
  DrawVertexMarks(pDC, pView);
}

// Layout after the common record:
//   point count (framework count), then per point x, y (doubles);
//   v >= 104: contour flag (BYTE); with flag 1 the contour settings:
//   int32 take-first, int32 clear, int32 direction, double low, high, pitch,
//   int32 main line type, int32 index line type, int32 number size.
void CLine::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  int v = ar.GetVersion();
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(m_pts.size()));
    for (const CDPoint& p : m_pts) ar << p.x << p.y;
    if (v >= 104) {
      const CContourSettings* contour = GetExtraContour();
      ar << BYTE(contour ? 1 : 0);
      if (contour) {
        const CContourSettings& c = *contour;
        ar << int32_t(c.bTakeFirstElevation) << int32_t(c.bClearElevations) << int32_t(c.nDirection) << c.dLow
           << c.dHigh << c.dPitch << int32_t(c.nMainLType) << int32_t(c.nIndexLType) << int32_t(c.nNumberSize);
      }
    }
    return;
  }
  uint32_t n = ar.ReadCount();
  // The count comes from the archive, so it is checked at 16 bytes a point (two doubles) before
  // the vector is sized by it.
  ar.CheckCount(n, 16);
  CPointVec pts(n);
  for (CDPoint& p : pts) ReadPoint(ar, p);
  // Points are read into a local vector first, so a read that throws leaves m_pts as it was.
  m_pts = std::move(pts);
  // Old settings go first, so a record before version 104 or with flag 0 leaves the line without
  // any.
  SetExtraContour(nullptr);
  if (v >= 104) {
    BYTE f;
    ar >> f;
    if (f > 1) CArchive::Throw(CArchiveException::badData, "line: bad contour flag");
    if (f) {
      auto c = std::make_unique<CContourSettings>();
      int32_t i1, i2, i3, i4, i5, i6;
      ar >> i1 >> i2 >> i3 >> c->dLow >> c->dHigh >> c->dPitch >> i4 >> i5 >> i6;
      c->bTakeFirstElevation = i1; c->bClearElevations = i2; c->nDirection = i3;
      c->nMainLType = i4; c->nIndexLType = i5; c->nNumberSize = i6;
      SetExtraContour(c.get());
    }
  }
}
