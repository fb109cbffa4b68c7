#pragma once
// Command 21: copy.  The selection (chosen first when there is none) is
// copied from a base point to every further click; each copy is one undo
// step and gets group ids new to the store.  Enter or Esc ends the series.
// CCom21 also holds the selection phase shared by the commands that work on
// the selection as a whole (22 move, 23 rotate, 24 rotated copies, 25 mirror
// copy, 51 resize, 65 break polylines).
#include "framework/combase.h"

class CMyObList;

enum : UINT {
  IDS_COM21_SELECT = 33038,
  IDS_COM21_BASE = 33039,
  IDS_COM21_TARGET = 33040,
};

class CCom21 : public CComBase {
 public:
  CCom21();
  ~CCom21() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The working list (copies of the selection), null when none is held.
  const CMyObList* GetWorkList() const { return m_pWork; }

 protected:
  // A click while the store has nothing selected: back to the selection
  // phase.  Returns false then.
  bool CheckSelection();
  // The band of the copy and move commands: a line from the base point to
  // `at` and the working list drawn at `at`.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // One mouse move of the band with the rubber-band pen.
  void MoveBand(CDC* dc, const CDPoint& point);
  // Takes the band off before the base step erases it (a repaint may have
  // taken it away already), then runs the base step.
  void BaseEntryStep();
  // Erases a band that is on the screen now (before the band's shape changes).
  void EraseBand();
  // The store, and the selection copied (relative to `offset`), or null.
  CMyObList* CopySelection(const CDPoint& offset);

  CDPoint m_ptBase;
  CDPoint m_ptTarget;
  CMyObList* m_pWork = nullptr;
};
