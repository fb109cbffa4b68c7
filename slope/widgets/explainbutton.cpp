/*
 * Paints a push button in its own colours once Attach has bound it to a dialog control. Attach
 * checks the control and stores the colours and bevel depth before subclassing; DrawItem reads
 * them, with the caption, at every paint.
 */
#include "slope/widgets/explainbutton.h"

#include <algorithm>

#include "interfaces/win/dc.h"

BOOL CExplainButton::Attach(UINT id, CDialog* parent, COLORREF faceColor, COLORREF textColor,
                            COLORREF disabledColor, int borderDepth) {
  if (!parent) return FALSE;
  const ControlState* c = parent->Control(id);
  if (!c || (c->kind != ControlKind::Button && c->kind != ControlKind::DefButton)) return FALSE;
  m_faceColor = faceColor;
  m_textColor = textColor;
  m_disabledColor = disabledColor;
  m_borderDepth = borderDepth;
  return SubclassDlgItem(id, parent);
}

void CExplainButton::DrawItem(CDC& dc, const CRect& rect, int, UINT state) {
  const ControlState* c = GetParent() ? GetParent()->Control(GetDlgCtrlID()) : nullptr;
  const CString caption = c ? c->text : CString();
  // The window draws the button's frame; the face lies inside the bevel.
  CRect face = rect;
  // The depth is held to 0 to 4 pixels, so 10 insets the face by 4 and -1 by nothing.
  const int inset = std::clamp(m_borderDepth, 0, 4);
  face.InflateRect(-inset, -inset);
  dc.FillSolidRect(face, m_faceColor);
  const COLORREF oldColor = dc.SetTextColor((state & ODS_DISABLED) ? m_disabledColor : m_textColor);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
  const CSize size = dc.GetTextExtent(caption);
  const int shift = (state & ODS_SELECTED) ? 1 : 0;
  // The caption is centred in the full rect, not the face: 40 wide in a 100 wide button, it starts
  // at 30, or 31 while pressed.
  dc.TextOut(rect.left + (rect.Width() - size.cx) / 2 + shift, rect.top + (rect.Height() - size.cy) / 2 + shift,
             caption);
  dc.SetTextAlign(oldAlign);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldColor);
}
