#pragma once
// Command 9: arc tangent to two straight lines.  The picks and the placing
// of the circle are those of command 14; then the start and the end angle
// are clicked or typed (degrees) into the value window.
#include "commands/curve/com14.h"

// Guide texts of command 9.
enum : UINT {
  IDS_COM09_LINE1 = 33012,
  IDS_COM09_LINE2 = 33013,
  IDS_COM09_PLACE = 33014,
  IDS_COM09_START = 33015,
  IDS_COM09_END = 33016,
};

class CCom09 : public CCom14 {
 public:
  // The steps after those of the circle (STEP_LINE1 to STEP_PLACE).
  enum ArcStep : int {
    STEP_START_ANGLE = 3,  // a click, or degrees typed, for the direction of the arc's start
    STEP_END_ANGLE = 4,    // the same for its end (not the start's direction)
  };

  CCom09();
  ~CCom09() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void OnInputParam(double value) override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  CDPoint m_ptLast;  // the cursor end of the angle's rubber line

 protected:
  // STEP_PLACE: the circle; STEP_START_ANGLE and STEP_END_ANGLE: the arc
  // with that angle toward `at`, and the line from the centre to `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  void ShowAngleWindow(const char* caption);
};
