/*
 * Paints a progress bar whose filled width follows the position within the range.
 */
#include "interfaces/vuxsub2/widgets/progressctrl.h"

#include "interfaces/win/dc.h"

void CProgressCtrl::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  // The wider type keeps extreme bounds from overflowing the subtraction.
  const long long span = (long long)m_upper - m_lower;
  if (span <= 0) return;
  long long done = (long long)m_pos - m_lower;
  done = done < 0 ? 0 : done > span ? span : done;
  // Range 0 to 380 at position 95 fills 50 of 200 pixels.
  const int width = int(rect.Width() * done / span);
  dc.FillSolidRect(CRect(rect.left, rect.top, rect.left + width, rect.bottom), RGB(6, 176, 37));
}
