#pragma once
// Command 66: explode the selected parts into their strokes as placed in the
// drawing (one undo step); other selected kinds are left as they are.
#include "commands/edit/com52.h"

class CCom66 : public CCom52 {
 public:
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  bool Work() override;
};
