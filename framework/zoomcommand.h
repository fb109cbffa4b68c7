#pragma once
// The zoom-window command: two clicks give the corners of the area to show.
// While its state is not 0 it receives the view's input instead of the
// current command.
#include "framework/combase.h"


class CZoomCommand : public CComBase {
 public:
  CZoomCommand();
  ~CZoomCommand() override;
  unsigned long OnLButtonDown(CDC* dc, CPoint point) override;
  void OnMouseMove(CDC* dc, CPoint point) override;
  void DrawTemp(CDC* dc) override;
  // Esc: erases a rectangle being dragged and restores the cursor.
  void Cancel(IVuxView* view);

  CPoint m_ptCorner1;
  CPoint m_ptCorner2;
  int m_nState = 0;        // 0 inactive, 1 waiting for the first corner, 2 dragging
  int m_nSavedCursor = 0;  // cursor kind to restore
};
