#pragma once
// Command 14: circle tangent to two straight lines.  The user picks two line
// segments; the circle's centre then runs along the guide line between them
// (the bisector of the angle where the picks were made, or the middle line
// of parallel lines) and touches the line whose foot is nearer the cursor.
// A click places it.  The command stays for the next pair of lines.
#include <memory>

#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CLine;
class CViewInfo;

// Guide texts of command 14.
enum : UINT {
  IDS_COM14_LINE1 = 33025,
  IDS_COM14_LINE2 = 33026,
  IDS_COM14_PLACE = 33027,
};

class CCom14 : public CComBase {
 public:
  // The steps (m_nCT) and what each waits for.
  enum Step : int {
    STEP_LINE1 = 0,  // a pick on a straight segment of a line: the first tangent
    STEP_LINE2 = 1,  // a pick on another segment: the second tangent
    STEP_PLACE = 2,  // a click placing the circle that follows the cursor between the two
  };

  CCom14();
  ~CCom14() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The picks: 1 when taken.
  int SetVect1(CDC* dc, IVuxView* view, const CDPoint& point);
  int SetVect2(CDC* dc, IVuxView* view, const CDPoint& point);
  // Places the circle for the cursor at `point` (side, centre, radius).
  void DrawCircle(CDC* dc, CViewInfo* info, const CDPoint& point);
  // Drops the picks and the circle; side 1, start 0, end 6.283185308.
  void ClearArc();

  std::unique_ptr<CVect> m_pVect1, m_pVect2;  // the picked segments
  std::unique_ptr<CLine> m_pLine1, m_pLine2;  // highlighted along them
  CDPoint m_ptFoot1, m_ptFoot2;  // feet of the pick (then of the cursor)
  CDPoint m_ptCross;             // where the two lines meet
  CVect m_vGuide;                // the line the centre runs along
  int m_nSide = 1;               // the line the circle touches at the foot
  CDPoint m_ptOri;               // the circle being placed
  double m_dRad = 0.0;
  int m_nKind = 0;
  double m_dStart = 0.0;
  double m_dEnd = 6.283185308;

 protected:
  // STEP_PLACE: the circle as last placed.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Picks a straight segment of a line at `point` (a new CVect, or null).
  CVect* PickSegment(IVuxView* view, const CDPoint& point);
  // Sets the circle for the cursor (no drawing).
  bool PlaceCircle(const CDPoint& point);
  // The pick highlights off the screen.
  void CancelPickHilights();
  // Hands the finished arc or circle to the document (one undo step).
  CStroke* EntryArc();
};
