#pragma once
// What the arc and circle commands 11 and 12 share: paper points with point
// snapping, one guide text, the arc under construction started at the first
// click, and the hand-over of the finished figure with the current line type
// and layer.
#include "framework/combase.h"

class CArc;

class CComArcByPoints : public CComBase {
 public:
  ~CComArcByPoints() override;

  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;

  CDPoint m_ptFirst;  // the first click

 protected:
  explicit CComArcByPoints(UINT guide);
  CArc* Arc() const;
  // The first click: a new arc of `kind` (CArc::ARC or CArc::CIRCLE) of no
  // radius at `p`, which becomes the first point; the counter goes to 1.
  unsigned long StartArc(const CDPoint& p, int kind);
};
