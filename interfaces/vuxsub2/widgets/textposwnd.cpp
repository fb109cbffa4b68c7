/*
 * Lets the user choose one of nine text placements by clicking a ninth of the box, and shows the
 * choice as sample text around a dotted cross. The code from CodeAt is kept by SetPosition, and
 * OnPaint hands it to SetTextAlign as it is, because 0, 2, 6 and 8 are GDI's own alignment flags.
 */
#include "interfaces/vuxsub2/widgets/textposwnd.h"

#include "interfaces/win/dc.h"

namespace {
const char* const kSample = "ＡＢＣ";
}  // namespace

int CTextPosWnd::CodeAt(CPoint point, CSize client) {
  const int w = client.cx, h = client.cy;
  if (point.x < 0 || point.y < 0 || point.x >= w || point.y >= h) return -1;
  // Rounding goes to the middle third: at a width of 100, x up to 32 is left, 33 to 67 centre, and
  // 68 on right.
  int code = 6;
  if (point.x < w / 3) code = 2;
  else if (point.x > w - w / 3) code = 0;
  if (point.y < h / 3) code += 8;
  else if (point.y > h - h / 3) code += 0;
  else code += 16;
  return code;
}

bool CTextPosWnd::OnLButtonDown(CPoint point, CSize client) {
  const int code = CodeAt(point, client);
  if (code < 0) return false;
  SetPosition(code);
  return true;
}

void CTextPosWnd::OnPaint(CDC& dc, const CRect& r) const {
  const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
  CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
  dc.Rectangle(r);
  if (m_bSet == 1) {
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(RGB(0, 0, 0));
    // GDI has no flag for vertical centring, so 22 becomes 6 + 8 = 14, centred and bottom-aligned.
    if ((m_nPos & 24) == 16) {
      // Centred on the origin's height: bottom-aligned half a line lower.
      dc.SetTextAlign(UINT((m_nPos & 7) + 8));
      const CSize extent = dc.GetTextExtent(kSample);
      dc.TextOut(c.x, c.y + extent.cy / 2, kSample);
    } else {
      dc.SetTextAlign(UINT(m_nPos));
      dc.TextOut(c.x, c.y, kSample);
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
  }
  CPen dotted(PS_DOT, 1, RGB(100, 100, 100));
  dc.SelectObject(&dotted);
  dc.MoveTo(r.left, c.y);
  dc.LineTo(r.right - 1, c.y);
  dc.MoveTo(c.x, r.top);
  dc.LineTo(c.x, r.bottom - 1);
  if (auto* pen = dynamic_cast<CPen*>(oldPen)) dc.SelectObject(pen);
  if (auto* brush = dynamic_cast<CBrush*>(oldBrush)) dc.SelectObject(brush);
}
