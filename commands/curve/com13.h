#pragma once
// Command 13: arc by centre, radius, start angle and end angle.  Each value
// is clicked or typed into the value window (the radius as a length, the
// angles in degrees).  Relative input refers to the centre once it is set.
#include "commands/curve/com10.h"

// Guide texts of command 13.
enum : UINT {
  IDS_COM13_CENTRE = 33021,
  IDS_COM13_RADIUS = 33022,
  IDS_COM13_START = 33023,
  IDS_COM13_END = 33024,
};

class CCom13 : public CCom10 {
 public:
  // The steps after the centre and the radius (STEP_CENTRE, STEP_RADIUS).
  enum ArcStep : int {
    STEP_START_ANGLE = 2,  // a click, or degrees typed, for the direction of the arc's start
    STEP_END_ANGLE = 3,    // the same for its end
    STEP_COMPLETE = 4,     // nothing: the arc is made and on its way to the document
  };

  CCom13();

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnInputParam(double value) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Start and end angle from the direction centre -> point; 0 (refused) for
  // the centre itself.
  virtual int SetStart(const CDPoint& point);
  virtual int SetEnd(const CDPoint& point);

  // Takes the band off the screen.
  void EraseTemp(CDC* dc, const CDPoint& point);
  // The value at the cursor for the window: the radius (STEP_RADIUS) or the
  // angle in degrees (STEP_START_ANGLE, STEP_END_ANGLE).
  void SetVal(const CDPoint& point);

 protected:
  // The arc with the value of the current step taken from `at`, and the
  // line from the centre to `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  void ShowWindowFor(const char* caption, BOOL lengths);
};
