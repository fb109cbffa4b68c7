/*
 * Draws and stores two kinds of mark. CPointMark is a stroke whose locus is its bare point; the
 * visible shape is made in Draw from type and size. CMarkPoint is no stroke: its GetLocus builds
 * the shape from point, direction, length and angle, and its Draw paints that result. The static
 * defaults are read at construction, so changing them affects later marks and not existing ones.
 */
#include "interfaces/vuxsub2/strokes/pointmark.h"

#include <cmath>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CPointMark, CStroke, 1)
IMPLEMENT_SERIAL(CMarkPoint, CObject, 1)

BOOL CPointMark::bAbleSnap = TRUE;
int CPointMark::defMarkType = 2;
int CPointMark::defMarkSize10 = 10;

double CMarkPoint::defMarkLengthArrow = 3.0;
double CMarkPoint::defMarkLengthCircle = 0.5;
// 15 degrees in radians, measured from the axis to one barb, so the arrow opens by 30 degrees.
double CMarkPoint::defMarkAngleArrow = 15.0 / 180.0 * 3.141592654;

using locus::kPi;

CPointMark::CPointMark() {
  SetMarkType(defMarkType);
  SetMarkSize10(defMarkSize10);
  SetProperties(0, 0, DEFAULT_SCALE);
}
CPointMark::CPointMark(const CDPoint& p, int type, int size10) : m_pt(p.x, p.y) {
  SetMarkType(type);
  SetMarkSize10(size10);
}

// Whatever works from the locus sees the place of the mark, not its drawn size.
void CPointMark::GetLocus(std::vector<std::vector<CDPoint>>& out) const { out.push_back({CDPoint(m_pt.x, m_pt.y)}); }

CStrokeList* CPointMark::TransformIntoLines() const {
  auto* list = new CStrokeList;
  list->AddTail(Copy(CDPoint()));
  return list;
}

void CPointMark::Draw(CDC* pDC, CViewInfo* pView, int) {
  if (!pDC || !pView) return;
  double r = GetMarkSizeMM() / 2;
  const CDPoint& c = m_pt;
  // Maps shape coordinates to the sheet, with -1 to 1 spanning the full mark size about its point.
  auto P = [&](double dx, double dy) { return CDPoint(c.x + dx * r, c.y + dy * r); };
  std::vector<std::vector<CDPoint>> l;
  switch (m_nType) {
    case 1:  // ※: a cross, an oblique cross and four dots
      l = {{P(-1, 0), P(1, 0)}, {P(0, -1), P(0, 1)}, {P(-0.7, -0.7), P(0.7, 0.7)}, {P(-0.7, 0.7), P(0.7, -0.7)}};
      break;
    case 2: {
      std::vector<CDPoint> q;
      locus::FlattenEllipse(c, r, r, 0, 0, 2 * kPi, 0.01, q, 16);
      l = {q};
      break;
    }
    case 3: {
      std::vector<CDPoint> q;
      locus::FlattenEllipse(c, r / 4, r / 4, 0, 0, 2 * kPi, 0.01, q, 8);
      l = {q};
      if (pDC) {
        CBrush b(RGB(0, 0, 0));
        CPen* pen = pDC->GetCurrentPen();
        // The dot takes the pen's colour to match the line-drawn marks, and stays black when there
        // is no pen.
        if (pen) b.CreateSolidBrush(pen->GetColor());
        CBrush* ob = pDC->SelectObject(&b);
        std::vector<CPoint> v;
        for (const auto& p : q) v.push_back(pView->PapToView(p));
        pDC->Polygon(v.data(), int(v.size()));
        // The former brush must be selected back before b goes out of scope, or the context would
        // be left with a destroyed brush.
        pDC->SelectObject(ob);
        return;
      }
      break;
    }
    case 4: l = {{P(-1, 0), P(1, 0)}, {P(0, -1), P(0, 1)}}; break;
    case 5: l = {{P(-1, -1), P(1, -1), P(1, 1), P(-1, 1), P(-1, -1)}}; break;
    case 6: l = {{P(-1, -0.6), P(1, -0.6), P(0, 1.1), P(-1, -0.6)}}; break;
    case 7: l = {{P(-1, -1), P(1, 1)}, {P(-1, 1), P(1, -1)}}; break;
    // Type 0 is valid in the archive but draws nothing.
    default: return;
  }
  for (const auto& q : l) DrawPolyline(pDC, pView, q);
}

// Layout after the common record: point x, y (doubles), mark type and size10
// (int32; type 0..7, size 2..18: other values are repaired to the nearer end).
void CPointMark::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_pt.x << m_pt.y << int32_t(m_nType) << int32_t(m_nSize10);
    return;
  }
  int32_t t, s;
  ReadPoint(ar, m_pt);
  ar >> t >> s;
  m_nType = RepairRange(ar, t, 0, 7);
  m_nSize10 = RepairRange(ar, s, 2, 18);
  // Capture is not part of the record, so a loaded mark starts uncaptured.
  m_pt.flag = 0;
}

