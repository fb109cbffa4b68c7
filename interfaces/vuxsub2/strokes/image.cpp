#include "interfaces/vuxsub2/strokes/image.h"

#include <algorithm>
#include <cstdlib>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CImageObject, CStroke, 1)

BOOL CImageObject::bAbleSnap = TRUE;

BOOL CImageObject::LoadImage(const CString& path) {
  CDib d;
  if (!d.LoadFile(path)) return FALSE;
  m_dib = std::move(d);
  m_strPath = path;
  if (m_pts[0] == m_pts[1]) {
    m_pts[0] = CDPoint();
    m_pts[1] = CDPoint(m_dib.GetWidth() * 25.4 / 96.0, m_dib.GetHeight() * 25.4 / 96.0);
    Sync();
  }
  return TRUE;
}

void CImageObject::Sync() {
  m_pts[2].x = m_pts[1].x;
  m_pts[2].y = m_pts[0].y;
  m_pts[3].x = m_pts[0].x;
  m_pts[3].y = m_pts[1].y;
}

void CImageObject::SetPoint(int i, const CDPoint& p) {
  switch (i) {
    case 0: m_pts[0].x = p.x; m_pts[0].y = p.y; break;
    case 1: m_pts[1].x = p.x; m_pts[1].y = p.y; break;
    case 2: m_pts[1].x = p.x; m_pts[0].y = p.y; break;
    case 3: m_pts[0].x = p.x; m_pts[1].y = p.y; break;
    default: return;
  }
  Sync();
}

void CImageObject::Offset(const CDPoint& p, int bAll) {
  if (bAll) {
    CStroke::Offset(p, 1);
    return;
  }
  // The sides through captured corners: left 0 and 3, right 1 and 2,
  // bottom 0 and 2, top 1 and 3.
  const bool left = m_pts[0].flag || m_pts[3].flag, right = m_pts[1].flag || m_pts[2].flag;
  const bool bottom = m_pts[0].flag || m_pts[2].flag, top = m_pts[1].flag || m_pts[3].flag;
  const double x0 = left ? m_pts[0].x - p.x : m_pts[0].x, x1 = right ? m_pts[1].x - p.x : m_pts[1].x;
  const double y0 = bottom ? m_pts[0].y - p.y : m_pts[0].y, y1 = top ? m_pts[1].y - p.y : m_pts[1].y;
  if (x0 == x1 || y0 == y1) return;  // no area left: the picture stays
  m_pts[0].x = x0;
  m_pts[0].y = y0;
  m_pts[1].x = x1;
  m_pts[1].y = y1;
  Sync();
}

void CImageObject::Rot(const CDPoint& centre, double angle) {
  CStroke::Rot(centre, angle);
  Sync();
}

void CImageObject::Mirror(const CDPoint& a, const CDPoint& b) {
  CStroke::Mirror(a, b);
  Sync();
}

void CImageObject::Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) {
  CStroke::Magnify(factor, centre, bTextSize);
  Sync();
}

void CImageObject::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  const CDPoint& a = m_pts[0];
  const CDPoint& b = m_pts[1];
  // Left bottom, right bottom, right top, left top, closed.
  out.push_back({CDPoint(a.x, a.y), CDPoint(b.x, a.y), CDPoint(b.x, b.y), CDPoint(a.x, b.y), CDPoint(a.x, a.y)});
}

CStrokeList* CImageObject::TransformIntoLines() const {
  auto* list = new CStrokeList;
  list->AddTail(Copy(CDPoint()));
  return list;
}

// The picture itself is painted by the view (it decodes the bytes); here the
// frame marks its place.
void CImageObject::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  if (!pDC || !pView) return;
  // The picture fills its corners; rubber bands, highlights and pictures
  // that cannot be decoded show the frame.
  if (nMode == DRAW_NORMAL && !m_dib.IsEmpty()) {
    CPoint a = pView->PapToView(m_pts[0]);
    CPoint b = pView->PapToView(m_pts[1]);
    int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    if (pDC->StretchPicture(left, top, std::abs(b.x - a.x), std::abs(b.y - a.y), m_dib.GetBytes())) return;
  }
  std::vector<std::vector<CDPoint>> l;
  GetLocus(l);
  DrawPolyline(pDC, pView, l[0]);
}

// Layout after the common record: file path (string), left bottom x, y,
// right top x, y (doubles), the picture (CDib layout).
void CImageObject::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strPath << m_pts[0].x << m_pts[0].y << m_pts[1].x << m_pts[1].y;
  } else {
    ar >> m_strPath;
    ReadPoint(ar, m_pts[0]);
    ReadPoint(ar, m_pts[1]);
    for (CDPoint& c : m_pts) c.flag = 0;
    Sync();
  }
  m_dib.Serialize(ar);
}
