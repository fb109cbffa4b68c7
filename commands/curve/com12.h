#pragma once
// Command 12: circle by the two ends of a diameter.
#include "commands/curve/arcbypoints.h"

// Guide text of command 12.
enum : UINT { IDS_COM12_DIAMETER = 33020 };

class CCom12 : public CComArcByPoints {
 public:
  CCom12();
  ~CCom12() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CString GetComCaption() override;

  // Centre := the midpoint of the first end and `point`, radius := half
  // their distance; refused (0) when that is kMinRadius or less.
  int SetRad(const CDPoint& point);

  // m_ptFirst is the first end of the diameter.

 protected:
  // The circle on the diameter from the first end to `at`, and that diameter.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};
