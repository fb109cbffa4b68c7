#pragma once
// Command 8: closed curve (periodic spline through the clicked points).
// While it is entered the curve holds the fixed points, one point floating
// with the cursor and a closing copy of the first point.  Enter hands it
// over with the floating point as its last point (three fixed points or
// more); Ctrl+W takes the last fixed point back.
#include "framework/combase.h"

class CLine;

class CCom08 : public CComBase {
 public:
  CCom08();
  ~CCom08() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  void DrawTemp(CDC* dc) override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  CLine* Curve() const;
  // The curve with its floating point at `at`, drawn temporarily.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};
