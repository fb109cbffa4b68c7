#pragma once
// What the dimensions drawn on a picked stroke share (36 along a line, 37 on
// an arc): the first click picks the stroke and builds the dimension, the
// mouse then shows it where the second click will place it, and that click
// hands it over as one undo step.  The command stays current.
#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"

class CComPickedSize : public CComBase {
 public:
  ~CComPickedSize() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;

 protected:
  CComPickedSize(UINT pickGuide, UINT positionGuide);
  // Builds the dimension on the stroke picked at `p` (the store's nearest,
  // maybe null) into m_pList; false when that stroke does not fit.
  virtual bool Build(CStroke* picked, const CDPoint& p) = 0;
  // Drops what Build kept besides the list.
  virtual void Forget() {}
  // The dimension under construction, or null.
  CStroke* Dimension() const;

  annot::OwnedList m_pList;
};
