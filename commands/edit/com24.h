#pragma once
// Command 24: rotated copies.  As rotate, but every target click (or typed
// direction) adds one turned copy, always turned from the reference
// direction, until Enter or Esc.
#include "commands/edit/com23.h"

enum : UINT {
  IDS_COM24_SELECT = 33048,
  IDS_COM24_CENTRE = 33049,
  IDS_COM24_FROM = 33050,
  IDS_COM24_TO = 33051,
};

class CCom24 : public CCom23 {
 public:
  CCom24();

  using CCom23::OnLButtonDown;
  using CCom23::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnInputParam(double value) override;
  CString GetComCaption() override;
};
