/*
 * Turns a click on the upper or lower half of the control into a step and draws the two arrows. A
 * press goes from OnLButtonDown to Step, which offers it to OnDeltaPos first; only when that
 * declines do m_pos and the buddy field change.
 */
#include "interfaces/vuxsub2/widgets/spinbutton.h"

#include <algorithm>

#include "interfaces/win/dc.h"

void CSpinButtonCtrl::SetPos(int pos) {
  // std::clamp needs its low bound first, and a range may be given the other way round: 100 to 0
  // works as 0 to 100.
  const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
  m_pos = std::clamp(pos, lo, hi);
}

void CSpinButtonCtrl::Step(int delta) {
  if (OnDeltaPos && OnDeltaPos(delta)) return;
  // Clamping cuts the last step short: from 98 with an increment of 5, a step up ends at 100.
  SetPos(m_pos + (delta > 0 ? m_increment : -m_increment));
  if (m_buddy && GetParent()) GetParent()->SetDlgItemText(m_buddy, CString::Formatted("%d", m_pos));
}

bool CSpinButtonCtrl::OnLButtonDown(CPoint point, CSize client) {
  if (point.x < 0 || point.y < 0 || point.x >= client.cx || point.y >= client.cy) return false;
  Step(point.y < client.cy / 2 ? 1 : -1);
  return true;
}

void CSpinButtonCtrl::DrawItem(CDC& dc, const CRect& r, int /*item*/, UINT state) {
  const bool disabled = (state & ODS_DISABLED) != 0;
  const COLORREF face = RGB(240, 240, 240), edge = RGB(160, 160, 160);
  const COLORREF arrow = disabled ? RGB(170, 170, 170) : RGB(40, 40, 40);
  CBrush faceBrush(face);
  CPen edgePen(PS_SOLID, 1, edge);
  CBrush* oldBrush = dc.SelectObject(&faceBrush);
  CPen* oldPen = dc.SelectObject(&edgePen);
  const int mid = (r.top + r.bottom) / 2;
  // Rectangle leaves out the right and bottom edge, so the extra row makes both halves share one
  // border line at mid.
  dc.Rectangle(CRect(r.left, r.top, r.right, mid + 1));
  dc.Rectangle(CRect(r.left, mid, r.right, r.bottom));
  CBrush arrowBrush(arrow);
  CPen arrowPen(PS_SOLID, 1, arrow);
  dc.SelectObject(&arrowBrush);
  dc.SelectObject(&arrowPen);
  const int cx = (r.left + r.right) / 2;
  const int w = std::max(2, (r.right - r.left) / 4);
  const int h = std::max(1, std::min(w, (mid - r.top) / 3));
  const int upY = (r.top + mid) / 2, downY = (mid + r.bottom) / 2;
  CPoint up[3] = {CPoint(cx - w, upY + h / 2 + 1), CPoint(cx + w, upY + h / 2 + 1), CPoint(cx, upY - h / 2 - 1)};
  CPoint down[3] = {CPoint(cx - w, downY - h / 2 - 1), CPoint(cx + w, downY - h / 2 - 1),
                    CPoint(cx, downY + h / 2 + 1)};
  dc.Polygon(up, 3);
  dc.Polygon(down, 3);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}
