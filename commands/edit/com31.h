#pragma once
// Command 31: cut a stroke at chosen points.  The first click picks the
// stroke; every further click adds the cuttable point nearest to it (a
// point listed once); Enter, Esc or the change to another command cuts the
// stroke into its pieces (one undo step).
#include <vector>

#include "framework/combase.h"

enum : UINT {
  IDS_COM31_PICK = 33060,
  IDS_COM31_POINT = 33061,
};

class CCom31 : public CComBase {
 public:
  CCom31();
  ~CCom31() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void OnCommandEnd() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  int GetCutPointCount() const { return m_cutPoints.GetSize(); }

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

  CDPoint m_ptMarker;
  CDPArray m_cutPoints;
};
