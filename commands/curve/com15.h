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
  // Counter 1: the diameter line; counter 2: the ellipse of the width at `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Draws `e` temporarily with the figure's pen.
  void DrawEllipse(CDC* dc, CEllipse& e);
};

class CCom16 : public CCom15 {
 public:
  CCom16();
  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // Counters 3 and 4: the line from the centre to `at` and the arc ending
  // toward `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};

class CCom17 : public CCom15 {
 public:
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
