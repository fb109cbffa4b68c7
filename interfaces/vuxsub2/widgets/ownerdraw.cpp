/*
 * Gives owner-drawn boxes access to their items and shared painting steps. The item calls go to
 * the parent dialog under the control's id, so no copy of the texts is held here; without a parent
 * they do nothing or return an empty result. A subclass's DrawItem calls FillItem first, then
 * passes the returned colour to DrawItemText.
 */
#include "interfaces/vuxsub2/widgets/ownerdraw.h"

#include "interfaces/win/dc.h"

void COwnerDrawItems::ResetContent() {
  if (CDialog* d = GetParent()) d->ResetContent(GetDlgCtrlID());
}

int COwnerDrawItems::AddString(const CString& text) {
  CDialog* d = GetParent();
  return d ? d->AddString(GetDlgCtrlID(), text) : -1;
}

int COwnerDrawItems::GetCount() const {
  const CDialog* d = GetParent();
  return d ? d->GetCount(GetDlgCtrlID()) : 0;
}

int COwnerDrawItems::GetCurSel() const {
  const CDialog* d = GetParent();
  return d ? d->GetCurSel(GetDlgCtrlID()) : -1;
}

void COwnerDrawItems::SetCurSel(int index) {
  CDialog* d = GetParent();
  if (!d) return;
  // The range is checked against the current count, so the items must be added before one is
  // selected.
  d->SetCurSel(GetDlgCtrlID(), index >= 0 && index < GetCount() ? index : -1);
}

CString COwnerDrawItems::GetText(int index) const {
  const CDialog* d = GetParent();
  return d && index >= 0 && index < GetCount() ? d->GetLBText(GetDlgCtrlID(), index) : CString();
}

COLORREF COwnerDrawItems::FillItem(CDC& dc, const CRect& rect, UINT state) {
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  // The closed part of a combo (ODS_COMBOBOXEDIT) gets no frame even when its item is selected.
  if ((state & ODS_SELECTED) && !(state & ODS_COMBOBOXEDIT)) {
    CPen pen(PS_SOLID, 2, RGB(0, 120, 215));
    CPen* old = dc.SelectObject(&pen);
    CBrush hollow;
    // Rectangle also fills its inside with the current brush; the null brush leaves the background
    // as it is.
    hollow.CreateNullBrush();
    CBrush* oldBrush = dc.SelectObject(&hollow);
    dc.Rectangle(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    // The old brush and pen go back before the local ones are destroyed at the end of the block.
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
  }
  return (state & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(0, 0, 0);
}

void COwnerDrawItems::DrawItemText(CDC& dc, const CRect& rect, const CString& text, COLORREF color) {
  if (text.IsEmpty() || rect.right <= rect.left) return;
  const CSize extent = dc.GetTextExtent(text);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  // A text 12 high in a row of 18 starts 3 below the top.
  dc.TextOut(rect.left, rect.top + (rect.bottom - rect.top - extent.cy) / 2, text);
}
