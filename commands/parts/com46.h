#pragma once
// Command 46 "部品の登録": the selected strokes (or, without a selection,
// those the user selects and confirms with Enter) are copied, centred on
// the paper origin and written as a part file through CSavePart.
#include "framework/combase.h"

enum : UINT {
  IDS_COM46_SELECT = 33099,
  IDS_COM46_REGISTER = 33150,
};

class CCom46 : public CComBase {
 public:
  CCom46();
  CStroke* OnEntryStroke() override;
  void SetSelectEnter() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 private:
  bool m_bDone = false;
};
