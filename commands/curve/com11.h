#pragma once
// Command 11: arc through three points.  The first and second clicks are the
// arc's ends, the third a point it passes through.
#include "commands/curve/arcbypoints.h"

// Guide text of command 11.
enum : UINT { IDS_COM11_POINT = 33019 };

class CCom11 : public CComArcByPoints {
 public:
  CCom11();
  ~CCom11() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CString GetComCaption() override;

  // m_ptFirst is the start of the arc.
  CDPoint m_ptSecond;  // end of the arc

 protected:
  // Counter 1: the line from the first point to `at`; counter 2: the arc
  // from the first to the second point through `at` (nothing when the three
  // lie on one line).
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};
