#pragma once
// Command 65: break the selected polylines at their bend points into
// separate lines (one undo step); other selected kinds are left out.
#include "commands/edit/com21.h"

class CCom65 : public CCom21 {
 public:
  CCom65();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override { guide.Empty(); }
  CString GetComCaption() override;

  CMyObList* MakeSeparateLines(CMyObList* list);
};
