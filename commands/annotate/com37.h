#pragma once
// Command 37: arc-length dimension of a picked arc.  The first click picks
// the arc, the second sets the radius at which the dimension is drawn.  The
// command stays current.
#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"

class CSizeArc;

enum : UINT {
  IDS_COM37_PICK = 33073,
  IDS_COM37_POSITION = 33074,
};

class CCom37 : public CComBase {
 public:
  CCom37();
  ~CCom37() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  CSizeArc* Size() const;

  annot::OwnedList m_pList;
};
