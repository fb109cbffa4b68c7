/*
 * Turns clicks into positions of a range and paints the track, selection, ticks and thumb.
 * OnLButtonDown converts the click with PosAt and stores it through SetPos, which keeps m_pos
 * inside the range; DrawItem does the reverse conversion from position to pixel.
 */
#include "interfaces/vuxsub2/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "interfaces/win/dc.h"

namespace {
// PosAt and DrawItem must use the same margin, or the thumb would not appear where the user
// clicked.
constexpr int kMargin = 8;  // pixels from the control's ends to the track's
}  // namespace

void CSliderCtrl::SetRange(int minPos, int maxPos) {
  m_min = std::min(minPos, maxPos);
  m_max = std::max(minPos, maxPos);
  // The old position may lie outside the new range, so it is clamped again.
  SetPos(m_pos);
}

void CSliderCtrl::SetPos(int pos) { m_pos = std::clamp(pos, m_min, m_max); }

int CSliderCtrl::PosAt(int x, int width) const {
  // At least 1, so that a very narrow control does not divide by zero.
  const int track = std::max(1, width - 2 * kMargin);
  const double t = std::clamp(double(x - kMargin) / track, 0.0, 1.0);
  // In a width of 216 the track is 200; a click at x 58 is a quarter along, which gives 25 in a
  // range of 0 to 100.
  return m_min + int(std::lround(t * (m_max - m_min)));
}

bool CSliderCtrl::OnLButtonDown(CPoint point, CSize client) {
  if (point.x < 0 || point.y < 0 || point.x >= client.cx || point.y >= client.cy) return false;
  SetPos(PosAt(point.x, client.cx));
  return true;
}

void CSliderCtrl::DrawItem(CDC& dc, const CRect& r, int /*item*/, UINT state) {
  const bool disabled = (state & ODS_DISABLED) != 0;
  const int left = r.left + kMargin, right = r.right - kMargin;
  const int mid = r.top + (r.bottom - r.top) / 3;
  const auto xOf = [&](int pos) {
    // A range of a single position would divide by zero, so it maps to the left end.
    return m_max == m_min ? left : left + int(std::lround(double(pos - m_min) / (m_max - m_min) * (right - left)));
  };
  CBrush back(RGB(240, 240, 240));
  dc.FillRect(r, &back);
  // The track, the highlighted selection on it, the ticks below.
  CPen edge(PS_SOLID, 1, RGB(140, 140, 140));
  CBrush white(RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&edge);
  CBrush* oldBrush = dc.SelectObject(&white);
  dc.Rectangle(CRect(left, mid - 2, right, mid + 3));
  if (HasSelection()) {
    CBrush sel(RGB(0, 120, 215));
    // The selection is cut to the range; the extra pixel on the right includes the column of its
    // last position, as FillRect leaves out the right edge.
    dc.FillRect(CRect(xOf(std::max(m_selMin, m_min)), mid - 1, xOf(std::min(m_selMax, m_max)) + 1, mid + 2), &sel);
  }
  for (int p = m_min; p <= m_max; p += m_tic) {
    dc.MoveTo(xOf(p), mid + 8);
    dc.LineTo(xOf(p), mid + 12);
  }
  // The thumb.
  CBrush thumb(disabled ? RGB(200, 200, 200) : RGB(60, 60, 60));
  dc.SelectObject(&thumb);
  const int x = xOf(m_pos);
  dc.Rectangle(CRect(x - 4, mid - 7, x + 5, mid + 7));
  // oldBrush still holds the brush from before the white one, so this releases the thumb brush
  // before it is destroyed.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}
