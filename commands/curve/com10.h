#pragma once
// Command 10: circle by its centre and radius.  The first click sets the
// centre; the radius follows the cursor and is taken by a second click or
// typed into the value window ("半径").  The command stays current.
#include "framework/combase.h"

class CArc;

// Guide texts of command 10.
enum : UINT {
  IDS_COM10_CENTRE = 33017,
  IDS_COM10_RADIUS = 33018,
};

class CCom10 : public CComBase {
 public:
  // The steps (m_nCT) and what each waits for.
  enum Step : int {
    STEP_CENTRE = 0,  // a click on the centre
    STEP_RADIUS = 1,  // a click at the radius from it, or the radius typed
  };

  CCom10();
  ~CCom10() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnInputParam(double value) override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Radius := distance from the centre to `point`; refused (0) when that is
  // kMinRadius or less.
  int SetRad(const CDPoint& point);

 protected:
  // The circle or arc under construction (owned), or null.
  CArc* Arc() const;
  // Starts a new arc of `kind` (centre at `centre`, radius 0, start 0, end
  // 3.141592654).
  CArc* NewArc(const CDPoint& centre, int kind);
  // The circle through `at` and the line from the centre to `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Hands the finished arc over (the common step of the circle commands).
  CStroke* HandOverArc();
};
