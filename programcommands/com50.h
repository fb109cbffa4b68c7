#pragma once
// Command 50 "原寸座標の原点": the point of the paper that stands for a given
// real-world coordinate.  The user clicks the point (or keeps the current
// one) and types its real coordinate (metres) in CSetCoordOriDlg.  The
// change marks the drawing modified and is one undo step.
#include "framework/combase.h"

class CCom50 : public CComBase {
 public:
  CCom50();

  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  CString GetComCaption() override;

  CDPoint m_ptPicked;
  CDPoint m_ptValue;
};
