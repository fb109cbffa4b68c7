#pragma once
// Command 27: ungroup (every selected stroke gets group id 0).
#include "commands/edit/com26.h"

class CCom27 : public CCom26 {
 public:
  CString GetComCaption() override;

 protected:
  bool Regroup(CMyObList& copies) override;
};
