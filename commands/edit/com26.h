#pragma once
// Commands 26 (group) and 27 (ungroup).  The selection (chosen first when
// there is none) gets one new group id (two strokes or more), or group id 0;
// one undo step, and the command ends.
#include "framework/combase.h"

enum : UINT { IDS_COM26_SELECT = 33100 };

class CCom26 : public CComBase {
 public:
  CCom26();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // Gives the copies their new group id; false when nothing is to change.
  virtual bool Regroup(CMyObList& copies);
};
