#pragma once
// Command 102 "のり枠作成（範囲）": a slope frame laid as a grid in an outline.
// The user selects the lines that bound the area (Enter), clicks the grid's
// origin, picks the outline side that gives its direction, answers the
// frame dialog, then moves or turns the previewed grid by dragging (the move
// dialog chooses which; Shift while turning makes it horizontal) and
// confirms with Enter.  The build (cancellable in its progress window) adds
// the opening outlines, optionally haunches, water-cut lines and anchors, in
// one group, and the centre lines with their grid-point marks in the next
// group, as one undo step; then the command ends.
//
// Click counter: 0 selecting the outline, 1 origin, 2 direction, 3 frame
// dialog, 4 adjusting.
//
// Contract for the commands built on this one (independent plates and the
// slope-area commands that start from a closed outline): they keep the
// constructor and destructor, the click counter above, MakeEdge as the way
// from the selection to m_pOutline, SetSelectEnter (MakeEdge at counter 0,
// then the normal cursor), and may keep or replace OnLButtonUp (finishes a
// drag at counter 4), DrawTemp (origin mark and preview in XOR, silent
// while building) and SetTempData (the preview for an angle and an offset
// of the origin).  They read m_pTempList, m_Origin, m_dFrameAngle,
// m_pOutline, m_pInner and the move dialog's mode.  Lengths are paper
// millimetres, angles radians.
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "slope/frames/com101.h"
#include "slope/frames/com102dlg.h"
#include "slope/frames/com102settings.h"
#include "slope/frames/framegrid.h"

class CArc;
class CDC;
class CViewInfo;

class CCom102 : public CCom101 {
 public:
  enum : UINT {
    IDS_COM102_LINES = 33123,
    IDS_COM102_ORIGIN = 33124,
    IDS_COM102_DIRECTION = 33125,
    IDS_COM102_SIZE = 33126,
    IDS_COM102_ADJUST = 33127,
  };
  // The click counter's states.
  enum : int { CT_OUTLINE = 0, CT_ORIGIN = 1, CT_DIRECTION = 2, CT_DIALOG = 3, CT_ADJUST = 4 };

  CCom102();
  ~CCom102() override;

  // The settings of the run (frame dialog and options).
  static CCom102Settings& Settings();

