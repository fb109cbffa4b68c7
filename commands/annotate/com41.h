#pragma once
// Command 41: linear dimension of the horizontal distance between two feet,
// and the base of commands 42 (vertical distance) and 43 (aligned).  Foot 1,
// foot 2, then the place of the dimension line; further clicks divide the
// dimension into parts; Enter hands the parts over as one step.  The command
// stays current.
#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"

class CSizeLine;

enum : UINT {
  IDS_SIZE_FOOT1 = 33081,
  IDS_SIZE_FOOT2 = 33082,
  IDS_SIZE_POSITION = 33083,
  IDS_SIZE_DIVIDE = 33084,
};

class CCom41 : public CComBase {
 public:
  CCom41();
  ~CCom41() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The partial dimension that a division click at `point` divides: the
  // first whose dimension line holds the foot of `point` strictly between
  // its ends; none when the foot falls outside every part.
  CSizeLine* SearchDividedSizeLine(const CDPoint& point);
  // Places the dimension line of `size` for the cursor point `p` (feet kept).
  virtual void SetSizeLinePosition(CSizeLine* size, const CDPoint& p);

  // The partial dimensions under construction (none before the first click).
  const CMyObList* Parts() const { return m_pList.get(); }

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  CSizeLine* First() const;

  annot::OwnedList m_pList;
  CDPoint m_ptFoot;    // foot of the cursor on the first dimension's line
  CDPoint m_ptCursor;  // the cursor of the division preview
};
