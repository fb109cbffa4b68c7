#pragma once
// Command 108 "図形から 展開図・面積集計表を作成": slope blocks from drawn
// outlines.  The user selects the lines of one or more closed outlines
// (with inner dividing lines if wished), taken at the start when strokes
// are selected already, or confirmed with Enter.  Each outline is
// triangulated into blocks of the slope-area site; its triangle lines and
// numbered balloons go to the drawing as one group and the area table of
// the first block (at the paper origin) as the next, in one undo step; then
// the command ends.  Without a closed outline it says so and adds nothing.
#include "slope/frames/com102.h"

class CCom108 : public CCom102 {
 public:
  CCom108();
  ~CCom108() override = default;

  using CComBase::OnLButtonDown;
  using CComBase::OnLButtonUp;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC*, CDPoint) override {}
  void OnLButtonUp(CDC*, CDPoint) override {}
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC*) override {}
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  int IsEntryQuiq() override { return 0; }
  CString GetComCaption() override;
  void SetTempData(double, CDPoint) override {}

 private:
  bool m_bDone = false;
};
