#pragma once
// CSliderCtrl: a trackbar on a custom control of a dialog (SubclassDlgItem).
// A click puts the thumb at the nearest position of the range; the dialog
// then hears Notify::Clicked (the release of the thumb, NM_RELEASEDCAPTURE).
#include "interfaces/win/dialog.h"

class CSliderCtrl : public CSubclassedControl {
 public:
  void SetRange(int minPos, int maxPos);
  int GetRangeMin() const { return m_min; }
  int GetRangeMax() const { return m_max; }
  void SetTicFreq(int freq) { m_tic = freq > 0 ? freq : 1; }
  int GetTicFreq() const { return m_tic; }
  // Clamped to the range.
  void SetPos(int pos);
  int GetPos() const { return m_pos; }
  // The highlighted part of the track (min > max: none).
  void SetSelection(int minPos, int maxPos) {
    m_selMin = minPos;
    m_selMax = maxPos;
  }
  void ClearSel() { m_selMin = 1, m_selMax = 0; }
  int GetSelectionMin() const { return m_selMin; }
  int GetSelectionMax() const { return m_selMax; }
  bool HasSelection() const { return m_selMin <= m_selMax; }

  // The position a click at x of a client area `width` pixels wide stands for.
  int PosAt(int x, int width) const;
  bool OnLButtonDown(CPoint point, CSize client) override;
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

 private:
  int m_min = 0, m_max = 100, m_tic = 1, m_pos = 0;
  int m_selMin = 1, m_selMax = 0;
};