// ---- CMarkPoint ----

CMarkPoint::CMarkPoint() : m_dLength(defMarkLengthArrow), m_dAngle(defMarkAngleArrow) {}
CMarkPoint::CMarkPoint(const CDPoint& p, double dir, int type)
    : m_pt(p.x, p.y), m_dDirection(dir), m_nType(type < -6 ? -6 : (type > 6 ? 6 : type)), m_dLength(defMarkLengthArrow), m_dAngle(defMarkAngleArrow) {
  // For types 3 and 4 the length is the circle's radius, so they start from the smaller circle
  // default.
  if (std::abs(m_nType) == 3 || std::abs(m_nType) == 4) m_dLength = defMarkLengthCircle;
}

void CMarkPoint::ChangeMarkType(int t) {
  // Just the size of t counts and the mark keeps its own sign: -5 on a mark of type 2 gives 5, and
  // 9 on a mark of type -2 gives -6.
  int a = t < -6 || t > 6 ? 6 : std::abs(t);
  m_nType = m_nType < 0 ? -a : a;
}

void CMarkPoint::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  int t = std::abs(m_nType);
  // A negative type turns the mark half a turn. This shows on arrows; circles, dots and the slash
  // look the same.
  double dir = m_nType < 0 ? m_dDirection + kPi : m_dDirection;
  const CDPoint& p = m_pt;
  switch (t) {
    case 1:
    case 2: {
      // Arrow with its tip at the point, opening backwards.
      double b = dir + kPi;
      // With direction 0, length 3 and 15 degrees, the barbs end near (-2.9, -0.78) and (-2.9,
      // 0.78) from the tip.
      CDPoint a1(p.x + m_dLength * std::cos(b + m_dAngle), p.y + m_dLength * std::sin(b + m_dAngle));
      CDPoint a2(p.x + m_dLength * std::cos(b - m_dAngle), p.y + m_dLength * std::sin(b - m_dAngle));
      if (t == 1) out.push_back({a1, CDPoint(p.x, p.y), a2});
      else out.push_back({a1, CDPoint(p.x, p.y), a2, a1});
      break;
    }
    case 3:
    case 4: {
      std::vector<CDPoint> q;
      locus::FlattenEllipse(p, m_dLength, m_dLength, 0, 0, 2 * kPi, 0.01, q, 16);
      // The point computed at 2 pi can differ from the first by rounding, so it is overwritten to
      // close the ring exactly.
      q.back() = q.front();
      out.push_back(q);
      break;
    }
    case 5: {
      // The slash is centred on the point, 45 degrees off the direction, with m_dLength as its
      // whole length.
      double a = dir + kPi / 4, h = m_dLength / 2;
      out.push_back({CDPoint(p.x - h * std::cos(a), p.y - h * std::sin(a)), CDPoint(p.x + h * std::cos(a), p.y + h * std::sin(a))});
      break;
    }
    case 6: {
      std::vector<CDPoint> q;
      // At the default length of 3 the radius is 3 / 6 = 0.5, equal to the default circle's.
      locus::FlattenEllipse(p, m_dLength / 6, m_dLength / 6, 0, 0, 2 * kPi, 0.01, q, 8);
      q.back() = q.front();
      out.push_back(q);
      break;
    }
    default: break;
  }
}

void CMarkPoint::Draw(CDC* pDC, CViewInfo* pView, COLORREF fill) {
  if (!pDC || !pView) return;
  std::vector<std::vector<CDPoint>> l;
  GetLocus(l);
  int t = std::abs(m_nType);
  for (const auto& q : l) {
    std::vector<CPoint> v;
    for (const auto& p : q) v.push_back(pView->PapToView(p));
    if (v.size() < 2) continue;
    // The even types are the filled ones: closed arrow, disc and dot. Type 0 has an empty locus
    // and never gets here.
    if (t == 2 || t == 4 || t == 6) {
      CBrush b(fill);
      CBrush* ob = pDC->SelectObject(&b);
      pDC->Polygon(v.data(), int(v.size()));
      pDC->SelectObject(ob);
    } else {
      pDC->Polyline(v.data(), int(v.size()));
    }
  }
}

void CMarkPoint::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_pt.x << m_pt.y << m_dDirection << m_dLength << m_dAngle << int32_t(m_nType) << int32_t(m_nLType);
    return;
  }
  int32_t t, lt;
  // The reads must follow the order of the store above: five doubles, then two int32 values.
  CStroke::ReadPoint(ar, m_pt);
  CStroke::ReadCoord(ar, m_dDirection);
  CStroke::ReadCoord(ar, m_dLength);
  CStroke::ReadCoord(ar, m_dAngle);
  ar >> t >> lt;
  m_nType = CStroke::RepairRange(ar, t, -6, 6);
  m_nLType = CStroke::ValidLType(lt);
  // ValidLType is not given the archive, so a replaced line type is reported here.
  if (m_nLType != lt) ar.NoteRepair();
}
