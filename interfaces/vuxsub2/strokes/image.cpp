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
  }
  return TRUE;
}

void CImageObject::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  const CDPoint& a = m_pts[0];
  const CDPoint& b = m_pts[1];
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
    m_pts[0].flag = m_pts[1].flag = 0;
  }
  m_dib.Serialize(ar);
}
