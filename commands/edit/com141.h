#pragma once
// Command 141: delete everything outside the selected closed figures.  The
// union of the figures is the outline; every stroke on a visible, editable
// layer (the figures themselves excepted) is cut to its parts inside, or
// removed when wholly outside (one undo step).  Texts, dimensions, leaders,
// marks, parts and pictures stay whole unless wholly outside; hatches have
// their outline clipped.  Without a closed figure nothing happens and the
// command stays.
#include "commands/edit/com52.h"

enum : UINT { IDS_COM141_SELECT = 61459 };

class CCom141 : public CCom52 {
 public:
  CCom141();
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  bool Work() override;
};
