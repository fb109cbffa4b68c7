#pragma once
// Command 35: arrow lines (a rebar leader).  The lines and arcs to point at
// are selected first (only lines and arcs can be picked meanwhile); then the
// start point on one of them, the bend point and the end point, whose last
// segment gives the direction of the text.  The leader's line runs through
// every crossing of the first segment with the selected strokes, each with
// an arrow.  The text dialog comes before the leader is added; the command
// ends after one leader.
#include <memory>

#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"

class CLine;

enum : UINT {
  IDS_COM35_SELECT = 33068,
  IDS_COM35_START = 33069,
  IDS_COM35_END = 33070,
  IDS_IRON_ANGLE = 33092,
  IDS_IRON_TEXT = 33093,
};

class CCom35 : public CComBase {
 public:
  CCom35();
  ~CCom35() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The point of the selected lines and arcs nearest `near` ((0, 0) when none).
  virtual CDPoint GetStartIronPoint(CDPoint* near);

  // 1 when the target list holds a line or an arc.
  int IsSnapedIron() const;
  void CrearSnapList();
  // The leader's line: the crossings of the segment start-bend with the
  // selected strokes sorted from the start outward, then the bend and the
  // end point; `count` gets the number of crossings.  Owned by the caller.
  CLine* MakePulloutIronLine(int& count);

  // Remembered for the run (both commands).
  static CString s_strLastText, s_strLastSecond, s_strLastThird;

  CDPoint m_ptStart, m_ptBend, m_ptEnd;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  void MakeTargetList();
  void RestoreFilter();

  int m_nSavedFilter[10] = {};
  bool m_bFilterNarrowed = false;
  annot::OwnedList m_pTargetList;
  // The guide texts' ids: selection, start, bend/end, angle, text.
  UINT m_nGuideIds[5] = {IDS_COM35_SELECT, IDS_COM35_START, IDS_COM35_END, IDS_IRON_ANGLE, IDS_IRON_TEXT};
};
