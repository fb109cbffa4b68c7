#pragma once
// The coloured "解説" (explanation) button of the slope dialogs: a push
// button whose face and caption are drawn in colours of their own, the
// caption greyed while the button is disabled.  It attaches to a button of
// a dialog by id; clicks go on to the dialog as for any button.
#include "interfaces/win/dialog.h"

class CExplainButton : public CSubclassedControl {
 public:
  // The face colour, the caption colour, the caption colour while disabled
  // and the depth of the bevel (rings of one pixel, 0 none).  FALSE when the
  // dialog has no push button of that id.
  BOOL Attach(UINT id, CDialog* parent, COLORREF faceColor, COLORREF textColor, COLORREF disabledColor,
              int borderDepth);

  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

  COLORREF m_faceColor = 0;
  COLORREF m_textColor = 0;
  COLORREF m_disabledColor = 0;
  int m_borderDepth = 0;
};
