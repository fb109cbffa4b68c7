#pragma once
// Command 1: single line.  The first click starts the line, the second click
// ends it and hands it to the document; the command stays current.
#include "framework/combase.h"

class CLine;

// Guide texts of command 1.
enum : UINT {
  IDS_COM01_START = 33000,
  IDS_COM01_END = 33001,
};

class CCom01 : public CComBase {
 public:
  CCom01();
  ~CCom01() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // The line under construction (owned), or null.
  CLine* Line() const;
  // The band: the segment from the line's first point to `at`.  With one
  // point that is also its last; once the second point is in, the band
  // still runs from the first point, so the hand-over erases it.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};
