#pragma once
// Command 23: rotate.  Centre, reference direction, target direction (a
// click, or an angle typed into the value window "角度": the absolute
// direction of the target line in degrees).  The selection turns by the
// angle from the reference to the target direction and stays selected.
#include "commands/edit/com21.h"

enum : UINT {
  IDS_COM23_SELECT = 33044,
  IDS_COM23_CENTRE = 33045,
  IDS_COM23_FROM = 33046,
  IDS_COM23_TO = 33047,
};

class CCom23 : public CCom21 {
 public:
  CCom23();
  ~CCom23() override;

  using CCom21::OnLButtonDown;
  using CCom21::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void OnInputParam(double value) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The turning angle of the last target (radians).
  double GetTurn() const { return m_dAngle; }

 protected:
  // Centre click and reference click (click counter 0 and 1); false when
  // the click was not one of them.
  bool TakeCentreOrReference(const CDPoint& point);
  // Line from the centre (click counter 1), or the turned selection with the
  // reference and cursor lines (2 and more).
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // A typed direction (degrees) as a click at 100 mm from the centre.
  void ClickInDirection(double degrees);
  void ShowValueWindow(bool show);

  CDPoint m_ptRef;
  CDPoint m_ptAngle;
  double m_dAngle = 0.0;
};
