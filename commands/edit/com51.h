#pragma once
// Command 51: resize.  The factors come from CCom51Dlg; a base click scales
// the selection about it, a target click places the scaled strokes there
// (selected, one undo step) and the command ends.  A circle or arc scaled
// unevenly becomes an ellipse or elliptic arc.
#include "commands/edit/com22.h"

enum : UINT {
  IDS_COM51_SELECT = 33085,
  IDS_COM51_FACTOR = 33090,
  IDS_COM51_BASE = 33086,
  IDS_COM51_TARGET = 33087,
};

class CCom51 : public CCom22 {
 public:
  CCom51();

  using CCom22::OnLButtonDown;
  using CCom22::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  int IsFactorSet() const { return m_bFactorSet; }
  CDPoint GetFactors() const { return CDPoint(m_dX, m_dY); }

 protected:
  // Asks the factors; false (and the command ends) when cancelled.
  bool AskFactors(bool updateView);

  int m_bFactorSet = 0;
  double m_dX = 1.0;
  double m_dY = 1.0;
  int m_bTextSize = 1;
};
