#pragma once
// Command 53: paste.  The view pastes the clipboard (one undo step) and the
// command ends.
#include "framework/combase.h"

class CCom53 : public CComBase {
 public:
  CCom53();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  CString GetComCaption() override;
};
