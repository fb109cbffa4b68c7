#pragma once
// Command 25: mirror copy.  Two clicks give the mirror axis; the mirrored
// copy of the selection (with new group ids) is added and the command ends.
// An axis of zero length (the second click on the first) is refused.
#include "commands/edit/com21.h"

enum : UINT {
  IDS_COM25_SELECT = 33052,
  IDS_COM25_START = 33053,
  IDS_COM25_END = 33054,
};

class CCom25 : public CCom21 {
 public:
  CCom25();

  using CCom21::OnLButtonDown;
  using CCom21::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

  CVect m_vAxis;
};
