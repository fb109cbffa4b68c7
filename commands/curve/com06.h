#pragma once
// Command 6: a common tangent of two circles.  The user picks two circles;
// of their common tangents (up to four) the one nearest the cursor is shown
// and a click adds it as a line.  The command stays for the next pair.
#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CArc;

// Guide texts of command 6.
enum : UINT {
  IDS_COM06_CIRCLE1 = 33008,
  IDS_COM06_CIRCLE2 = 33009,
  IDS_COM06_POSITION = 33010,
};

class CCom06 : public CComBase {
 public:
  CCom06();
  ~CCom06() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Finds the common tangents; returns how many (0 to 4).
  int MakeVect();
  // The tangent of the sign pair (a, b) (outer ones have a == b); 1 when it exists.
  int GetSessen(CVect& out, int a, int b);
  // Index of the candidate nearest p (the earlier one on a tie).
  int SelectNear(const CDPoint& p) const;

  CArc* m_pCircle1 = nullptr;  // the picked circles (the document's)
  CArc* m_pCircle2 = nullptr;
  CVect m_vSessen[4];          // candidates: start on circle 1, end on circle 2
  int m_nSessen = 0;
  int m_nNear = -1;

 protected:
  // The candidate nearest `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  void CancelCircles();
};
