#pragma once
// The nine-area text position picker (CTextPosWnd) of the text dialog and
// the text property page: where a text lies around its origin point.  It
// attaches to a custom control of a dialog (SubclassDlgItem), draws it, and
// takes the code of the area a left click falls in.
//
// Codes: horizontal 0 text right of the origin, 2 left of it, 6 centred;
// plus vertical 0 below, 8 above, 16 centred on the origin's height.
//
//     10  14   8
//     18  22  16
//      2   6   0
#include "interfaces/win/dialog.h"

class CTextPosWnd : public CSubclassedControl {
 public:
  void SetPosition(int code) {
    m_nPos = code;
    m_bSet = 1;
  }
  int GetPosition() const { return m_nPos; }
  // 1 once a code was set or clicked; while 0 no sample text is drawn.
  int IsSet() const { return m_bSet; }
  // Back to no position (no sample text); the code stays.
  void ClearPosition() { m_bSet = 0; }

  // The code of the area under `point` of a client area of `client` pixels,
  // -1 outside it.
  static int CodeAt(CPoint point, CSize client);
  // A click at `point`: the area's code, set.  False (nothing changed)
  // outside the client area.
  bool OnLButtonDown(CPoint point, CSize client) override;
  // Draws the picker into the client rectangle `r`: a white box, the
  // sample "ＡＢＣ" placed by the code when set, and the dotted cross.
  void OnPaint(CDC& dc, const CRect& r) const;
  void DrawItem(CDC& dc, const CRect& rect, int /*item*/, UINT /*state*/) override { OnPaint(dc, rect); }

 private:
  int m_nPos = 0;
  int m_bSet = 0;
};
