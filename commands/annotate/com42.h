#pragma once
// Command 42: linear dimension of the vertical distance between two feet
// (command 41 with a vertical dimension line).
#include "commands/annotate/com41.h"

class CCom42 : public CCom41 {
 public:
  void SetSizeLinePosition(CSizeLine* size, const CDPoint& p) override;
  CString GetComCaption() override;
};
