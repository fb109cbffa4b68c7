#pragma once
// Command 62: balloon leader (○ □ △ at the end of the line holding a second
// text); clicks as for command 34.  Its texts, sizes, font and shape are
// remembered for the run.
#include "commands/annotate/com34.h"

class CCom62 : public CCom34 {
 public:
  CString GetComCaption() override;

  // Remembered for the run.
  static CString s_strLineText, s_strBalloonText;
  static double s_dWidth, s_dHeight, s_dSpace;
  static CString s_strFont;
  static int s_nCharSet;
  static int s_nBalloonType;

 protected:
  CStroke* MakeLeader(const CLine& line) override;
};
