#pragma once
// Command 15: ellipse by a diameter (two clicks) and its width (a third).
// Command 16 adds the start and end angle of an elliptic arc, command 17
// draws a quarter ellipse from its start to its end point.
#include "framework/combase.h"

class CEllipse;

// Guide texts of commands 15, 16 and 17.
enum : UINT {
  IDS_COM15_FIRST = 33028,
  IDS_COM15_DIAMETER = 33029,
  IDS_COM15_WIDTH = 33030,
  IDS_COM16_FIRST = 33031,
  IDS_COM16_DIAMETER = 33032,
  IDS_COM16_WIDTH = 33033,
  IDS_COM16_START = 33034,
  IDS_COM16_END = 33035,
  IDS_COM17_START = 33036,
  IDS_COM17_END = 33037,
};

class CCom15 : public CComBase {
 public:
  // The steps (m_nCT) and what each waits for.
  enum Step : int {
    STEP_FIRST = 0,     // a click on the ellipse: one end of its diameter
    STEP_DIAMETER = 1,  // the other end of the diameter (a rubber line from the first)
    STEP_WIDTH = 2,     // a point whose distance from the diameter is the half width
  };

  CCom15();
  ~CCom15() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  CDPoint m_ptFirst;   // first end of the diameter, then the centre
  CDPoint m_ptSecond;  // the cursor end of the rubber line

 protected:
  CEllipse* Ellipse() const;
  // Starts the ellipse (arc flag 0 or 1) with its centre at p.
  CEllipse* NewEllipse(const CDPoint& p, int bArc);
  // Click 2: the diameter from m_ptFirst to p; false when it is too short.
  bool TakeDiameter(const CDPoint& p);
  // The second semi-axis for a point: its distance from the first axis.
  double WidthAt(const CDPoint& p) const;
  // STEP_DIAMETER: the diameter line; STEP_WIDTH: the ellipse of the width at `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Draws `e` temporarily with the figure's pen.
  void DrawEllipse(CDC* dc, CEllipse& e);
};

class CCom16 : public CCom15 {
 public:
  // The steps after those of the ellipse (STEP_FIRST to STEP_WIDTH).
  enum ArcStep : int {
    STEP_START_ANGLE = 3,  // a point in the direction of the arc's start from the centre
    STEP_END_ANGLE = 4,    // a point in the direction of the arc's end (a sweep, not the start)
  };

  CCom16();
  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // STEP_START_ANGLE and STEP_END_ANGLE: the line from the centre to `at`
  // and the arc ending toward `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};

class CCom17 : public CCom15 {
 public:
  // The steps of the quarter ellipse.
  enum QuarterStep : int {
    STEP_QUARTER_START = STEP_FIRST,     // the quarter's start point
    STEP_QUARTER_END = STEP_DIAMETER,    // its end point (not level or plumb with the start)
  };

  CCom17();
  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // The quarter ellipse from the first point to `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};
