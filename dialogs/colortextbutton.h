#pragma once
// CColorTextButton: an owner-drawn push button with its own face, text and
// disabled-text colours and a bevelled border of a given depth (the number
// of one-pixel rings: positive raised, negative sunken, 0 none).
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CDC;
class CDialog;

class CColorTextButton {
 public:
  // Takes over the dialog's button of that id; FALSE (nothing stored) when
  // the dialog has no such button.
  BOOL Attach(UINT id, CDialog* parent, COLORREF faceColor, COLORREF textColor, COLORREF disabledColor,
              int borderDepth);
  bool IsAttached() const { return m_nID != 0; }
  UINT GetDlgCtrlID() const { return m_nID; }

  // One draw request: the item rectangle, the caption (the button's text) and the ODS_ state.
  void DrawItem(CDC& dc, const CRect& rect, const CString& caption, UINT state) const;

  // The bevel of `depth` rings inside `rect`.
  static void DrawBevel(CDC& dc, CRect rect, int depth);
  // Ring i (0 outermost) of a bevel of n rings: the light and the dark grey.
  static COLORREF LightGrey(int i, int n);
  static COLORREF DarkGrey(int i, int n);

  COLORREF m_textColor = 0;
  COLORREF m_faceColor = 0;
  COLORREF m_disabledColor = 0;
  int m_borderDepth = 0;

 private:
  void DrawFace(CDC& dc, const CRect& rect, const CString& caption, int depth) const;
  static void DrawCaption(CDC& dc, const CRect& rect, const CString& caption, COLORREF color);
  static void DrawFocusRect(CDC& dc, const CRect& rect);
  UINT m_nID = 0;
};
