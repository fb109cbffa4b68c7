#pragma once
// Command 48 "ﾊﾟﾀｰﾝﾊｯﾁﾝｸﾞ": the browser picks a hatch-pattern file and a
// size; the outline is entered as a closed figure and Enter hatches it with
// the pattern's cell repeated.  The hatch keeps the cell: the drawing does
// not change when the pattern file moves or is deleted.
#include "commands/parts/hatchfigure.h"

enum : UINT {
  IDS_COM48_SETTINGS = 33106,
  IDS_COM48_OUTLINE = 33107,
  IDS_COM48_MAKING = 33108,
};

class CCom48 : public CHatchFigure {
 public:
  CCom48();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 private:
  double m_dScale = 1.0;
  int m_bMaking = 0;
};
