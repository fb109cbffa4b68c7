#pragma once
// Command 47 "斜線ﾊｯﾁﾝｸﾞ": the cross-hatch dialog sets angle, spacings and
// style; the outline is entered as a closed figure and Enter hatches it.
#include "commands/parts/hatchfigure.h"

enum : UINT {
  IDS_COM47_SETTINGS = 33104,
  IDS_COM47_OUTLINE = 33105,
};

class CCom47 : public CHatchFigure {
 public:
  CCom47();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  const CString& GetPatternName() const { return m_strPattern; }

 private:
  CString m_strPattern;
};
