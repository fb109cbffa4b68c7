#pragma once
// Command 56: connect the selected strokes into polylines where their ends
// meet (one undo step).  Strokes that join nothing stay as they are.
#include "framework/combase.h"

class CMyObList;

class CCom56 : public CComBase {
 public:
  CCom56();
  ~CCom56() override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override { guide.Empty(); }
  CString GetComCaption() override;

 protected:
  CMyObList* m_pWork = nullptr;
};
