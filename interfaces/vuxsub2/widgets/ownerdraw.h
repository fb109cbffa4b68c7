#pragma once
// Owner-drawn combo and list boxes of the core library: the items are the
// dialog control's own items (their texts are what scripts and screen
// readers see), and each item is drawn with a picture by the subclass.
#include "interfaces/win/dialog.h"

class CDC;

class COwnerDrawItems : public CSubclassedControl {
 public:
  // The control's items, through the dialog (nothing without one).
  void ResetContent();
  int AddString(const CString& text);
  int GetCount() const;
  int GetCurSel() const;
  // -1 clears; an index out of range clears too.
  void SetCurSel(int index);
  CString GetText(int index) const;

  int MeasureItem() const override { return 18; }

 protected:
  // The item's background: white, a highlight frame when selected, grey
  // text colour when disabled.  Returns the colour for the item's text.
  static COLORREF FillItem(CDC& dc, const CRect& rect, UINT state);
  // The item's text left-aligned and vertically centred in `rect`.
  static void DrawItemText(CDC& dc, const CRect& rect, const CString& text, COLORREF color);
};
