#pragma once
// Command 55: length of a line segment.  The user picks a segment of an
// existing line near one of its ends and gives the segment's new length by a
// second click or by typing it into the value window; the nearer end moves
// along the segment's direction and takes every point beyond it along.  The
// changed line replaces the picked one as one undo step.
#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

// Guide texts of command 55.
enum : UINT {
  IDS_COM55_PICK = 33116,
  IDS_COM55_LENGTH = 33117,
};

class CCom55 : public CComBase {
 public:
  CCom55();
  ~CCom55() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  void OnInputParam(double value) override;
  CString GetComCaption() override;

  CDPoint m_ptMoveEnd;  // the moving end of the picked segment, where it was
  CDPoint m_ptNewEnd;   // where it goes
  CDPoint m_ptShift;    // displacement used for drawing and moving
  int m_nScale = 1;     // the picked line's scale (property 2)
  CVect m_vSegment;     // the picked segment; its end is the moving end

 protected:
  // The copy with its moving points displaced to `at` (the foot on the
  // segment's line), with the copy's own pen.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // The foot of the perpendicular from p on the segment's line.
  CDPoint Foot(const CDPoint& p) const;
  // Takes the new end; false (nothing changes) when the segment would have
  // no length.
  bool TakeNewEnd(const CDPoint& end);
  // Enter without a new length: the band goes, the copy is dropped, the
  // picked line stays as it was and is no longer selected.
  void Discard();
};
