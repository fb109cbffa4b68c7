#pragma once
// Command 49 "ﾊｯﾁﾊﾟﾀｰﾝ登録": a rectangle by two diagonal corners; the
// straight lines of the drawing clipped to it become a hatch pattern (the
// rectangle's box is the repeat cell), written through CSavePart.
#include "commands/line/com03.h"

class CCom49 : public CCom03 {
 public:
  CCom49();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  CString GetComCaption() override;
};
