#pragma once
// CProgressCtrl: the bar of the progress windows, a range and a position,
// drawn by itself (a control of the dialog model; the window shows what it
// draws).
#include "interfaces/win/dialog.h"

class CProgressCtrl : public CSubclassedControl {
 public:
  void SetRange32(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    Invalidate();
  }
  int GetRangeLower() const { return m_lower; }
  int GetRangeUpper() const { return m_upper; }
  void SetPos(int pos) {
    m_pos = pos;
    Invalidate();
  }
  int GetPos() const { return m_pos; }
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

 private:
  int m_lower = 0, m_upper = 100, m_pos = 0;
};
