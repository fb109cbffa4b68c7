#pragma once
// Command 19: the selected strokes take the current line type and the active
// layer (one undo step); the command ends at once.
#include "framework/combase.h"

class CCom19 : public CComBase {
 public:
  CCom19();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  CString GetComCaption() override;
};
