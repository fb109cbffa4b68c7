#pragma once
// Command 60: point markers.  Every click adds one marker (one undo step);
// the command stays current.
#include "framework/combase.h"

enum : UINT {
  IDS_COM60_POINT = 33151,
};

class CCom60 : public CComBase {
 public:
  CCom60();
  ~CCom60() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
};
