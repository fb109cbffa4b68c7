/*
 * Paints an owner-drawn button with plain GDI calls. DrawItem serves a draw request: DrawFace lays
 * down the fill, the bevel and the centred caption in that order, and DrawItem then adds what the
 * focus, pressed or disabled state needs on top. The colours and the bevel depth come from the
 * members that Attach stores.
 */
#include "dialogs/colortextbutton.h"

#include <cstdlib>

#include "interfaces/win/dc.h"
#include "interfaces/win/dialog.h"

namespace {
// The grey level g as a palette-relative colour (0x02000000 + g × 0x010101):
// on a true-colour screen the colour itself.
COLORREF Grey(int g) { return RGB(g, g, g); }

// LineTo leaves out its end pixel, so callers pass an end one past the last pixel wanted. The old
// pen goes back before the local one is destroyed, since a selected pen must not be deleted.
void Line(CDC& dc, COLORREF color, int x1, int y1, int x2, int y2) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  dc.SelectObject(old);
}
}  // namespace

BOOL CColorTextButton::Attach(UINT id, CDialog* parent, COLORREF faceColor, COLORREF textColor, COLORREF disabledColor,
                              int borderDepth) {
  if (!parent) return FALSE;
  const ControlState* c = parent->Control(id);
  if (!c || (c->kind != ControlKind::Button && c->kind != ControlKind::DefButton && c->kind != ControlKind::Custom))
    return FALSE;
  m_nID = id;
  m_faceColor = faceColor;
  m_textColor = textColor;
  m_disabledColor = disabledColor;
  m_borderDepth = borderDepth;
  return TRUE;
}

// With n = 3 the rings run 255, 223, 213 from the outside in.
COLORREF CColorTextButton::LightGrey(int i, int n) { return n == 1 ? RGB(255, 255, 255) : Grey(63 / (i + 1) + 192); }

// With n = 3 the rings run 127, 85, 63 from the outside in.
COLORREF CColorTextButton::DarkGrey(int i, int n) { return n == 1 ? RGB(128, 128, 128) : Grey(255 / (i + 2)); }

void CColorTextButton::DrawBevel(CDC& dc, CRect r, int depth) {
  const int n = std::abs(depth);
  for (int i = 0; i < n; ++i) {
    const COLORREF light = LightGrey(i, n);
    const COLORREF dark = DarkGrey(i, n);
    const COLORREF topLeft = depth > 0 ? light : dark;
    COLORREF bottomRight = depth > 0 ? dark : light;
    // Only the innermost ring of a sunken bevel with two or more rings gets this nearly black
    // edge; depth -1 keeps white there.
    if (depth < 0 && n > 1 && i == n - 1) bottomRight = RGB(1, 1, 1);
    Line(dc, topLeft, r.left, r.top, r.right, r.top);
    Line(dc, topLeft, r.left, r.top, r.left, r.bottom);
    Line(dc, bottomRight, r.left + 1, r.bottom - 1, r.right, r.bottom - 1);
    Line(dc, bottomRight, r.right - 1, r.top + 1, r.right - 1, r.bottom);
    r.InflateRect(-1, -1);
  }
}

void CColorTextButton::DrawCaption(CDC& dc, const CRect& r, const CString& caption, COLORREF color) {
  const COLORREF oldColor = dc.SetTextColor(color);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
  const CSize size = dc.GetTextExtent(caption);
  // A caption larger than the rectangle gives a negative offset and sticks out evenly on both
  // sides.
  dc.TextOut(r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2, caption);
  dc.SetTextAlign(oldAlign);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldColor);
}

void CColorTextButton::DrawFocusRect(CDC& dc, const CRect& r) {
  CPen pen(PS_DOT, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.right - 1, r.top);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.left, r.bottom - 1);
  dc.LineTo(r.left, r.top);
  dc.SelectObject(old);
}

void CColorTextButton::DrawFace(CDC& dc, const CRect& r, const CString& caption, int depth) const {
  dc.FillSolidRect(r, m_faceColor);
  DrawBevel(dc, r, depth);
  DrawCaption(dc, r, caption, m_textColor);
}

void CColorTextButton::DrawItem(CDC& dc, const CRect& rect, const CString& caption, UINT state) const {
  CRect focus = rect;
  focus.InflateRect(-4, -4);
  const CString& text = caption;
  DrawFace(dc, rect, text, m_borderDepth);
  if (state & ODS_FOCUS) {
    DrawFocusRect(dc, focus);
    // The pressed face covers everything drawn so far, so the focus rectangle has to be drawn
    // again.
    if (state & ODS_SELECTED) {
      DrawFace(dc, rect, text, -1);
      DrawFocusRect(dc, focus);
    }
  } else if (state & ODS_DISABLED) {
    DrawCaption(dc, rect, text, m_disabledColor);
  }
}
