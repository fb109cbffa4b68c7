#pragma once
// Command 38: radius dimension.  The first click sets the centre, the
// second the arrow tip.  The command stays current.
#include "framework/combase.h"

class CSizeRadius;

enum : UINT {
  IDS_COM38_CENTRE = 33075,
  IDS_COM38_TIP = 33076,
};

class CCom38 : public CComBase {
 public:
  CCom38();
  ~CCom38() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  CSizeRadius* Size() const;
};
