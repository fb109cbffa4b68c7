#pragma once
// CSpinButtonCtrl: the up-down control beside a number field, the one spin
// of every dialog.  It attaches to a custom control of a dialog
// (SubclassDlgItem), draws its two arrows and takes clicks: the upper half
// steps up, the lower half down; held down, a press repeats.
//
// A step first goes to the dialog's handler (UDN_DELTAPOS, OnDeltaPos); when
// the handler takes it (true) the control's own position stays.  Otherwise
// the control moves its position by the acceleration increment within its
// range and writes it, as an integer, into its buddy field.
#include <functional>

#include "interfaces/win/dialog.h"

class CSpinButtonCtrl : public CSubclassedControl {
 public:
  void SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
  }
  int GetRangeLower() const { return m_lower; }
  int GetRangeUpper() const { return m_upper; }
  // One acceleration entry (UDM_SETACCEL): the step of every press.
  void SetAccel(int increment) { m_increment = increment; }
  int GetAccel() const { return m_increment; }
  // The position (clamped to the range).
  void SetPos(int pos);
  int GetPos() const { return m_pos; }
  // The field the position is written into when no handler takes a step.
  void SetBuddy(UINT id) { m_buddy = id; }
  UINT GetBuddy() const { return m_buddy; }

  // UDN_DELTAPOS: the change (> 0 up, ≤ 0 down); true when handled.
  std::function<bool(int delta)> OnDeltaPos;

  // A press of the up (delta > 0) or down arrow.
  void Step(int delta);

  bool OnLButtonDown(CPoint point, CSize client) override;
  bool RepeatsWhileHeld() const override { return true; }
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

 private:
  int m_lower = 0, m_upper = 100;
  int m_pos = 0;
  int m_increment = 1;
  UINT m_buddy = 0;
};
