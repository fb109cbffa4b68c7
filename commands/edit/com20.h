#pragma once
// Command 20: erase.  Starts in the selection phase; every confirmed
// selection is erased (one undo step each) and the selection phase comes
// back.  With strokes already selected they are erased at once and the
// command ends.
#include "framework/combase.h"

enum : UINT { IDS_COM20_SELECT = 33110 };

class CCom20 : public CComBase {
 public:
  CCom20();
  using CComBase::OnLButtonDown;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  int IsEntryQuiq() override { return 1; }
  CString GetComCaption() override;
};
