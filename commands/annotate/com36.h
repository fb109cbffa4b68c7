#pragma once
// Command 36: chained dimension along a picked line.  The first click picks
// the line, the second places the dimension line parallel to it through the
// click.  The command stays current.
#include <memory>

#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CLine;
class CSizeJntLine;

enum : UINT {
  IDS_COM36_PICK = 33071,
  IDS_COM36_POSITION = 33072,
};

class CCom36 : public CComBase {
 public:
  CCom36();
  ~CCom36() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  CSizeJntLine* Size() const;

  annot::OwnedList m_pList;
  // A copy of the picked line (the drawing may change while the command runs).
  std::unique_ptr<CLine> m_pLine;
  // The straight segment of the line nearest the pick (none when not straight).
  std::unique_ptr<CVect> m_pSeg;
};