  using CComBase::OnLButtonDown;
  using CComBase::OnLButtonUp;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void OnLButtonUp(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  int GetEnBack() override { return 0; }
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  int IsEntryQuiq() override { return 0; }
  CString GetComCaption() override;
  // The preview for the grid at `angle` with the origin moved by `offset`.
  virtual void SetTempData(double angle, CDPoint offset);

  // The selection joined into the closed outline m_pOutline: on success the
  // click counter goes from 0 to 1; otherwise a message and the selection
  // goes on.  The selection is cleared either way.
  void MakeEdge();

  // The grid for an origin, angle and nudge with this command's width and
  // pitches.
  FrameGrid Grid(const CDPoint& p, double angle, double nudge) const;

  // The build's progress window (created at Enter).
  CProgressDlg* Progress() { return m_pProgress; }
  CCom102_Dlg2& MoveDlg() { return m_dlgMove; }

  // ---- outline offsets and grid beams (new strokes owned by the caller)
  // Marks the outline's points with the line types of the selected sides.
  void SetFlag(CLine* outline);
  // The offset polygon: mode 0 the inner outline (w inside ordinary sides,
  // w/2 inside open ones), mode 1 the boundary frames' centre lines (w/2
  // inside ordinary sides, on the open ones).  Null below 4 points.
  CLine* SpecialParaLine(CLine* outline, int openType, int mode);
  // The boundary frames' centre lines as polylines (centre-line line type
  // and layer); null below 4 points.
  CMyObList* SpecialParaLine2(CLine* outline, int openType);
  // Beam outlines of the horizontal frames; the water-cut candidates go to
  // `waterCut`.
  CMyObList* MakeV(CMyObList* waterCut);
  // Beam outlines of the vertical frames.
  CMyObList* MakeH();
  // The pieces of the inner outline outside every beam; null when cancelled.
  CMyObList* MakeBoolListEdge(CMyObList* horizontalBeams, CMyObList* verticalBeams, int from, int to);
  // Takes out and deletes the polylines of |area| below minArea.
  void DelSmallPoly(CMyObList* list, double minArea);

  // ---- anchors and centre lines
  CArc* CreateAnc(double x, double y, double radius);
  CMyObList* MakeAncMark(CDPoint* p, double angle, int placement);
  CMyObList* MakeAncMarkEdge(CDPoint* p, double angle, int placement);
  CMyObList* CreateAncEdge(double x1, double y1, double x2, double y2, CLine* centre, double radius, int staggered,
                           CDPoint* base);
  void ClipAncMark(CMyObList* list);
  CMyObList* MakeSubAnc(CDPoint* p, double angle);
  CMyObList* MakeSubAncEdge(CDPoint* p, double angle);
  // Frame centre lines and grid-point marks; null when cancelled.
  CMyObList* MakeSkelton(int from, int to);

  // The build after Enter, from the members: the strokes to add (group g
  // and g + 1), or null when a step gave nothing or the user cancelled.
  CMyObList* BuildGridFrames(int maxGroupID);

  // Whether the grid of the members fits the bound (a message when not).
  bool GridFits();

 protected:
  void Symbol(CDC* dc, CViewInfo* viewInfo, CDPoint* point);
  void OnCancel(CMyObList* a, CMyObList* b, CMyObList* c);
  // The members from the settings at 1:s (after the frame dialog's OK).
  void TakeSettings(double s);
  // The frame angle of a reference segment: turned by half a turn when it
  // points into the left half-plane.
  static double AngleOf(const CVect& segment);
  // The mark of the origin and the preview, in XOR.
  void DrawFigure(CDC* dc);
  // The outline side m_RefSeg in XOR (the highlight of the direction step).
  void DrawSide(CDC* dc);
  // The direction click: the highlight goes, the side nearest `pt` becomes
  // m_RefSeg and the counter goes on.
  void TakeReferenceSide(CDC* dc, const CDPoint& pt);
  // After the dialogs: the preview at the frame angle shown, the move
  // dialog opened, the figure confirmable.
  void StartAdjusting(CDC* dc);

 public:
  // From the dialogs (paper mm).
  double m_dWidth = 0.0;
  double m_dPitchV = 0.0;  // between vertical frames: the x step
  double m_dPitchH = 0.0;  // between horizontal frames: the y step
  int m_bStagger = 0;
  int m_bSubAnc = 0;
  int m_nSubAncPerSpan = 2;
  int m_bCenterLine = 0;
  int m_bHaunch = 0;
  int m_bMizukiri = 1;
  double m_dAncDiameter = 0.0;
  int m_nAncPlace = 0;
  double m_dHaunch = 0.0;
  double m_dMizuHeight = 2.0;
  int m_nAncLType = -1;
  int m_nCenterLType = -1;
  int m_nMizuLType = -1;
  int m_nCenterLayer = 0;
  int m_bAnchor = 0;
  // The adjusting step.
  double m_dStartAngle = 0.0;
  double m_dDragAngle = 0.0;
  double m_dFrameAngle = 0.0;
  CDPoint m_StartPoint;
  CDPoint m_DragPoint;
  CDPoint m_Origin;
  CDPoint m_ShowOrigin;
  CVect m_RefSeg;
  CLine* m_pOutline = nullptr;         // owned, closed
  CLine* m_pInner = nullptr;           // owned
  CMyObList* m_pTempList = nullptr;    // the preview, owned with its strokes
  CMyObList* m_pSelectList = nullptr;  // copies of the selected strokes, owned
  int m_bDragging = 0;
  CCom102_Dlg2 m_dlgMove;

 private:
  // The boundary centre-line polygon in the grid's frame (turned about p by -angle).
  CLine* TurnedEdgePolygon(const CDPoint& p, double angle);
  // The x positions of the auxiliary anchors of MakeSubAnc.
  std::vector<double> SubAncXs(const FrameGrid& g);
};
