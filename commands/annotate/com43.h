#pragma once
// Command 43: linear dimension of the distance between two feet, the
// dimension line parallel to them (command 41 with an aligned line).
#include "commands/annotate/com41.h"

class CCom43 : public CCom41 {
 public:
  void SetSizeLinePosition(CSizeLine* size, const CDPoint& p) override;
  CString GetComCaption() override;
};
