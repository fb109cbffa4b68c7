#pragma once
// Command 39: angle dimension.  Centre, a point on the start ray, a point on
// the end ray (the fan opens counter-clockwise from the start ray), then the
// radius of the dimension arc.  The command stays current.
#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"

class CSizeAngle;
class CViewInfo;

enum : UINT {
  IDS_COM39_CENTRE = 33077,
  IDS_COM39_START = 33078,
  IDS_COM39_END = 33079,
  IDS_COM39_RADIUS = 33080,
};

class CCom39 : public CComBase {
 public:
  CCom39();
  ~CCom39() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The opening between the rays: a line along the start ray out to the
  // end-ray point's distance and the arc of that radius from the start ray
  // counter-clockwise to the end ray.
  void DrawFan(CDC* dc, CViewInfo* view);

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  CSizeAngle* Size() const;

  annot::OwnedList m_pList;
  CDPoint m_ptCentre, m_ptStart, m_ptEnd;
};
